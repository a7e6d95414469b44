#pragma once
// Content filters: parents of content that appears only under a condition. Five answer
// through their visibility, which every visible object below them asks: the project's CE
// edition (CContentFilter), a game.json value (CVarFilter, CExternalLinksFilter), a build
// without debug features (CDebugFilter) and the cheat flag of the active profile
// (CCheatProfileFilter, which redraws its content whenever the active profile changes).
// CGameContentFilter shows or hides itself at each enter by the current game content;
// CPlatformFilter drops its children at load when "Remove" is set for the platform.
#include "hierarchy/hierarchy_object_2d.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Velto {

class CProject;

class CContentFilter : public CHierarchyObject2D {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool IsVisible() const override;

    // 0 standard content, 1 CE content; any other value hides the content.
    std::int32_t contentType = 0;
};

// A game.json value read at the first query after each load and kept: the file does not
// change while the game runs. False when missing or empty, else "1" or "true" in any case.
class CGameJsonFlag {
public:
    bool Get(const std::string& key) const;
    void Forget() { cached_.reset(); }

private:
    mutable std::optional<bool> cached_;
    mutable std::string key_;
};

class CExternalLinksFilter : public CHierarchyObject2D {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool IsVisible() const override;
    void OnLoaded() override;

    bool showIfAllowed = true;

private:
    CGameJsonFlag allowed_;
};

class CVarFilter : public CHierarchyObject2D {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool IsVisible() const override;
    void OnLoaded() override;

    std::string varName;
    bool showIfTrue = true;

private:
    CGameJsonFlag value_;
};

// Answers as a build without debug features, which every build of this engine is.
class CDebugFilter : public CHierarchyObject2D {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool IsVisible() const override;

    bool showIfDebug = true;
};

class CCheatProfileFilter : public CVisibleObject {
public:
    class ProfileMonitor;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool IsVisible() const override;

    // Registers one observer with the profile manager; none while one is stored.
    void CreateProfileMonitor();
    bool HasProfileMonitor() const { return monitor_ != nullptr; }
    // The filter and every visible object below it redrawn.
    void RefreshContent();

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void Destroy() override;

    // Saved, but the answer is the cheat flag whatever it holds.
    bool onlyCheatProfile = true;

private:
    std::shared_ptr<ProfileMonitor> monitor_;
};

class CGameContentFilter : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    void OnEnter() override;

    // 0 main game, 1 additional content, 2 extras, 4 no current game content.
    std::int32_t contentType = 0;
    bool invert = false;
};

class CPlatformFilter : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    void OnLoaded() override;

    bool remove = false;
};

} // namespace Velto
