#include "game/objects/logic_object.h"

#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/typed_field.h"
#include "scene/zoom_peers.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CLogicObject, CPanel, "CLogicObject", 0);

namespace {

constexpr const char* kFirstEnterLeaveName = "FirstEnterLeave";

// The visited flag of the hierarchy the object lives in.
void MarkHierarchyVisited(const CHierarchyObject& object) {
    if (CHierarchy* hierarchy = object.GetOwningHierarchy())
        hierarchy->MarkFirstEnter();
}

} // namespace

bool CLogicObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = true;
    CClassTypeInfo::BeginGroup("Logic");
    for (const char* event : {"OnEnter", "OnFirstEnter", "OnLeave", "OnFirstLeave"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    // Run-time state, saved like any field once it differs from its default (set).
    ok = ApplyFieldFlags(classInfo->AddField(CreateFlagField("", kFirstEnterLeaveName,
                                                             VELTO_FIELD_OFFSET(CLogicObject, objectFlags_),
                                                             kFirstEnterLeave)),
                         kFieldFlagReported) != nullptr &&
         ok;
    return ok;
}

CLogicObject::CLogicObject() {
    static_assert(std::is_same_v<decltype(&CLogicObject::OnNotification), void (CPanel::*)(const std::shared_ptr<CClassField>&)>,
                  "a logic object hears fields as a panel does");
    MarkPositionUnheard<CLogicObject>();
    objectFlags_ |= kFirstEnterLeave;
}

CLogicObject::~CLogicObject() = default;

bool CLogicObject::IsActive() const { return false; }

bool CLogicObject::IsInOpenZoom() const {
    const std::shared_ptr<CHierarchyObject> own = GetZoomContent();
    if (!own)
        return false;
    const std::shared_ptr<CHierarchyObject> open = GetOpenZoomContent();
    if (open != own)
        return false;
    const auto* content = dynamic_cast<const CLogicObject*>(open.get());
    return content != nullptr && content->IsActive();
}

void CLogicObject::UseObject(const std::shared_ptr<CHierarchyObject>&) {}

void CLogicObject::UseOnObject(std::shared_ptr<CHierarchyObject> item) { item.reset(); }

void CLogicObject::Resume() {}

void CLogicObject::Suspend() {}

bool CLogicObject::IsEffectRunning() const { return false; }

void CLogicObject::OnEnter() {
    CPanel::OnEnter();
    // The event's actions may delete the object.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Until the first leave every enter counts as a first enter.
    if (IsFirstEnterLeavePending()) {
        MarkHierarchyVisited(*this);
        RunEventActions("OnFirstEnter");
    }
    RunEventActions("OnEnter");
}

void CLogicObject::OnLeave() {
    CPanel::OnLeave();
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (IsFirstEnterLeavePending()) {
        RunEventActions("OnFirstLeave");
        // Through the property, so the object hears of the changed field: the property
        // writes and notifies only while the bit still differs.
        if (const std::shared_ptr<IProperty> property = FindProperty(kFirstEnterLeaveName, ""))
            property->SetBool(false);
        objectFlags_ &= ~kFirstEnterLeave;
    }
    RunEventActions("OnLeave");
}

void CLogicObject::OnLoaded() {
    CPanel::OnLoaded();
    // Left before the data was saved: its hierarchy has been visited.
    if (!IsFirstEnterLeavePending())
        MarkHierarchyVisited(*this);
}

} // namespace Velto
