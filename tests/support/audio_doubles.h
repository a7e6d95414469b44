/*
 * Lets a test play sounds that exist only as a 20-byte header. MakePatternFile builds the header,
 * MemoryAudioFileSystem serves it by name, and PatternDecoder parses it and computes the PCM from
 * the stream position, so expected output can be worked out with PatternByte. The two system
 * classes differ in which sound output they open and in whether an update thread runs. Both are
 * made through Create, which also hands the object its own shared pointer. The decoder's read
 * counter and hook are static and so shared by all its instances.
 */
#pragma once
// Test doubles of the audio layer: files held in memory, a decoder of
// generated PCM with injectable read faults, and audio systems on the
// manual-clock output (passes run by hand) or the null output (real thread). Header-only so that only audio suites link the audio layer.
#include "audio/audio_file.h"
#include "audio/decoder.h"
#include "audio/ds_audio_system.h"
#include "platform/dsound/dsound.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Velto::Test {

// A read cursor over bytes shared with the file system. Each open file has its own position, and
// the shared pointer keeps the bytes alive after the entry is replaced or removed.
class MemoryAudioFile : public IAudioFile {
public:
    MemoryAudioFile(std::string name, std::shared_ptr<const std::string> bytes)
        : name_(std::move(name)), bytes_(std::move(bytes)) {}
    bool IsOpen() override { return true; }
    int GetSize() override { return static_cast<int>(bytes_->size()); }
    int Tell() override { return position_; }
    const char* GetName() override { return name_.c_str(); }
    int Read(void* buffer, int count) override {
        // Clamped at both ends: at position 16 of a 20-byte file a request for 20 gives 4, and a
        // negative count gives 0.
        int available = std::max(0, std::min(count, GetSize() - position_));
        std::memcpy(buffer, bytes_->data() + position_, static_cast<std::size_t>(available));
        position_ += available;
        return available;
    }
    bool Skip(int n) override { return SeekTo(position_ + n) == 0; }
    int Seek(int offset, int origin) override {
        // Origin 0 counts from the start, 1 from the current position, and any other value from
        // the end.
        int base = origin == 0 ? 0 : origin == 1 ? position_ : GetSize();
        return SeekTo(base + offset);
    }
    // The end itself is a valid position, where reads give 0. A target outside the file returns -1
    // and leaves the position as it was, which Skip reports as false.
    int SeekTo(int position) override {
        if (position < 0 || position > GetSize())
            return -1;
        position_ = position;
        return 0;
    }

private:
    std::string name_;
    std::shared_ptr<const std::string> bytes_;
    int position_ = 0;
};

