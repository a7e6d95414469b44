#pragma once
// Cursor pictures made by ImageMagick in a scratch folder, read by a back end through that
// folder, and a hidden window whose class cursor the platform layer records.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/cursor_impl.h"
#include "io/kyve_image_parser.h"
#include "platform/win32/win32_cursor.h"
#include "support/fake_data_files.h"
#include "support/gfx_file_access_double.h"
#include "support/test_support.h"

namespace Velto::Test {

// Pictures in a scratch folder and a back end's view of them.
class CursorPictures {
public:
    static bool HaveImageMagick() { return RunTool("command -v convert >/dev/null") == 0; }

    SCursorImplServices Services() {
        SCursorImplServices services;
        services.exists = [this](const std::string& path) { return access_->FileExists(path); };
        services.open = [this](const std::string& path) { return access_->OpenRead(path, 0); };
        services.createParser = [this]() -> std::shared_ptr<IKyveImageParser> {
            return std::make_shared<CKyveImageParser>(files_);
        };
        services.window = [this] { return window_; };
        return services;
    }

    // convert with the arguments, writing the named file in the folder (with an output format
    // prefix such as "PNG32:").
    void Make(const std::string& arguments, const std::string& name, const std::string& prefix = "") {
        ASSERT_EQ(RunTool("convert " + arguments + " " + prefix + "'" + dir_.File(name) + "'"), 0) << name;
    }
    void Write(const std::string& name, const std::string& bytes) { WriteFileBytes(dir_.File(name), bytes); }
    std::string Read(const std::string& name) { return ReadFileBytes(dir_.File(name)); }

    // ImageMagick's own decode: "rgba" or "rgb" bytes, 8 bits a channel, top row first.
    std::vector<std::uint8_t> Decode(const std::string& name, const std::string& format) {
        const std::string raw = dir_.File(name + "." + format);
        EXPECT_EQ(RunTool("convert '" + dir_.File(name) + "' -depth 8 " + format + ":'" + raw + "'"), 0);
        const std::string bytes = ReadFileBytes(raw);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }

    TempDir dir_;
    std::shared_ptr<FolderFileAccess> access_ = std::make_shared<FolderFileAccess>(dir_.Path());
    DiskDataFiles files_{dir_.Path()};
    HWND window_ = nullptr;
};

class CursorFixture : public testing::Test, public CursorPictures {
protected:
    void SetUp() override {
        if (!HaveImageMagick())
            GTEST_SKIP() << "ImageMagick is missing";
    }
    void TearDown() override {
        if (window_)
            DestroyWindow(window_);
    }

    // The window the back end sets its cursor on; the test skips without video.
    bool OpenWindow() {
        window_ = CreateSdlWindow("cursor", 64, 64, false);
        return window_ != nullptr;
    }
};

} // namespace Velto::Test
