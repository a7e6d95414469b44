/*
 * Implements a clickable picture with named states, use events and a hover cursor. A click goes
 * through UseObject to PerformUse, which plays the sound and runs the use actions; inventory items
 * go through UseSelectedItem or TryUseItem and may end in AnswerWrongUse. States are child
 * objects, each holding an image and the size its owner measured for it, and SetState applies them
 * through the element's own properties. Those writes come back through OnNotification, which
 * maintains the default texture and size that SetState reads for "Default". Hover state is kept in
 * hovered_ and passed on to the cursor, the HUD text and highlight_.
 */
#include "game/objects/active_element.h"

#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/objects/game_services.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/action_probe.h"
#include "scripting/custom_action.h"
#include "scripting/edition_suffix.h"

namespace Velto {

VELTO_RTTI_CLASS(CActiveElementState, CHierarchyObject, "CActiveElementState", 8);
VELTO_RTTI_CLASS(CActiveElement, CGameObject, "CActiveElement", 0);

namespace {

constexpr const char* kUseSound = "Close_up";
constexpr const char* kWrongUseSound = "Item_Wrong_Use";
// Reserved name: SetState tests for it before searching the children, so a child state called
// "Default" cannot be selected.
const std::string kDefaultState = "Default";

void HideAllComments() {
    if (ICommentService* comments = GetCommentService())
        comments->HideAllComments();
}

// False covers both cases, a property that does not exist and one that refuses the value.
bool SetStringProperty(CRttiClass& object, const char* name, const std::string& value) {
    const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
    return property && property->SetString(value);
}

} // namespace

// States.

bool CActiveElementState::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CActiveElementState;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateStringField("", "State Name", VELTO_FIELD_OFFSET(C, stateName))) != nullptr;
    // The call stands to the left of "&& ok" so that it still runs after an earlier failure; with
    // ok first, one failed field would keep the later ones from being registered.
    ok = SetFieldDescription(SetFieldSecondText(ApplyFieldFlags(classInfo->AddField(CreateStringField(
                                                                    "", "State Image", VELTO_FIELD_OFFSET(C, stateImage))),
                                                                kFieldFlagFileName),
                                                kImageFileFilter),
                             "") != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateFloatField("", "m_Width", VELTO_FIELD_OFFSET(C, width))),
                         kFieldFlagReported) != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateFloatField("", "m_Height", VELTO_FIELD_OFFSET(C, height))),
                         kFieldFlagReported) != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "SizeOk", VELTO_FIELD_OFFSET(C, sizeOk))),
                         kFieldFlagReported) != nullptr &&
         ok;
    return ok;
}

CActiveElementState::CActiveElementState() = default;

CActiveElementState::~CActiveElementState() = default;

// Starts at the parent and climbs, so the nearest enclosing element wins and a state may sit
// several levels below it. Empty when no ancestor is an element.
std::shared_ptr<CActiveElement> CActiveElementState::FindOwnerElement() const {
    for (std::shared_ptr<CHierarchyObject> object = GetParent(); object; object = object->GetParent()) {
        if (const std::shared_ptr<CActiveElement> element = DynamicCast<CActiveElement>(object))
            return element;
    }
    return nullptr;
}

void CActiveElementState::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHierarchyObject::OnNotification(field);
    if (!field || field->GetName() != "State Image")
        return;
    // The state has no picture of its own to measure, so the owner loads the image for it. If that
    // fails, sizeOk becomes false while width and height keep their old numbers, which is why
    // SetState reads them only when sizeOk is set. Without an owner nothing changes.
    if (const std::shared_ptr<CActiveElement> owner = FindOwnerElement())
        sizeOk = owner->MeasureTexture(stateImage, width, height);
}

// The element.

