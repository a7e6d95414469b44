#pragma once
// The fixture of the zoom-scene and zoom-content suites: the game kit with an empty
// zoom-scene list, a zoom scene whose nodes and frames are made on request, a recorder of
// the scene's and the contents' events, and recording doubles of the hidden-object service.
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/objects/highlight_settings_service.h"
#include "game/objects/image_button.h"
#include "game/zoom/hidden_object_service.h"
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_scene.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "support/game_kit.h"
#include "widgets/button.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// The events of the zoom scene and its contents that the recorder below follows.
#define VELTO_ZOOM_EVENTS(X)                                                                                        \
    X(OnShowNext) X(OnShowPrev) X(OnShowFirst) X(OnHideLast) X(OnShowPopUp) X(OnHidePopUp) X(OnShowNextPopUp)       \
        X(OnHideNextPopUp) X(OnShowPopUpOverMiniZoom) X(OnHidePopUpOverMiniZoom) X(OnShowPopUpOnlyOverMiniZoom)     \
            X(OnHidePopUpOnlyOverMiniZoom) X(OnShowMiniZoom) X(OnHideMiniZoom) X(OnShowMiniZoomOver)                \
                X(OnHideMiniZoomOver) X(OnShow) X(OnHide) X(OnHiding) X(AfterShow)

// Registered functions "Record" + event name; each writes "<label> <event>" into the kit's log.
class CZoomEventRecorder : public CHierarchyObject {
public:
#define VELTO_RECORD_MEMBER(event)                                                                                  \
    void Record##event() { Record(#event); }
    VELTO_ZOOM_EVENTS(VELTO_RECORD_MEMBER)
#undef VELTO_RECORD_MEMBER

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    static const std::vector<std::string>& Events();
    bool Watch(const std::shared_ptr<CHierarchyObject>& object) {
        bool ok = true;
        const auto self = std::static_pointer_cast<CRttiClass>(GetSelf());
        for (const std::string& event : Events())
            if (object->GetClassTypeInfo()->FindTrigger(event))
                ok = object->ConnectTrigger(event, self, "Record" + event, false) && ok;
        return ok;
    }

    std::string label;

    void Record(const char* event) {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(label + " " + event);
    }
};

// Objects named "HO instance" count as hidden-object instances; the active inventory logs its steps.
class RecordingHiddenObjects final : public IHiddenObjectService, public IHOInventory {
public:
    explicit RecordingHiddenObjects(GameKitLog& log) : log_(log) { SetHiddenObjectService(this); }
    ~RecordingHiddenObjects() override { SetHiddenObjectService(nullptr); }
    RecordingHiddenObjects(const RecordingHiddenObjects&) = delete;
    RecordingHiddenObjects& operator=(const RecordingHiddenObjects&) = delete;

    IHOInventory* GetActiveHOInventory() override { return inventoryActive ? this : nullptr; }
    bool IsHOInstance(const CHierarchyObject& object) override { return object.GetName() == "HO instance"; }
    void NotifyEffects() override { log_.push_back("ho notify effects"); }
    void RunPendingEffects() override { log_.push_back("ho run pending effects"); }

    bool inventoryActive = true;

private:
    GameKitLog& log_;
};

// Resumes and suspends into the log.
class CLoggingLogicObject : public CLogicObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void Resume() override { Log("resume "); }
    void Suspend() override { Log("suspend "); }

private:
    void Log(const char* what) {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(what + GetName());
    }
};

// An inventory whose selected item and state word a test sets ("CTestZoomInventory").
class CTestZoomInventory : public CInventory {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void SetSelected(const std::shared_ptr<CItem>& item) { selectedItem_ = item; }
    void SetStateWord(std::int32_t state) { selectionMode_ = state; }
};

// The highlight settings with the one group "ZoomSwitcher".
class FixedHighlightSettings final
    : public InstalledService<IHighlightSettingsService, &GetHighlightSettingsService, &SetHighlightSettingsService> {
public:
    using InstalledService::InstalledService;
    bool GetGroup(const std::string& groupName, SHighlightGroupSettings& outSettings) override {
        if (groupName != "ZoomSwitcher")
            return false;
        outSettings = zoomSwitcher;
        return true;
    }

    SHighlightGroupSettings zoomSwitcher;
};

class ZoomKit : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        CZoomEventRecorder::StaticClassInfo();
        CImageButton::StaticClassInfo();
        CLoggingLogicObject::StaticClassInfo();
        CTestZoomInventory::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
        ResetZoomSceneList();
        SetZoomSceneList(&GetZoomSceneListPeer());
    }
    void TearDown() override {
        ResetZoomSceneList();
        GameKit::TearDown();
    }

    // A loaded zoom scene, last in the list.
    std::shared_ptr<CZoomScene> MakeScene(const std::string& name,
                                          const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto scene = Make<CZoomScene>(name, parent);
        EXPECT_TRUE(scene);
        if (scene)
            scene->OnLoaded();
        return scene;
    }
    // A plain node "name" under a holder "name holder" under the scene, set as its field.
    std::shared_ptr<CWidget> MakeNode(const std::shared_ptr<CZoomScene>& scene, const char* field,
                                      const std::string& name) {
        const auto holder = Make<CWidget>(name + " holder", scene);
        const auto node = Make<CWidget>(name, holder);
        SetReference(*scene, field, "", node);
        return node;
    }
    // The usual nodes of a zoom scene: content, mini-zoom and pop-up nodes.
    struct SSceneNodes {
        std::shared_ptr<CWidget> content, miniZoom, popUp;
    };
    SSceneNodes MakeNodes(const std::shared_ptr<CZoomScene>& scene) {
        return {MakeNode(scene, "Content Node", "Zooms"), MakeNode(scene, "MiniZoom Node", "Mini zooms"),
                MakeNode(scene, "PopUp Node", "Pop-ups")};
    }
    static void SetReference(CHierarchyObject& object, const char* field, const char* group,
                             const std::shared_ptr<CHierarchyObject>& target) {
        const std::shared_ptr<IProperty> property = object.FindProperty(field, group);
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetGuid(target ? target->GetGuid() : KYVE_GUID{}));
    }
    static void SetBool(CHierarchyObject& object, const char* field, bool value, const char* group = "") {
        const std::shared_ptr<IProperty> property = object.FindProperty(field, group);
        ASSERT_TRUE(property) << field;
        property->SetBool(value);
    }
    std::shared_ptr<CZoomEventRecorder> Record(const std::shared_ptr<CHierarchyObject>& object,
                                               const std::string& label) {
        auto recorder = Make<CZoomEventRecorder>(label + " recorder");
        EXPECT_TRUE(recorder && recorder->Watch(object));
        if (recorder)
            recorder->label = label;
        return recorder;
    }
};

} // namespace Velto::Test