class MemoryAudioFileSystem : public IAudioFileSystem {
public:
    void Add(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        // Adding a name again swaps in a new string instead of changing the old one, so files
        // already open go on reading the former bytes.
        files_[name] = std::make_shared<const std::string>(std::move(bytes));
    }
    void Remove(const std::string& name) {
        std::lock_guard lock(mutex_);
        files_.erase(name);
    }
    std::shared_ptr<IAudioFile> Open(const char* path) override {
        std::lock_guard lock(mutex_);
        // Counted before the lookup, so failed opens count too.
        ++opens_;
        auto found = files_.find(path);
        if (found == files_.end())
            return nullptr;
        return std::make_shared<MemoryAudioFile>(path, found->second);
    }
    int Opens() {
        std::lock_guard lock(mutex_);
        return opens_;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const std::string>> files_;
    int opens_ = 0;
};

// PCM byte i of every pattern sound.
inline std::uint8_t PatternByte(std::uint32_t i) { return static_cast<std::uint8_t>((i * 7u) ^ (i >> 9) ^ (i >> 17)); }

// A "TPCM" file: channels, bits, rate, PCM size, and the stream byte at which reads fail.
inline std::string MakePatternFile(std::uint16_t channels, std::uint16_t bits, std::uint32_t rate, std::uint32_t size,
                                   std::uint32_t failAt = 0xFFFFFFFFu) {
    // The file ends after the header: PCM size is only a number that the decoder generates up to,
    // so a long sound costs no memory.
    std::string bytes = "TPCM";
    // Writes the low byte first, whatever the host's order: 44100 (0xAC44) at width 4 becomes 44
    // AC 00 00.
    auto put = [&bytes](std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    // Order and widths must match the offsets read in PatternDecoder::Open: 4, 6, 8, 12 and 16.
    put(channels, 2);
    put(bits, 2);
    put(rate, 4);
    put(size, 4);
    put(failAt, 4);
    return bytes;
}

class PatternDecoder : public IDecoder {
public:
    std::shared_ptr<IDecoder> CreateInstance() override { return std::make_shared<PatternDecoder>(); }
    bool CanDecode(const std::shared_ptr<IAudioFile>& file) override {
        // The position is put back after the probe, accepted or not, because Open reads the header
        // again from where the file stands.
        int position = file->Tell();
        char magic[4] = {};
        bool accepted = file->Read(magic, 4) == 4 && std::memcmp(magic, "TPCM", 4) == 0;
        file->SeekTo(position);
        return accepted;
    }
    bool Open(const std::shared_ptr<IAudioFile>& file) override {
        std::uint8_t header[20];
        if (file->Read(header, 20) != 20 || std::memcmp(header, "TPCM", 4) != 0)
            return false;
        auto get = [&header](int at, int width) {
            std::uint32_t value = 0;
            for (int i = 0; i < width; ++i)
                value |= static_cast<std::uint32_t>(header[at + i]) << (8 * i);
            return value;
        };
        format_.formatTag = kWaveFormatPcm;
        format_.channels = static_cast<std::uint16_t>(get(4, 2));
        format_.bitsPerSample = static_cast<std::uint16_t>(get(6, 2));
        format_.samplesPerSec = get(8, 4);
        // Bytes per frame: 2 channels of 16 bits give 4, and at 44100 frames a second 176400 bytes
        // per second.
        format_.blockAlign = static_cast<std::uint16_t>(format_.channels * format_.bitsPerSample / 8);
        format_.avgBytesPerSec = format_.samplesPerSec * format_.blockAlign;
        size_ = get(12, 4);
        failAt_ = get(16, 4);
        position_ = 0;
        open_ = true;
        return true;
    }
    void Close() override { open_ = false; }
    // Delivers up to the fault byte and fails there.
    bool Read(void* destination, std::uint32_t bytes, std::uint32_t* outDelivered) override {
        ++reads;
        if (readHook)
            readHook();
        // At the end of the data this is 0, and the read still succeeds unless the fault lies
        // before that point.
        std::uint32_t available = position_ < size_ ? std::min(bytes, size_ - position_) : 0;
        // With size 100, position 90 and fault byte 95, a request for 20 is cut to 10, then to 5,
        // and returns false. Later reads from 95 deliver 0 and fail again. The default fault value
        // is never below the sum, which cannot exceed the size, so it never triggers.
        bool failed = failAt_ < position_ + available;
        if (failed)
            available = failAt_ > position_ ? failAt_ - position_ : 0;
        // Bytes depend on the absolute position alone, so split reads and reads after a seek yield
        // the same data as one long read.
        auto* out = static_cast<std::uint8_t*>(destination);
        for (std::uint32_t i = 0; i < available; ++i)
            out[i] = PatternByte(position_ + i);
        position_ += available;
        if (outDelivered)
            *outDelivered = available;
        return open_ && !failed;
    }
    bool Seek(std::uint32_t position) override {
        if (position > size_)
            return false;
        position_ = position;
        return true;
    }
    std::uint32_t GetSize() override { return size_; }
    const SWaveFormat* GetFormat() override { return &format_; }
    const char* GetName() override { return "Pattern Decoder"; }

    // Counts reads over all instances, since CreateInstance makes further decoders. Nothing here
    // resets it.
    static inline std::atomic<int> reads{0};
    // Runs inside every Read; set it only while no audio thread runs.
    static inline std::function<void()> readHook;

private:
    SWaveFormat format_;
    std::uint32_t size_ = 0;
    std::uint32_t failAt_ = 0xFFFFFFFFu;
    std::uint32_t position_ = 0;
    bool open_ = false;
};

// Passes run only when the test calls Update; the device's clock only when it calls Advance.
class ManualAudioSystem : public cDSAudioSystem {
public:
    // SetSelf needs the owning shared pointer, which does not exist until construction is over, so
    // it cannot move into a constructor.
    static std::shared_ptr<ManualAudioSystem> Create() {
        auto system = std::make_shared<ManualAudioSystem>();
        system->SetSelf(system);
        return system;
    }
    // Mixes frames of output, then runs one pass.
    std::string AdvanceAndUpdate(DWORD frames) {
        // Four bytes per frame, that is two 16-bit samples: 256 frames take 1024 bytes.
        std::string mix(frames * 4, '\0');
        // The clock moves before the pass, so Update sees the device after these frames were
        // played. The device must exist by now.
        GetDirectSound()->AdvanceClock(frames, reinterpret_cast<std::int16_t*>(mix.data()));
        Update();
        return mix;
    }

protected:
    HRESULT CreateDirectSound(IDirectSound** outDirectSound) override {
        return CreateDirectSoundOn(SoundOutputKind::ManualClock, outDirectSound);
    }
    // Reports success without starting a thread, which leaves Update to the test.
    bool StartUpdateThread() override { return true; }
};

// The real update thread, with the null output's wall clock.
class ClockedAudioSystem : public cDSAudioSystem {
public:
    static std::shared_ptr<ClockedAudioSystem> Create() {
        auto system = std::make_shared<ClockedAudioSystem>();
        system->SetSelf(system);
        return system;
    }

protected:
    HRESULT CreateDirectSound(IDirectSound** outDirectSound) override {
        return CreateDirectSoundOn(SoundOutputKind::Null, outDirectSound);
    }
};

// A non-null token, not the handle of a window created here.
inline HWND TestWindow() { return reinterpret_cast<HWND>(0x1); }

} // namespace Velto::Test
