#pragma once
// Stand-ins, under their registered names, for the classes of higher layers
// that the hierarchy's optimisation and reports look for by name (platform
// filters, items; the lip-sync actions are the scripting layer's own; groups,
// keys and tracks are the scene layer's own and panels the widgets', linked through the
// engine), and a recording double of the optimisation hooks. The classes are
// defined in this header: include it in one test file of an executable only.
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/optimize_hooks.h"
#include "scene/group.h"
#include "scripting/comment_actions.h"
#include "widgets/widgets_classes.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "support/stand_in_class.h"

#include <map>
#include <string>
#include <vector>

namespace Velto::Test {

#define VELTO_TEST_CLASS_BODY                                                        \
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();                 \
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;        \
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo)

class FakeDerivedGroup : public CGroup {
public:
    VELTO_TEST_CLASS_BODY;
};
// A scene object with the event group "OnClick".
class FakeClickable : public CHierarchyObject {
public:
    VELTO_TEST_CLASS_BODY;
};
class FakePlatformFilter : public CHierarchyObject {
public:
    VELTO_TEST_CLASS_BODY;
    bool remove = false;
};
// Text keys (kind 14) and a file reference (kind 12).
class FakeTexts : public CHierarchyObject {
public:
    VELTO_TEST_CLASS_BODY;
    std::string title;
    std::string comment;
    std::string sound;
};
class FakeItem : public CHierarchyObject {
public:
    VELTO_TEST_CLASS_BODY;
    std::string name;
    std::string multiple;
    std::string texture;
};
class FakeHOItem : public CHierarchyObject {
public:
    VELTO_TEST_CLASS_BODY;
    std::string name;
    std::string texture;
};

#undef VELTO_TEST_CLASS_BODY

VELTO_RTTI_CLASS(FakeDerivedGroup, CGroup, "CTestDerivedGroup", 0);
VELTO_RTTI_CLASS(FakeClickable, CHierarchyObject, "CTestClickable", 0);
VELTO_TEST_STAND_IN(FakePlatformFilter, CHierarchyObject, "CPlatformFilter", 0);
VELTO_RTTI_CLASS(FakeTexts, CHierarchyObject, "CTestTexts", 0);
VELTO_TEST_STAND_IN(FakeItem, CHierarchyObject, "CItem", 0);
VELTO_TEST_STAND_IN(FakeHOItem, CHierarchyObject, "CHOItem", 0);

inline bool FakeDerivedGroup::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
inline bool FakeClickable::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    ApplyFieldFlags(info->AddField(CreateValuelessField("Events", "OnClick")), kFieldFlagEditorKind1);
    return true;
}
inline bool FakePlatformFilter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(CreateBoolField("", "Remove", VELTO_FIELD_OFFSET(FakePlatformFilter, remove)));
    return true;
}
inline bool FakeTexts::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    ApplyFieldFlags(info->AddField(CreateStringField("", "Title", VELTO_FIELD_OFFSET(FakeTexts, title))),
                    kFieldFlagStringEditor14);
    ApplyFieldFlags(info->AddField(CreateStringField("", "Comment", VELTO_FIELD_OFFSET(FakeTexts, comment))),
                    kFieldFlagStringEditor14);
    ApplyFieldFlags(info->AddField(CreateStringField("", "Sound", VELTO_FIELD_OFFSET(FakeTexts, sound))),
                    kFieldFlagFileName);
    return true;
}
inline bool FakeItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(CreateStringField("", "Item name", VELTO_FIELD_OFFSET(FakeItem, name)));
    info->AddField(CreateStringField("", "Item name (multiple instances)", VELTO_FIELD_OFFSET(FakeItem, multiple)));
    info->AddField(CreateStringField("", "Texture Name", VELTO_FIELD_OFFSET(FakeItem, texture)));
    return true;
}
inline bool FakeHOItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(CreateStringField("", "HO Item name", VELTO_FIELD_OFFSET(FakeHOItem, name)));
    info->AddField(CreateStringField("", "Texture Name", VELTO_FIELD_OFFSET(FakeHOItem, texture)));
    return true;
}

// Tracks answer from keyCounts by name (missing: no keys); panels through the
// widgets library's hooks; lip-sync hand-overs are logged by object name.
class RecordingOptimizeHooks final : public IOptimizeHooks {
public:
    RecordingOptimizeHooks() { SetOptimizeHooks(this); }
    ~RecordingOptimizeHooks() override { SetOptimizeHooks(nullptr); }
    RecordingOptimizeHooks(const RecordingOptimizeHooks&) = delete;
    RecordingOptimizeHooks& operator=(const RecordingOptimizeHooks&) = delete;

    bool OptimizeTrackKeys(CHierarchyObject& track) override {
        prunedTracks.push_back(track.GetName());
        const auto found = keyCounts.find(track.GetName());
        return found == keyCounts.end() || found->second == 0;
    }
    std::string GetPanelTextureName(const CHierarchyObject& panel) override {
        return GetWidgetsOptimizeHooks().GetPanelTextureName(panel);
    }
    void HandOverLipsyncText(CHierarchyObject& action) override { handedOver.push_back(action.GetName()); }

    std::map<std::string, int> keyCounts;
    std::vector<std::string> prunedTracks;
    std::vector<std::string> handedOver;
};

} // namespace Velto::Test
