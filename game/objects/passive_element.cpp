/*
 * Turns the mouse events of a scene object into event actions, a sound and hover feedback. A click
 * runs through MouseClick into UseObject, while enter and leave go through UpdateCursor and the
 * highlight. The per-frame and drawing overrides let the base class work first and then pass the
 * call on to the highlight, which keeps its own state in highlight_. The remaining overrides
 * register the sound and supply values for the "Cursor Context" property.
 */
#include "game/objects/passive_element.h"

#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/edition_suffix.h"

namespace Velto {

VELTO_RTTI_CLASS(CPassiveElement, CGameObject, "CPassiveElement", 0);

namespace {

// One constant serves both PlayNamedSound and RegisterMechanicsSound, so the name registered is
// the name played.
constexpr const char* kUseSound = "Close_up";

void HideAllComments() {
    if (ICommentService* comments = GetCommentService())
        comments->HideAllComments();
}

} // namespace

bool CPassiveElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPassiveElement;
    CClassTypeInfo::BeginGroup("Logic");
    // The field is one bit of objectFlags_, picked by the mask, and not a bool of its own;
    // UpdateCursor tests the same bit.
    bool ok = classInfo->AddField(CreateFlagField("", "Close up cursor", VELTO_FIELD_OFFSET(C, objectFlags_),
                                                  kCloseUpCursorFlag)) != nullptr;
    ok = ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Cursor Context", VELTO_FIELD_OFFSET(C, cursorContext_))),
                         kFieldFlagStringEditor14) != nullptr &&
         ok;
    ok = SetFieldDescription(AddActionGroupField(classInfo, "Events", "OnCloseUp"), "") != nullptr && ok;
    // Spelled with a small "t", unlike the active element's field.
    ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Cursor type", VELTO_FIELD_OFFSET(C, cursorType_))),
                         kFieldFlag40) != nullptr &&
         ok;
    // BeginGroup is static and not tied to this classInfo, so the group "Logic" is ended with an
    // empty name before the method returns.
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddFunction(MakeFunctionDef("UseOnObject", &C::UseOnObject)) && ok;
    return ok;
}

// Starts with the bit cleared: until "Close up cursor" is set, hovering leaves the cursor type
// alone.
CPassiveElement::CPassiveElement() { objectFlags_ &= ~kCloseUpCursorFlag; }

CPassiveElement::~CPassiveElement() = default;

void CPassiveElement::MouseClick(std::int32_t button, const vec2& position) {
    // The actions run below may let go of the object's last owner; this reference keeps it alive
    // until the base call at the end has returned.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Other buttons skip the use and reach only the base class.
    if (button == 0 || button == 3) {
        HideAllComments();
        UseObject(nullptr);
    }
    CGameObject::MouseClick(button, position);
}

void CPassiveElement::UseObject(const std::shared_ptr<CHierarchyObject>&) {
    // Needed here too, since UseObject can be called without MouseClick and still works on the
    // object after its actions have run.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Comes before the actions: after them it would also take away a comment they had just shown.
    HideAllComments();
    RunEventActions("OnCloseUp");
    // Whether or not an action ran.
    PlayNamedSound(kUseSound);
}

void CPassiveElement::UseOnObject(std::shared_ptr<CHierarchyObject>) { HideAllComments(); }

// The cursor and the text are independent: the flag decides only about the cursor type, and a
// non-empty cursorContext_ only about the text. An object with the flag clear and a context set
// shows text alone.
void CPassiveElement::UpdateCursor(bool hovered) {
    if ((objectFlags_ & kCloseUpCursorFlag) != 0) {
        if (const std::shared_ptr<ICursor> cursor = GetCoreCursor()) {
            if (hovered)
                cursor->SetCursorType(kCursorLayer, cursorType_);
            else
                cursor->SetCursor(kCursorLayer, std::string());
        }
    }
    if (cursorContext_.empty())
        return;
    if (IGameHud* hud = GetGameHud()) {
        if (hovered)
            hud->ShowCursorTextEx(cursorContext_, false, color{1.0f, 1.0f, 1.0f, 1.0f});
        else
            hud->HideCursorTextEx(false);
    }
}

void CPassiveElement::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CGameObject::MouseEnter(previous, position);
    UpdateCursor(true);
    highlight_.Enter(*this);
}

void CPassiveElement::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CGameObject::MouseLeave(next);
    UpdateCursor(false);
    highlight_.Leave();
}

void CPassiveElement::Update(float seconds) {
    CGameObject::Update(seconds);
    highlight_.Update(*this, seconds);
}

void CPassiveElement::UpdateGfxLayer(bool changed) {
    // The base goes first, so the overlay takes its layer after the object's own.
    CGameObject::UpdateGfxLayer(changed);
    highlight_.TakeNextLayer();
}

void CPassiveElement::UpdateGfxObjects() {
    CGameObject::UpdateGfxObjects();
    highlight_.Refresh(*this);
}

void CPassiveElement::OnCreated(bool createdWhileLoading) {
    CGameObject::OnCreated(createdWhileLoading);
    // The sound is registered only in editor mode; an object without a hierarchy registers
    // nothing.
    if (const CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && hierarchy->IsEditorMode())
        RegisterMechanicsSound(kUseSound);
}

void CPassiveElement::OnNotification(const std::shared_ptr<CClassField>& field) {
    CGameObject::OnNotification(field);
    // A notification may come without a field. The base class has seen it by then, and there is no
    // name to compare.
    if (!field)
        return;
    if (const std::string& name = field->GetName(); name == "Width" || name == "Height")
        highlight_.Resize(GetWidth(), GetHeight());
}

void CPassiveElement::Destroy() {
    // The base releases the drawables, the overlay among them.
    CGameObject::Destroy();
    highlight_.Release();
}

bool CPassiveElement::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                            std::vector<std::string>& list, const std::string& characters) {
    // Adds a single entry, spelled without the space: a suffix "_X" for the index gives
    // "CursorContext_X". The base class is not asked about this property.
    if (propertyName == "Cursor Context") {
        list.push_back("CursorContext" + GetEditionSuffix(index));
        return true;
    }
    return CGameObject::CollectPropertyValues(propertyName, index, list, characters);
}

void CPassiveElement::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CGameObject::CollectPropertyPairs(list);
    std::string font;
    // The pair is the font first, then the property's name. Without a HUD, or when it reports no
    // label font, only the base class's pairs are in the list.
    if (IGameHud* hud = GetGameHud(); hud != nullptr && hud->GetCursorLabelFont(font))
        list.emplace_back(font, "Cursor Context");
}

} // namespace Velto
