/*
 * Holds two audio file classes, one over an engine stream and one over a file on disk, to the same
 * seek and read rules. CheckSeekContract runs the shared steps on a ten-byte file, and a flag
 * covers the one point checked for a single class. The other tests cover a missing stream and how
 * the file systems open files.
 */
#include "audio/audio2_file.h"
#include "audio/audio_file.h"

#include "decode_helpers.h"

#include <gtest/gtest.h>

namespace Velto {
namespace {

// Both audio files follow fseek: 0 on success, -1 on failure, the end at size + offset.
void CheckSeekContract(IAudioFile& file, bool seeksPastEndFail) {
    ASSERT_EQ(file.GetSize(), 10);
    struct Step {
        int offset;
        int origin;
        int result;
        int position;  // afterwards, when the seek succeeded
    };
    // The steps build on each other: 4 from the start, then 2 further gives 6, then 1 back gives
    // 5. A seek before the start or with the unknown origin 9 fails and must leave the position at
    // 7.
    const Step steps[] = {
        {4, 0, 0, 4},  {2, 1, 0, 6}, {-1, 1, 0, 5}, {0, 2, 0, 10}, {-3, 2, 0, 7},
        {-1, 0, -1, 7}, {-20, 2, -1, 7}, {0, 9, -1, 7},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.offset) + "/" + std::to_string(s.origin));
        EXPECT_EQ(file.Seek(s.offset, s.origin), s.result);
        EXPECT_EQ(file.Tell(), s.position);
    }
    EXPECT_EQ(file.SeekTo(10), 0);
    EXPECT_EQ(file.SeekTo(-1), -1);
    // Only the stream file is held to refusing positions past the end; the disk file is not
    // checked for it.
    if (seeksPastEndFail) {
        EXPECT_EQ(file.SeekTo(11), -1);
        EXPECT_EQ(file.Seek(1, 2), -1);
    }
    EXPECT_EQ(file.SeekTo(8), 0);
    EXPECT_TRUE(file.Skip(2));
    EXPECT_FALSE(file.Skip(1));
    EXPECT_EQ(file.SeekTo(3), 0);
    char buffer[16] = {};
    // From position 3 only 7 of the 10 bytes remain, so a read of 16 is cut short; the next one
    // gives 0.
    EXPECT_EQ(file.Read(buffer, 16), 7);
    EXPECT_EQ(std::string(buffer, 7), "3456789");
    EXPECT_EQ(file.Read(buffer, 16), 0);
}

TEST(AudioFile, StreamFileFollowsFseek) {
    CAudio2File file(std::make_shared<Velto::Test::ByteStringReader>("0123456789", "ten.bin"));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_STREQ(file.GetName(), "ten.bin");
    CheckSeekContract(file, true);
}

TEST(AudioFile, CFileFollowsFseek) {
    Velto::Test::TempDir dir;
    const std::string path = dir.File("ten.bin");
    Velto::Test::WriteFileBytes(path, "0123456789");
    cAudioFileSystem files;
    auto file = files.Open(path.c_str());
    ASSERT_TRUE(file);
    EXPECT_STREQ(file->GetName(), path.c_str());
    CheckSeekContract(*file, false);
    EXPECT_FALSE(files.Open(dir.File("missing.bin").c_str()));
}

TEST(AudioFile, WithoutAStreamEverythingFails) {
    CAudio2File file(nullptr);
    char byte;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_STREQ(file.GetName(), "");
    EXPECT_EQ(file.Read(&byte, 1), 0);
    // Even a skip of zero bytes fails without a stream.
    EXPECT_FALSE(file.Skip(0));
    EXPECT_EQ(file.Seek(0, 0), -1);
    EXPECT_EQ(file.SeekTo(0), -1);
}

TEST(AudioFile, FileSystemOpensThroughTheEngineStreams) {
    CAudio2FileSystem files([](const char* path) -> std::shared_ptr<IStreamReader> {
        if (std::string(path) == "Game/a.wav")
            return std::make_shared<Velto::Test::ByteStringReader>("abc", path);
        return nullptr;
    });
    auto file = files.Open("Game/a.wav");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetSize(), 3);
    EXPECT_STREQ(file->GetName(), "Game/a.wav");
    EXPECT_FALSE(files.Open("Game/b.wav"));
    // A file system with no opener gives null instead of calling it.
    EXPECT_FALSE(CAudio2FileSystem(nullptr).Open("Game/a.wav"));
}

} // namespace
} // namespace Velto
