#pragma once
// The settings nodes of the project tree: a hidden container, the editor's porting data
// (dropped as soon as it loads) and the tap settings, the project-wide rules of the
// feedback given to taps and clicks.
#include "hierarchy/hierarchy_object.h"

#include <cstdint>
#include <memory>

namespace Velto {

// Always hidden, whatever the file said.
class CProject_Settings : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
};

// Porting data only the editor uses; the game keeps none of it.
class CProject_PortingSettings : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    void OnLoaded() override;
};

class CPlatformGroupBinding : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

// The first live one loaded registers with the project; readers ask the project for it.
class CProject_TapSettings : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;

    bool tapInMenu = false;
    bool tapInGame = true;
    bool missTapInMenu = false;
    bool missTapInGame = true;
    bool missTapInHO = true;
    bool enableTouchEffectsOnSwitchers = true;
    std::int32_t missTapCountInGame = 10;
    // Centimetres on the screen.
    float minimalHOItemSize = 1.0f;
};

} // namespace Velto