bool CActiveElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CActiveElement;
    CClassTypeInfo::BeginGroup("Logic");
    bool ok = true;
    // Each name becomes an action group under "Events"; RunEventActions and GetEventActions find
    // the group by the same name, so a rename here must be made at those calls too.
    for (const char* event : {"OnUse", "OnUseNoGPA", "OnUseItem"})
        ok = SetFieldDescription(AddActionGroupField(classInfo, "Events", event), "") != nullptr && ok;
    // The field holds no value: it names the group under which the state children are collected,
    // and FindState and GetStateNames look it up by this exact name.
    ok = SetFieldDescription(SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", "States")),
                                                           kFieldFlagEditorKind1),
                                           FindClassListProvider("CActiveElementState")),
                             "") != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Default Texture", VELTO_FIELD_OFFSET(C, defaultTexture_))),
                         kFieldFlagReported) != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateFloatField("", "Def Tex Width", VELTO_FIELD_OFFSET(C, defaultWidth_))),
                         kFieldFlagReported) != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateFloatField("", "Def Tex Height", VELTO_FIELD_OFFSET(C, defaultHeight_))),
                         kFieldFlagReported) != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateStringField("", "m_CurState", VELTO_FIELD_OFFSET(C, currentState_))),
                         kFieldFlagReported) != nullptr &&
         ok;
    ok = SetFieldDescription(
             ApplyFieldFlags(classInfo->AddField(CreateStringField("", "GPAction Hint", VELTO_FIELD_OFFSET(C, gpaHint_))),
                             kFieldFlagStringEditor14),
             "Hint text for GPA action on this ActiveElement object.") != nullptr &&
         ok;
    ok = ApplyFieldFlags(
             classInfo->AddField(CreateStringField("", "Hint text on switcher", VELTO_FIELD_OFFSET(C, switcherHint_))),
             kFieldFlagStringEditor14) != nullptr &&
         ok;
    // Chosen from the cursor-type list in the editor.
    ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Cursor Type", VELTO_FIELD_OFFSET(C, cursorType_))),
                         kFieldFlag40) != nullptr &&
         ok;
    ok = SetFieldDescription(
             SetFieldSecondText(ApplyFieldFlags(classInfo->AddField(CreateStringField(
                                                    "", "Custom Use Cursor", VELTO_FIELD_OFFSET(C, customUseCursor_))),
                                                kFieldFlagFileName),
                                ""),
             "") != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Cursor Context", VELTO_FIELD_OFFSET(C, cursorContext_))),
                         kFieldFlagStringEditor14) != nullptr &&
         ok;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddFunction(MakeFunctionDef("UseOnObject", &C::UseOnObject)) && ok;
    return ok;
}

CActiveElement::CActiveElement() { MarkPlainTransformHook<CActiveElement>(); }

CActiveElement::~CActiveElement() = default;

// States.

std::shared_ptr<CActiveElementState> CActiveElement::FindState(const std::string& name) const {
    // The children are collected afresh on each call, so states added or renamed meanwhile are
    // seen. With two states of the same name the first in the collection is returned.
    const std::shared_ptr<CHierarchyObjectCollection> states =
        CollectNamedGroup(GetSelf(), GetClassTypeInfo()->FindField("States"));
    if (!states)
        return nullptr;
    for (const auto& member : states->GetObjects()) {
        const std::shared_ptr<CActiveElementState> state = DynamicCast<CActiveElementState>(member);
        if (state && state->stateName == name)
            return state;
    }
    return nullptr;
}

bool CActiveElement::SetState(const std::string& name, bool resize) {
    // The target size is copied to locals first, because writing the Width and Height properties
    // below makes OnNotification overwrite defaultWidth_ and defaultHeight_.
    float width = defaultWidth_;
    float height = defaultHeight_;
    std::string texture;
    if (name == kDefaultState) {
        texture = defaultTexture_;
    } else {
        const std::shared_ptr<CActiveElementState> state = FindState(name);
        // An unknown name leaves the element entirely as it was, currentState_ included.
        if (!state)
            return false;
        texture = state->stateImage;
        // With defaults of 100 x 80, a state measured at 120 x 90 gives 120 x 90, while one whose
        // picture could not be measured keeps 100 x 80.
        if (state->sizeOk) {
            width = state->width;
            height = state->height;
        }
    }
    currentState_ = name;
    if (!SetStringProperty(*this, "Texture Name", texture))
        return false;
    // Both sizes at zero mean that no size is known, so the element keeps its current one instead
    // of shrinking to nothing.
    if (resize && (width != 0.0f || height != 0.0f)) {
        // Through the properties, so the notifications keep the default size in step.
        if (const std::shared_ptr<IProperty> property = FindProperty("Width", ""))
            property->SetFloat(width);
        if (const std::shared_ptr<IProperty> property = FindProperty("Height", ""))
            property->SetFloat(height);
    }
    return true;
}

void CActiveElement::GetStateNames(std::vector<std::string>& list) const {
    // The names are appended and the list is not cleared, so a caller's earlier entries stay.
    // "Default" comes before the child states although no child stands for it.
    list.push_back(kDefaultState);
    const std::shared_ptr<CHierarchyObjectCollection> states =
        CollectNamedGroup(GetSelf(), GetClassTypeInfo()->FindField("States"));
    if (!states)
        return;
    for (const auto& member : states->GetObjects()) {
        if (const std::shared_ptr<CActiveElementState> state = DynamicCast<CActiveElementState>(member))
            list.push_back(state->stateName);
    }
}

