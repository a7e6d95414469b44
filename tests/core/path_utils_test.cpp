/*
 * Checks how paths are cut into folder, name and extension, and how they are rebuilt, as plain
 * text with either kind of slash.
 */
#include "core/path_utils.h"

#include <gtest/gtest.h>

namespace Velto {
namespace {

TEST(PathUtilsTest, PathPieces) {
    struct Case {
        const char* path;
        const char* fileName;
        const char* baseName;
        // The directory keeps its last separator and also ends after a colon, but the file name is
        // cut only at slashes. So "C:file" gives "C:" and still "C:file", and joining the two does
        // not restore the path.
        const char* directory;
        // The extension follows the last dot of the file name, without the dot. In "a/b." it is
        // empty, yet removing it still drops the dot.
        const char* extension;
        const char* withoutExtension;
    } cases[] = {
        {"a/b/c.tar.gz", "c.tar.gz", "c.tar", "a/b/", "gz", "a/b/c.tar"},
        {"a\\b\\pic.png", "pic.png", "pic", "a\\b\\", "png", "a\\b\\pic"},
        {"dir.d/file", "file", "file", "dir.d/", "", "dir.d/file"},
        {"C:file", "C:file", "C:file", "C:", "", "C:file"},
        {"name", "name", "name", "", "", "name"},
        {"folder/", "", "", "folder/", "", "folder/"},
        {".hidden", ".hidden", "", "", "hidden", ""},
        {"a/b.", "b.", "b", "a/", "", "a/b"},
        {"", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(GetFileBaseName(c.path), c.baseName) << c.path;
        EXPECT_EQ(GetDirectory(c.path), c.directory) << c.path;
        EXPECT_EQ(GetExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(RemoveExtension(c.path), c.withoutExtension) << c.path;
    }
}

TEST(PathUtilsTest, InsertBeforeExtensionIgnoresDotsInFolderNames) {
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"a/pic.png", "a/pic_lores.png"},
        {"a/pic", "a/pic_lores"},
        {"dir.old/pic", "dir.old/pic_lores"},
        {"dir.old\\pic.v2.png", "dir.old\\pic.v2_lores.png"},
        {"", "_lores"},
    };
    // Without a dot in the file name the text goes at the end, so an empty path becomes the
    // inserted text alone.
    for (const auto& c : cases)
        EXPECT_EQ(InsertBeforeExtension(c.path, "_lores"), c.expected) << c.path;
}

TEST(PathUtilsTest, ToBackslashes) {
    std::string path = "a/b\\c/";
    ToBackslashes(path);
    EXPECT_EQ(path, "a\\b\\c\\");
}

} // namespace
} // namespace Velto
