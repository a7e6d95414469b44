#pragma once
// CObjectHighlightSettings: the project's tuning of the hover highlight, one group of values
// for each kind of object ("ActiveElement", "PasiveElement", "ZoomSwitcher",
// "MinigameObject"). The settings object attached to a hierarchy last is the one instance;
// while it is, it answers the highlight settings service, so every hover highlight reads it.
// Destroying any settings object leaves none installed.
#include "game/objects/highlight_settings_service.h"
#include "hierarchy/hierarchy_object.h"

#include <memory>
#include <string>

namespace Velto {

class CObjectHighlightSettings : public CHierarchyObject, public IHighlightSettingsService {
public:
    CObjectHighlightSettings();
    ~CObjectHighlightSettings() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Empty while none is loaded.
    static std::shared_ptr<CObjectHighlightSettings> GetInstance();

    bool GetGroup(const std::string& groupName, SHighlightGroupSettings& outSettings) override;

    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Destroy() override;

    SHighlightGroupSettings activeElement;
    SHighlightGroupSettings passiveElement;
    SHighlightGroupSettings zoomSwitcher;
    SHighlightGroupSettings minigameObject;

private:
    void Uninstall();
};

} // namespace Velto