bool CActiveElement::MeasureTexture(const std::string& textureName, float& outWidth, float& outHeight) {
    // Measuring works by showing the texture for a moment on this element, so the current name
    // must be kept for putting back. In the editor both changes also pass through OnNotification:
    // the default texture becomes the measured one and then, with the restore, the remembered one
    // again.
    const std::string remembered = GetTextureName();
    if (!SetStringProperty(*this, "Texture Name", textureName))
        return false;
    bool loaded = false;
    if (const std::shared_ptr<IGfxImage2D>& image = GetImage(); image && image->HasContent()) {
        // A picture that failed to load still has its entry, at 0 x 0.
        const float width = image->GetImageWidth();
        const float height = image->GetImageHeight();
        // The outputs are written only when both sides are positive; at 0 x 0 the caller's numbers
        // stay and the result is false.
        if (width > 0.0f && height > 0.0f) {
            outWidth = width;
            outHeight = height;
            loaded = true;
        }
    }
    // Must come after the size is read, since GetImage would otherwise give the old picture. It
    // runs for a failed picture as well.
    SetStringProperty(*this, "Texture Name", remembered);
    return loaded;
}

// Use.

void CActiveElement::MouseClick(std::int32_t button, const vec2& position) {
    // The use actions may delete this element, and the base handler still has to run on it
    // afterwards.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (button == 0 || button == 3) {
        HideAllComments();
        UseObject(nullptr);
    }
    CGameObject::MouseClick(button, position);
}

// The argument is ignored: whatever object is passed, the element runs its own use actions.
void CActiveElement::UseObject(const std::shared_ptr<CHierarchyObject>&) {
    HideAllComments();
    PerformUse();
}

void CActiveElement::PerformUse() {
    // The actions may delete the element.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // A close-up element asks for its sound twice, as it always did.
    if (GetCursorType() == kCloseUpCursor)
        PlayNamedSound(kUseSound);
    PlayNamedSound(kUseSound);
    // The two events run one after the other, and the result of the first does not hold back the
    // second.
    RunEventActions("OnUse");
    RunEventActions("OnUseNoGPA");
}

// Runs the OnUse actions alone, without the sound and without OnUseNoGPA.
void CActiveElement::FireUseEvent() { RunEventActions("OnUse"); }

// The item comes from the inventory's selection and not from the argument, so the call does
// nothing but hide the comments when no item is selected.
void CActiveElement::UseOnObject(std::shared_ptr<CHierarchyObject>) {
    HideAllComments();
    UseSelectedItem(false);
}

void CActiveElement::TryItemHint() { UseSelectedItem(true); }

void CActiveElement::UseSelectedItem(bool probe) {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory || !inventory->GetSelectedItem())
        return;
    // The actions are run for a probe too; the flag only ends the function early, so that a failed
    // hint attempt brings no wrong-use answer.
    if (RunEventActions("OnUseItem") || probe)
        return;
    std::vector<std::shared_ptr<CActionLogic>> actions;
    GetEventActions("OnUseItem", actions);
    // An element without item actions does not complain about items.
    if (!actions.empty())
        AnswerWrongUse();
}

bool CActiveElement::TryUseItem(const std::shared_ptr<CHierarchyObject>& item) {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // The base decides whether the item fits. The complaint follows only its refusal, and only
    // when the element has item actions, the same rule as in UseSelectedItem.
    if (CGameObject::TryUseItem(item))
        return true;
    std::vector<std::shared_ptr<CActionLogic>> actions;
    GetEventActions("OnUseItem", actions);
    if (!actions.empty())
        AnswerWrongUse();
    return false;
}

void CActiveElement::AnswerWrongUse() {
    // In probe mode actions are only tried out, so the player must not see or hear a refusal.
    if (IsActionProbeMode())
        return;
    IGameHud* hud = GetGameHud();
    if (hud == nullptr)
        return;
    // The answer is a custom action supplied by the HUD; without one the sound is left out as
    // well, so the two come together or not at all.
    const std::shared_ptr<CCustomAction> action = DynamicCast<CCustomAction>(hud->GetBadUseItemAction());
    if (!action)
        return;
    action->Trigger(false);
    PlayNamedSound(kWrongUseSound);
}

void CActiveElement::GetEventActions(const std::string& eventName, std::vector<std::shared_ptr<CActionLogic>>& list) {
    // Cleared before the first return, so a missing field or group leaves an empty list and not
    // the caller's old entries. For "OnUseItem" the field looked up is "Events.OnUseItem".
    list.clear();
    const std::shared_ptr<CClassField> field = GetClassTypeInfo()->FindField("Events." + eventName);
    if (!field)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> group = CollectNamedGroup(GetSelf(), field);
    if (!group)
        return;
    for (const auto& member : group->GetObjects()) {
        if (const std::shared_ptr<CActionLogic> action = DynamicCast<CActionLogic>(member))
            list.push_back(action);
    }
}

// Hover.

