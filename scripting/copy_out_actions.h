#pragma once
// Actions that take files out of the game for the player: the soundtrack, copied as it is,
// and a wallpaper, copied or composed with logos in its corners and written as a JPEG
// file, into the user's documents folder or onto the desktop.
#include "scripting/action_logic.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

// Saved as "Custom file name" + "." + the source's extension, or without a custom name under
// the source path as written, below the folder. False when the copy was not written, also
// for a name that would leave the folder.
class CSaveSoundtrackAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;
    std::string TargetName() const;

    std::string soundtrack;
    std::string customName;
    bool toDesktop = false;
};

// With at least one logo the wallpaper is composed at the size "Resolution" names;
// without, the picture is copied unchanged under its own path.
class CSaveWallpaperAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;
    // 1 to 4 name the smaller sizes; every other value is 1920 x 1080.
    static void GetResolutionSize(std::int32_t resolution, std::int32_t& outWidth, std::int32_t& outHeight);

    std::string wallpaper;
    std::string topLeft;
    std::string topRight;
    std::string bottomLeft;
    std::string bottomRight;
    std::int32_t resolution = 0;
    bool toDesktop = false;
};

} // namespace Velto