void CActiveElement::UpdateCursor() {
    const std::int32_t type = GetCursorType();
    // The custom cursor replaces only the ordinary use cursor; an element of another cursor type
    // keeps that type's name even when customUseCursor_ is filled.
    const std::string name =
        type == kUseCursor && !customUseCursor_.empty() ? customUseCursor_ : std::string(GetCursorTypeName(type));
    const std::shared_ptr<ICursor> cursor = GetCoreCursor();
    // An element without context text leaves the HUD pointer null, so it neither shows text nor
    // hides text that something else put there.
    IGameHud* hud = cursorContext_.empty() ? nullptr : GetGameHud();
    if (hovered_) {
        if (cursor && !name.empty())
            cursor->SetCursor(kCursorLayer, name);
        if (hud != nullptr)
            hud->ShowCursorTextEx(cursorContext_, false, color{1.0f, 1.0f, 1.0f, 1.0f});
        return;
    }
    if (cursor)
        cursor->SetCursor(kCursorLayer, std::string());
    if (hud != nullptr)
        hud->HideCursorTextEx(false);
}

void CActiveElement::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CGameObject::MouseEnter(previous, position);
    // Set before UpdateCursor, which reads the flag to choose between showing and withdrawing the
    // cursor and text.
    hovered_ = true;
    UpdateCursor();
    highlight_.Enter(*this);
}

void CActiveElement::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CGameObject::MouseLeave(next);
    hovered_ = false;
    UpdateCursor();
    highlight_.Leave();
}

void CActiveElement::Update(float seconds) {
    CGameObject::Update(seconds);
    highlight_.Update(*this, seconds);
}

void CActiveElement::UpdateGfxLayer(bool changed) {
    CGameObject::UpdateGfxLayer(changed);
    highlight_.TakeNextLayer();
}

void CActiveElement::UpdateGfxObjects() {
    CGameObject::UpdateGfxObjects();
    highlight_.Refresh(*this);
}

// Life cycle and properties.

void CActiveElement::OnCreated(bool createdWhileLoading) {
    CGameObject::OnCreated(createdWhileLoading);
    // The sounds are registered only in the editor; in the running game the element just plays
    // them by name.
    if (const CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && hierarchy->IsEditorMode()) {
        RegisterMechanicsSound(kWrongUseSound);
        RegisterMechanicsSound(kUseSound);
    }
}

void CActiveElement::OnNotification(const std::shared_ptr<CClassField>& field) {
    CGameObject::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Texture Name") {
        // Only the designer's choice becomes the default; states change it at run time.
        if (const CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && hierarchy->IsEditorMode())
            defaultTexture_ = GetTextureName();
    } else if (name == "Width") {
        // Unlike the texture, the size is recorded outside the editor too, so a resize at run time
        // also becomes the default. The highlight gets both sides whichever one changed.
        defaultWidth_ = GetWidth();
        highlight_.Resize(GetWidth(), GetHeight());
    } else if (name == "Height") {
        defaultHeight_ = GetHeight();
        highlight_.Resize(GetWidth(), GetHeight());
    }
}

void CActiveElement::Destroy() {
    // The base releases the drawables, the overlay among them.
    CGameObject::Destroy();
    highlight_.Release();
}

bool CActiveElement::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                           std::vector<std::string>& list, const std::string& characters) {
    // The answer is a single style name with the suffix for the given index: a suffix "_X" would
    // give "BlackBar_X". Both hints share that name.
    if (propertyName == "GPAction Hint" || propertyName == "Hint text on switcher") {
        list.push_back("BlackBar" + GetEditionSuffix(index));
        return true;
    }
    if (propertyName == "Cursor Context") {
        list.push_back("CursorContext" + GetEditionSuffix(index));
        return true;
    }
    return CGameObject::CollectPropertyValues(propertyName, index, list, characters);
}

void CActiveElement::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CGameObject::CollectPropertyPairs(list);
    std::string font;
    // Each pair is the font first and the property drawn with it second. The font is used only
    // when the getter reports success, so a missing service or font just leaves its pairs out.
    if (ICommentService* comments = GetCommentService(); comments != nullptr && comments->GetMinorCommentFont(font)) {
        list.emplace_back(font, "GPAction Hint");
        list.emplace_back(font, "Hint text on switcher");
    }
    if (IGameHud* hud = GetGameHud(); hud != nullptr && hud->GetCursorLabelFont(font))
        list.emplace_back(font, "Cursor Context");
}

bool CActiveElement::ApplyUnknownProperty(const std::string& name, const std::string& group, const std::string& text) {
    // Takes a cursor type stored as text under "Cursor type", which differs in case from the
    // registered integer field "Cursor Type". The name is turned into its number here; anything in
    // a named group goes to the base.
    if (name != "Cursor type" || !group.empty())
        return CGameObject::ApplyUnknownProperty(name, group, text);
    cursorType_ = GetCursorTypeByName(text);
    return true;
}

} // namespace Velto
