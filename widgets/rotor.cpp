/*
 * Lays out cards on a ring seen from the front and turns it by clicks, drags and a timer.
 * RebuildSlots makes the slots from the shown elements, BuildKeyPositions fixes the poses at whole
 * distances from the centre, and LayoutSlots blends those poses by each slot's distance from
 * position_. That position is a slot index with a fraction, which SetPosition wraps into [0, n).
 * Keys must exist before layout, and layout must precede hit tests, which use the corners it
 * stores. TurnTo and TurnBy only set up a movement; Update carries it out and refreshes captions
 * and hover at its end.
 */
#include "widgets/rotor.h"

#include "core/clock.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/script_hook.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "widgets/dynamic_label.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Velto {

VELTO_RTTI_CLASS(CRotorElement, CHierarchyObject, "CRotorElement", 8);
VELTO_RTTI_CLASS(CRotor, CWidget, "CRotor", 0);

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr const char* kImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                     "image formats (*.dds *.jpg *.jpeg *.png)";
constexpr const char* kHideConditions = "Hide Conditions";
constexpr const char* kElementClick = "OnElementClick";
constexpr const char* kElements = "Elements";
constexpr const char* kSwitchKeys = "Switch between key positions";
constexpr const char* kToggleOver = "Show/hide over image";

CFieldHandle elementsField;
CFieldHandle hideConditionsField;

// The properties whose change rebuilds the ring.
constexpr const char* kGeometryFields[] = {
    "Rotor Radius",          "Element Deviation",        "Offset From Center",
    "Far Element Size Percentage", "Far Element Over Percentage", "Far Element Shadow Percentage",
    "Inactive Elements Rows", "Element Image Size",       "Over Image Size",
    "Element Glow Size",     "Element Shadow Size",
};

// The editor's two toggles are shared by every rotor.
bool switchToHalf = true;
bool showOverNext = true;

std::shared_ptr<CClassField> ImageField(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* name,
                                        std::uint16_t offset) {
    return SetFieldSecondText(ApplyFieldFlags(classInfo->AddField(CreateStringField("", name, offset)), kFieldFlagFileName),
                              kImageFilter);
}

// (x, y, 0, 1) through the matrix, divided by w; the point unchanged when w is 0.
vec2 Project(const Matrix4& m, float x, float y) {
    // Row-vector convention: the translation sits in row 3, and z is left out because the card
    // points have z 0.
    const float px = x * m(0, 0) + y * m(1, 0) + m(3, 0);
    const float py = x * m(0, 1) + y * m(1, 1) + m(3, 1);
    const float pw = x * m(0, 3) + y * m(1, 3) + m(3, 3);
    if (pw == 0.0f)
        return {px, py};
    return {px / pw, py / pw};
}

float Cross(const vec2& a, const vec2& b, const vec2& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Zero counts as positive. A triangle without area holds nothing: every cross product would
// be zero there, and a card without a clickable area would catch every click.
bool InTriangle(const vec2& a, const vec2& b, const vec2& c, const vec2& p) {
    if (Cross(a, b, c) == 0.0f)
        return false;
    // A point is inside when it lies on the same side of all three edges, so the corners may run
    // clockwise or counter-clockwise.
    const bool s1 = Cross(a, b, p) >= 0.0f;
    const bool s2 = Cross(b, c, p) >= 0.0f;
    const bool s3 = Cross(c, a, p) >= 0.0f;
    return s1 == s2 && s2 == s3;
}

SRotorKey Lerp(const SRotorKey& a, const SRotorKey& b, float t) {
    const auto mix = [t](float u, float v) { return u + t * (v - u); };
    return {mix(a.x, b.x),         mix(a.y, b.y),           mix(a.alpha, b.alpha), mix(a.angle, b.angle),
            mix(a.scale, b.scale), mix(a.shadow, b.shadow), mix(a.over, b.over),   mix(a.glow, b.glow)};
}

// Zero stays zero: PlaceSlotBetweenKeys multiplies by the result, so a card exactly at the centre
// gets no sideways shift and no turn.
float Sign(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }

void Place(const std::shared_ptr<IGfxImage2D>& image, const Matrix4& card, const vec2& size, const vec2& at,
           const color& tint) {
    if (!image)
        return;
    // The card matrix maps the unit square to one centred on the origin, so scaling comes next and
    // the move last. At angle 0 and scale 1, a size of 100 by 50 at (200, 100) covers (150, 75) to
    // (250, 125). The image's own size is set to 1 by 1 because the matrix already holds the real
    // one.
    const Matrix4 sized = Matrix4::Multiply(card, Matrix4::MakeScale(size.x, size.y, 0.0f));
    image->SetMatrix(Matrix4::Multiply(sized, Matrix4::MakeTranslation({at.x, at.y, 0.0f})));
    image->SetSize(1.0f, 1.0f);
    image->SetColor(tint);
}

} // namespace

// The element.

bool CRotorElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRotorElement;
    CClassTypeInfo::BeginGroup("");
    classInfo->AddField(MarkTextKeyField(CreateStringField("", "Title", VELTO_FIELD_OFFSET(C, title))));
    classInfo->AddField(MarkTextKeyField(CreateStringField("", "Subtitle", VELTO_FIELD_OFFSET(C, subtitle))));
    classInfo->AddField(MarkTextKeyField(CreateStringField("", "Button Text", VELTO_FIELD_OFFSET(C, buttonText))));
    ImageField(classInfo, "Image", VELTO_FIELD_OFFSET(C, image));
    ImageField(classInfo, "Over Image", VELTO_FIELD_OFFSET(C, overImage));
    classInfo->AddField(CreateColorField("", "Over Color", VELTO_FIELD_OFFSET(C, overColor)));
    hideConditionsField.Assign(SetFieldExtra(
        ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", kHideConditions)), kFieldFlagEditorKind1),
        FindClassListProvider("CCondition")));
    SetFieldThirdText(SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", kElementClick)),
                                                    kFieldFlagEditorKind1),
                                    FindClassListProvider("CActionLogic")),
                      "Logic");
    return true;
}

// An element is hidden only when every condition holds: conditions that give true and false leave
// it shown, true and true hide it. The editor shows all elements, and an element without
// conditions or without a script hook is shown too.
bool CRotorElement::IsShown() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsEditorMode())
        return true;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (!self)
        return true;
    const std::shared_ptr<CClassTypeInfo> conditionClass = FindClass("CCondition");
    const std::shared_ptr<CHierarchyObjectCollection> conditions =
        CollectNamedGroupOfClass(self, hideConditionsField.Get(), conditionClass.get());
    IScriptHook* hook = GetScriptHook();
    if (!conditions || conditions->GetObjects().empty() || hook == nullptr)
        return true;
    for (const std::shared_ptr<CHierarchyObject>& condition : conditions->GetObjects()) {
        if (condition && !hook->EvaluateCondition(*condition))
            return true;
    }
    return false;
}

std::shared_ptr<CRotor> CRotorElement::GetRotor() const {
    return DynamicCast<CRotor>(FindAncestorOfClass(CRotor::StaticClassInfo().get()));
}

void CRotorElement::RunClickActions() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    RunEventActions(kElementClick);
}

void CRotorElement::RefreshRotor() const {
    const std::shared_ptr<CRotor> rotor = GetRotor();
    if (!rotor || !rotor->IsLoadedRotor())
        return;
    // Order matters: the rebuild empties and refills the slots, the layout gives them corners, and
    // only then can the hover test find the card under the pointer.
    rotor->RebuildSlots();
    rotor->LayoutSlots();
    rotor->UpdateHover();
}

void CRotorElement::Destroy() {
    // The rotor is found while the element still hangs below it; it rebuilds once it is gone.
    const std::shared_ptr<CRotor> rotor = GetRotor();
    CHierarchyObject::Destroy();
    if (!rotor || !rotor->IsLoadedRotor())
        return;
    rotor->RebuildSlots();
    rotor->LayoutSlots();
    rotor->UpdateHover();
}

void CRotorElement::OnCreated(bool createdWhileLoading) {
    CHierarchyObject::OnCreated(createdWhileLoading);
    // While loading, the rotor's own OnLoaded builds the ring from all elements at once.
    if (!createdWhileLoading)
        RefreshRotor();
}

void CRotorElement::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHierarchyObject::OnNotification(field);
    // Any property counts, since the slots' images take their pictures and tints from the element
    // when they are built.
    RefreshRotor();
}

// The rotor.

bool CRotor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRotor;
    CClassTypeInfo::BeginGroup("");
    SetFieldStep(classInfo->AddField(CreateFloatField("", "Rotor Radius", VELTO_FIELD_OFFSET(C, radius))), 1.0f);
    SetFieldStep(classInfo->AddField(CreateFloatField("", "Element Deviation", VELTO_FIELD_OFFSET(C, deviation))), 1.0f);
    SetFieldStep(classInfo->AddField(CreateFloatField("", "Offset From Center", VELTO_FIELD_OFFSET(C, offsetFromCenter))), 1.0f);
    SetFieldStep(classInfo->AddField(CreateFloatField("", "Far Element Size Percentage", VELTO_FIELD_OFFSET(C, farSize))), 1.0f);
    SetFieldStep(classInfo->AddField(CreateFloatField("", "Far Element Over Percentage", VELTO_FIELD_OFFSET(C, farOver))), 1.0f);
    SetFieldStep(classInfo->AddField(CreateFloatField("", "Far Element Shadow Percentage", VELTO_FIELD_OFFSET(C, farShadow))), 1.0f);
    classInfo->AddField(CreateFloatField("", "Element Switch Time", VELTO_FIELD_OFFSET(C, switchTime)));
    classInfo->AddField(CreateFloatField("", "Element Button Fade Time", VELTO_FIELD_OFFSET(C, buttonFadeTime)));
    classInfo->AddField(CreateFloatField("", "Auto Scroll Delay", VELTO_FIELD_OFFSET(C, autoScrollDelay)));
    classInfo->AddField(CreateUIntField("", "Inactive Elements Rows", VELTO_FIELD_OFFSET(C, rows_)));
    classInfo->AddField(CreateBoolField("", "Auto Scroll Enabled", VELTO_FIELD_OFFSET(C, autoScrollEnabled)));
    SetFieldStep(classInfo->AddField(CreateVec2Field("", "Element Image Size", VELTO_FIELD_OFFSET(C, imageSize))), 1.0f);
    SetFieldStep(classInfo->AddField(CreateVec2Field("", "Over Image Size", VELTO_FIELD_OFFSET(C, overImageSize))), 1.0f);
    SetFieldStep(classInfo->AddField(CreateVec2Field("", "Element Active Size", VELTO_FIELD_OFFSET(C, activeSize))), 1.0f);
    SetFieldStep(classInfo->AddField(CreateVec2Field("", "Element Glow Size", VELTO_FIELD_OFFSET(C, glowSize))), 1.0f);
    SetFieldStep(classInfo->AddField(CreateVec2Field("", "Element Shadow Size", VELTO_FIELD_OFFSET(C, shadowSize))), 1.0f);
    ImageField(classInfo, "Glow Image", VELTO_FIELD_OFFSET(C, glowImage));
    ImageField(classInfo, "Shadow Image", VELTO_FIELD_OFFSET(C, shadowImage));
    classInfo->AddField(CreateReferenceField<CDynamicLabel>("", "Title Label", VELTO_FIELD_OFFSET(C, titleLabel)));
    classInfo->AddField(CreateReferenceField<CDynamicLabel>("", "Subtitle Label", VELTO_FIELD_OFFSET(C, subtitleLabel)));
    classInfo->AddField(CreateReferenceField<CWidget>("", "Element Widget", VELTO_FIELD_OFFSET(C, elementWidget)));
    classInfo->AddField(
        CreateReferenceField<CDynamicLabel>("", "Element Widget Label", VELTO_FIELD_OFFSET(C, elementWidgetLabel)));
    classInfo->AddField(CreateReferenceField<CWidget>("", "Next Element Widget", VELTO_FIELD_OFFSET(C, nextWidget)));
    classInfo->AddField(CreateReferenceField<CWidget>("", "Prev Element Widget", VELTO_FIELD_OFFSET(C, prevWidget)));
    elementsField.Assign(SetFieldExtra(
        ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", kElements)), kFieldFlagEditorKind1),
        FindClassListProvider("CRotorElement")));
    classInfo->AddField(CreateValuelessField("", kSwitchKeys));
    classInfo->AddField(CreateValuelessField("", kToggleOver));
    // The buttons' "OnClick" carries the click point; these forms take it and drop it. The
    // plain forms come last so that a call by name finds them.
    classInfo->AddFunction(MakeFunctionDef("OnClickNext", &C::OnClickNextAt));
    classInfo->AddFunction(MakeFunctionDef("OnClickPrev", &C::OnClickPrevAt));
    classInfo->AddFunction(MakeFunctionDef("OnClickElementButton", &C::OnClickElementButtonAt));
    classInfo->AddFunction(MakeFunctionDef("OnClickNext", &C::OnClickNext));
    classInfo->AddFunction(MakeFunctionDef("OnClickPrev", &C::OnClickPrev));
    classInfo->AddFunction(MakeFunctionDef("OnClickElementButton", &C::OnClickElementButton));
    return true;
}

bool CRotor::IsEditorHierarchy() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// Gives the matrix of a unit square centred on the origin, turned about the vertical axis and seen
// in perspective. The steps run left to right: centre, turn, push to depth 1, scale, project.
Matrix4 CRotor::BuildCardMatrix(float signedAngle, float scale) {
    Matrix4 rotation;
    const float c = std::cos(signedAngle);
    const float s = std::sin(signedAngle);
    rotation(0, 0) = c;
    rotation(0, 2) = -s;
    rotation(2, 0) = s;
    rotation(2, 2) = c;
    // A vertical field of view of a quarter turn, aspect 1, depth from 0 to 2: x and y stay,
    // z stays, and w takes z.
    const float nearPlane = 0.0f;
    const float farPlane = 2.0f;
    const float focal = 1.0f / std::tan(kPi / 4.0f);
    Matrix4 projection;
    projection(0, 0) = focal;
    projection(1, 1) = focal;
    projection(2, 2) = farPlane / (farPlane - nearPlane);
    projection(3, 2) = nearPlane * farPlane / (nearPlane - farPlane);
    projection(2, 3) = 1.0f;
    projection(3, 3) = 0.0f;
    Matrix4 m = Matrix4::Multiply(Matrix4::MakeTranslation({-0.5f, -0.5f, 0.0f}), rotation);
    // The turn leaves z between -0.5 and 0.5, so a distance of 1 keeps w, the later divisor,
    // between 0.5 and 1.5.
    m = Matrix4::Multiply(m, Matrix4::MakeTranslation({0.0f, 0.0f, 1.0f}));
    // Only x and y are scaled; z becomes w, and scaling it too would cancel the change in size.
    m = Matrix4::Multiply(m, Matrix4::MakeScale(scale, scale, 1.0f));
    return Matrix4::Multiply(m, projection);
}

void CRotor::BuildKeyPositions() {
    const std::uint32_t count = rows_ + 2;
    keys_.resize(count);
    const float steps = static_cast<float>(rows_) + 1.0f;
    for (std::uint32_t i = 1; i < count; ++i) {
        const float g = static_cast<float>(i) / steps;
        SRotorKey& key = keys_[i];
        key.x = std::sin(g * kPi / 2.0f) * radius + offsetFromCenter;
        key.y = 0.0f;
        key.angle = deviation * kPi / 180.0f;
        key.scale = g * (farSize * 0.01f - 1.0f) + 1.0f;
        // Without rows the one outer place has no shadow steps: it takes none.
        key.shadow = rows_ == 0 ? 0.0f
                                : (static_cast<float>(i - 1) / static_cast<float>(rows_)) * farShadow * 0.01f;
        key.over = g * (farOver * 0.01f - 1.0f) + 1.0f;
        key.glow = 0.0f;
        // The outermost key is fully transparent, so a card fades in or out there when it passes
        // to the far side of the ring.
        key.alpha = i == count - 1 ? 0.0f : 1.0f;
    }
    // The pose the cards leave from in a starting animation; its remaining members are not touched
    // here.
    startKey_.scale = 0.4f;
    startKey_.shadow = 0.5f;
    startKey_.glow = 0.0f;
    startKey_.alpha = 1.0f;
}

// Replaces every slot and its images. LayoutSlots has to follow, as the new slots have no place
// yet.
void CRotor::RebuildSlots() {
    for (SRotorSlot& slot : slots_) {
        for (const auto* image : {&slot.glow, &slot.image, &slot.shadow, &slot.over}) {
            if (*image)
                DestroyGfxObject(*image);
        }
    }
    slots_.clear();
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (!self)
        return;
    std::vector<std::shared_ptr<CRotorElement>> elements;
    if (const auto group = CollectNamedGroupOfClass(self, elementsField.Get(), CRotorElement::StaticClassInfo().get())) {
        for (const std::shared_ptr<CHierarchyObject>& object : group->GetObjects()) {
            auto element = DynamicCast<CRotorElement>(object);
            // An element being destroyed has left its parent but may still be listed.
            if (element && element->GetParentObject() != nullptr && element->IsShown())
                elements.push_back(std::move(element));
        }
    }
    const std::size_t m = elements.size();
    if (m == 0) {
        position_ = 0.0f;
        return;
    }
    const std::size_t rows = rows_;
    // The smallest multiple of m that is at least 2 * rows + 3: the centre, the rows on both sides
    // and one fading place at each end. With 3 elements and 2 rows, 3 * ((4 + 3 + 2) / 3) gives 9
    // slots, so each element appears three times; with 8 elements one round is enough. A whole
    // multiple keeps the element order unbroken where the ring closes.
    const std::size_t n = m * ((2 * rows + m + 2) / m);
    slots_.resize(n);
    const bool visible = IsVisible();
    const color& tint = GetColorAbsolute();
    for (std::size_t i = 0; i < n; ++i) {
        SRotorSlot& slot = slots_[i];
        slot.element = elements[i % m];
        auto glow = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
        // Each creation depends on the one before, so testing the last pointer tells whether all
        // four exist.
        auto image = glow ? std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D()) : nullptr;
        auto shadow = image ? std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D()) : nullptr;
        auto over = shadow ? std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D()) : nullptr;
        if (!over) {
            // What was made for this slot goes again; the rest keep no images.
            for (const auto& made : {glow, image, shadow})
                if (made)
                    DestroyGfxObject(made);
            break;
        }
        slot.glow = glow;
        slot.image = image;
        slot.shadow = shadow;
        slot.over = over;
        glow->SetImage(glowImage);
        glow->SetBlendMode(GfxBlendNormal);
        glow->SetVisible(visible);
        image->SetImage(slot.element->image);
        image->SetBlendMode(GfxBlendNormal);
        image->SetVisible(visible);
        image->SetColor(tint);
        shadow->SetImage(shadowImage);
        shadow->SetBlendMode(GfxBlendNormal);
        shadow->SetVisible(visible);
        over->SetImage(slot.element->overImage);
        over->SetBlendMode(GfxBlendAdditive);
        over->SetVisible(slot.overShown && visible);
        const color& o = slot.element->overColor;
        over->SetColor({tint.r * o.r, tint.g * o.g, tint.b * o.b, tint.a * o.a});
    }
    // Fewer slots than before can leave the position past the end; SetPosition wraps it and lays
    // the slots out.
    if (position_ >= static_cast<float>(n))
        SetPosition(position_);
}

// Signed distance from the centre the short way round, negative to the left. With 9 slots, slot 8
// seen from position 0 gives 8, then -1; slot 0 seen from position 8.5 gives -8.5, then 0.5. One
// correction is enough because index and position both lie in [0, n).
float CRotor::GetSlotOffset(std::int32_t index) const {
    const float n = static_cast<float>(slots_.size());
    if (slots_.empty())
        return 0.0f;
    float d = static_cast<float>(index) - position_;
    if (std::fabs(d - n) < std::fabs(d))
        d -= n;
    if (std::fabs(d) > std::fabs(d + n))
        d += n;
    return d;
}

void CRotor::LayoutSlots() {
    const auto n = static_cast<std::int32_t>(slots_.size());
    for (std::int32_t i = 0; i < n; ++i) {
        SRotorSlot& slot = slots_[static_cast<std::size_t>(i)];
        const float offset = GetSlotOffset(i);
        slot.offset = offset;
        // Nearer cards get the higher number, and of two at equal distance the right one does.
        // With 9 slots the centre has 9, its right neighbour 7 and its left one 6. UpdateGfxLayer
        // turns this into drawing order.
        slot.depth = n - 2 * static_cast<std::int32_t>(std::floor(std::fabs(offset) + 0.5f)) - (offset < 0.0f ? 1 : 0);
        PlaceSlot(slot, offset);
    }
}

void CRotor::PlaceSlot(SRotorSlot& slot, float offset) {
    if (keys_.empty())
        return;
    const auto last = static_cast<float>(keys_.size() - 1);
    const float a = std::fabs(offset);
    // The two keys around the distance, capped at the last. With rows_ 2 an offset of -1.5 blends
    // keys 1 and 2 at t = sin(45 degrees) = 0.707 on the left side; at 3 or beyond both are key 3,
    // and the card rests there, transparent.
    const float h = std::min(std::trunc(a), last);
    const float k = std::min(std::trunc(a + 1.0f), last);
    const float f = std::clamp(a - h, 0.0f, 1.0f);
    const float t = std::sin(f * kPi / 2.0f);
    PlaceSlotBetweenKeys(keys_[static_cast<std::size_t>(h)], keys_[static_cast<std::size_t>(k)], t, Sign(offset), slot);
}

void CRotor::PlaceSlotBetweenKeys(const SRotorKey& from, const SRotorKey& to, float t, float side, SRotorSlot& slot) {
    const SRotorKey key = Lerp(from, to, t);
    const color& c = GetColorAbsolute();
    // Keys describe the right side; a side of -1 mirrors x and the angle for the left.
    const vec2 at{side * key.x + GetWidth() / 2.0f, key.y + GetHeight() / 2.0f};
    const Matrix4 card = BuildCardMatrix(side * key.angle, key.scale);
    Place(slot.image, card, imageSize, at, {c.r, c.g, c.b, c.a * key.alpha});
    // Shadow and glow ignore the rotor's colour. Keys 1 and up and the start key hold glow 0, so
    // only key 0 can light the glow.
    Place(slot.shadow, card, shadowSize, at, {1.0f, 1.0f, 1.0f, key.shadow * key.alpha});
    Place(slot.glow, card, glowSize, at, {1.0f, 1.0f, 1.0f, key.glow});
    color overTint{c.r, c.g, c.b, c.a * key.alpha};
    if (slot.element) {
        const color& o = slot.element->overColor;
        overTint = {c.r * o.r, c.g * o.g, c.b * o.b, c.a * key.alpha * o.a * key.over};
    }
    Place(slot.over, card, overImageSize, at, overTint);
    const Matrix4 area = Matrix4::Multiply(Matrix4::Multiply(card, Matrix4::MakeScale(activeSize.x, activeSize.y, 0.0f)),
                                           Matrix4::MakeTranslation({at.x, at.y, 0.0f}));
    // Corners 1 and 2 are opposite each other; FindSlotAt splits the card into two triangles along
    // that diagonal, so the order must stay. The area uses activeSize, which may differ from the
    // picture's size.
    slot.corners = {Project(area, 0.0f, 0.0f), Project(area, 1.0f, 0.0f), Project(area, 0.0f, 1.0f),
                    Project(area, 1.0f, 1.0f)};
}

// Each card within reach moves from startKey_ to the whole key at or below its distance; the sine
// starts fast and slows at the end. Slots farther out get a new offset and depth but keep the
// place they had.
void CRotor::PlaceSlotsForStart(float progress) {
    if (keys_.empty())
        return;
    const float e = std::sin(progress * kPi / 2.0f);
    const auto n = static_cast<std::int32_t>(slots_.size());
    const auto last = static_cast<float>(keys_.size() - 1);
    const float reach = static_cast<float>(rows_) + 2.0f;
    for (std::int32_t i = 0; i < n; ++i) {
        SRotorSlot& slot = slots_[static_cast<std::size_t>(i)];
        const float offset = GetSlotOffset(i);
        slot.offset = offset;
        slot.depth = n - 2 * static_cast<std::int32_t>(std::floor(std::fabs(offset) + 0.5f)) - (offset < 0.0f ? 1 : 0);
        if (std::fabs(offset) < reach) {
            const float key = std::min(std::trunc(std::fabs(offset)), last);
            PlaceSlotBetweenKeys(startKey_, keys_[static_cast<std::size_t>(key)], e, Sign(offset), slot);
        }
    }
}

// Turns and drags move the ring through here: with 9 slots, 10.5 becomes 1.5 and -0.25 becomes
// 8.75. Infinity and NaN are refused, since fmod would make them a NaN that every later step
// inherits.
void CRotor::SetPosition(float position) {
    if (!std::isfinite(position))
        return;
    const float n = static_cast<float>(slots_.size());
    if (slots_.empty()) {
        position_ = 0.0f;
        return;
    }
    float p = std::fmod(position, n);
    if (p < 0.0f)
        p += n;
    // A tiny negative remainder rounds up to n itself.
    if (!(p < n))
        p = 0.0f;
    position_ = p;
    LayoutSlots();
}

void CRotor::TurnTo(std::int32_t index) {
    const auto n = static_cast<std::int32_t>(slots_.size());
    if (n == 0)
        return;
    // The remainder keeps the sign of the dividend, so -1 % 9 is -1 and needs n added to become 8.
    index %= n;
    if (index < 0)
        index += n;
    const float d = GetSlotOffset(index);
    const bool wasAnimating = animating_;
    animating_ = true;
    kind_ = kSnap;
    duration_ = std::fabs(d) * switchTime;
    delay_ = 0.0f;
    elapsed_ = 0.0f;
    from_ = position_;
    // The target may lie outside [0, n) so that the ring takes the short way: from position 8 to
    // slot 0 of 9 the target is 9, which SetPosition wraps to 0 at the end. Rounding removes the
    // float error of d + position_.
    to_ = std::floor(d + position_ + 0.5f);
    // A running animation has already faded the captions out, so a new target need not do it
    // again.
    if (!wasAnimating)
        UpdateCaptions();
}

void CRotor::TurnBy(std::int32_t steps) {
    if (slots_.empty())
        return;
    const bool wasAnimating = animating_;
    animating_ = true;
    kind_ = kCoast;
    duration_ = static_cast<float>(std::abs(steps)) * switchTime;
    delay_ = 0.0f;
    elapsed_ = 0.0f;
    from_ = position_;
    // Counted from the whole slot towards zero: from 2.6, three steps lead to 5, not 5.6, so a
    // coast ends on a slot. The time is still that of three full steps.
    to_ = std::trunc(position_) + static_cast<float>(steps);
    if (!wasAnimating)
        UpdateCaptions();
}

// The position stays as it is, so from_ and to_ are equal and only the poses change. Placing the
// cards at progress 0 at once shows the start pose before the first Update.
void CRotor::StartStartingAnimation(float moveTime, float delay) {
    const bool wasAnimating = animating_;
    animating_ = true;
    kind_ = kStarting;
    duration_ = moveTime;
    delay_ = delay;
    elapsed_ = 0.0f;
    from_ = position_;
    to_ = position_;
    if (!wasAnimating)
        UpdateCaptions();
    PlaceSlotsForStart(0.0f);
}

float CRotor::StartProgress() const {
    // Negative during the delay and then held at 0. With delay 0.5 and duration 1, elapsed 0.25
    // gives 0, 1.0 gives 0.5 and 1.5 gives 1. A duration of 0 counts as finished at once, delay or
    // not.
    const float q = duration_ > 0.0f ? (elapsed_ - delay_) / duration_ : 1.0f;
    return std::max(q, 0.0f);
}

void CRotor::Update(float seconds) {
    CWidget::Update(seconds);
    idleTime_ += seconds;
    if (animating_) {
        elapsed_ += seconds;
        const float q = StartProgress();
        if (q >= 1.0f) {
            // Cleared first, because UpdateCaptions reads it to decide that the ring has settled.
            animating_ = false;
            if (kind_ == kStarting)
                LayoutSlots();
            else
                SetPosition(to_);
            UpdateCaptions();
            UpdateHover();
        } else if (kind_ == kSnap) {
            // Smoothstep, slow at both ends: q 0.25 gives 0.156 and q 0.5 gives 0.5 of the way.
            SetPosition(from_ + (3.0f - 2.0f * q) * q * q * (to_ - from_));
        } else if (kind_ == kCoast) {
            // Fast at first and slowing down, like a ring let go: half the time covers 0.707 of
            // the way.
            SetPosition(from_ + std::sin(q * kPi / 2.0f) * (to_ - from_));
        } else {
            PlaceSlotsForStart(q);
        }
    }
    // A pointer held still on a drag is not a pause: the ring must not turn under it.
    if (!animating_ && !dragging_ && autoScrollEnabled && autoScrollDelay < idleTime_) {
        // The idle time also runs during the turn, so autoScrollDelay counts from the start of one
        // automatic turn to the next, as long as the turn itself is shorter.
        idleTime_ = 0.0f;
        TurnTo(static_cast<std::int32_t>(std::trunc(position_)) + 1);
    }
}

void CRotor::OnClickNext() {
    idleTime_ = 0.0f;
    // From 2.4 this goes on to 3, and from the last slot to index n, which TurnTo wraps to 0.
    TurnTo(static_cast<std::int32_t>(std::trunc(position_)) + 1);
}

void CRotor::OnClickPrev() {
    idleTime_ = 0.0f;
    TurnTo(static_cast<std::int32_t>(std::trunc(position_)) - 1);
}

void CRotor::OnClickElementButton() {
    idleTime_ = 0.0f;
    if (const std::shared_ptr<CRotorElement> element = GetCurrentElement())
        element->RunClickActions();
}

std::shared_ptr<CRotorElement> CRotor::GetCurrentElement() const {
    // The slot at or just below the position counts, so 2.9 still means slot 2.
    const float index = std::trunc(position_);
    if (index < 0.0f || index >= static_cast<float>(slots_.size()))
        return nullptr;
    return slots_[static_cast<std::size_t>(index)].element;
}

void CRotor::StopAnimation() {
    animating_ = false;
    kind_ = kSnap;
    duration_ = delay_ = elapsed_ = from_ = to_ = 0.0f;
}

void CRotor::ClearDrag() {
    idleTime_ = 0.0f;
    dragging_ = false;
    dragSpeed_ = 0.0f;
    lastDragTime_ = 0;
    lastDragX_ = 0.0f;
}

void CRotor::DragStart(SDragGestureEventInfo& info) {
    info.renderGroup = GetGfxParam();
    idleTime_ = 0.0f;
    dragSpeed_ = 0.0f;
    dragging_ = true;
    lastDragTime_ = GetMillisecondsSinceStart();
    lastDragX_ = WorldToLocal(info.position, true).x;
    const bool wasAnimating = animating_;
    StopAnimation();
    if (!wasAnimating) {
        UpdateCaptions();
        UpdateHover();
    }
    UpdateCaptions();
}

void CRotor::DragUpdate(SDragGestureEventInfo& info) {
    idleTime_ = 0.0f;
    const std::uint32_t now = GetMillisecondsSinceStart();
    // Unsigned: a wrapped tick still gives the short interval.
    const std::uint32_t elapsedMs = now - lastDragTime_;
    const float x = WorldToLocal(info.position, true).x;
    // Local units per second: 10 units in 16 ms give 625. With no time between two events the
    // factor 0.001 stands in for a division by 0, so 10 units give a speed of 10.
    dragSpeed_ = (x - lastDragX_) * 1000.0f * (elapsedMs == 0 ? 0.001f : 1.0f / static_cast<float>(elapsedMs));
    lastDragTime_ = now;
    lastDragX_ = x;
    const float width = GetWidth();
    if (!(width > 0.0f) || slots_.empty())
        return;
    // A quarter of the width turns the ring by one slot; with a width of 400, 100 to the right
    // takes the position down by 1.
    SetPosition(position_ - info.translation.x * 4.0f / width);
}

void CRotor::DragEnd(SDragGestureEventInfo&) {
    const auto n = static_cast<float>(slots_.size());
    // Read before ClearDrag, which zeroes the speed. A drag to the left has a negative speed and
    // gives positive steps; at most one full round is coasted, and less than one slot's worth
    // truncates to 0 and snaps to the nearest slot.
    const float steps = std::clamp(std::trunc(dragSpeed_ / -kCoastSpeedPerSlot), -n, n);
    ClearDrag();
    if (steps != 0.0f)
        TurnBy(static_cast<std::int32_t>(steps));
    else
        TurnTo(static_cast<std::int32_t>(std::trunc(position_ + 0.5f)));
}

void CRotor::DragCancel(SDragGestureEventInfo&) {
    ClearDrag();
    TurnTo(static_cast<std::int32_t>(std::trunc(position_ + 0.5f)));
}

void CRotor::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    CWidget::GetExpectedGestures(kinds);
    kinds.insert(kGestureTap);
    kinds.insert(kGestureDrag);
}

void CRotor::MouseClick(std::int32_t button, const vec2& position) {
    // The base handler and the click actions may release the rotor; the extra reference lets the
    // method finish.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CWidget::MouseClick(button, position);
    idleTime_ = 0.0f;
    if (button != 0 && button != 3)
        return;
    std::int32_t index = 0;
    if (!FindSlotAt(WorldToLocal(position, true), index))
        return;
    if (index == static_cast<std::int32_t>(std::trunc(position_)))
        OnClickElementButton();
    else
        TurnTo(index);
}

bool CRotor::FindSlotAt(const vec2& point, std::int32_t& outIndex) const {
    const auto n = static_cast<std::int32_t>(slots_.size());
    if (n == 0)
        return false;
    const auto hit = [&](std::int32_t index) {
        const std::array<vec2, 4>& q = slots_[static_cast<std::size_t>(index)].corners;
        return InTriangle(q[0], q[1], q[2], point) || InTriangle(q[2], q[1], q[3], point);
    };
    const auto c = static_cast<std::int32_t>(std::trunc(position_)) % n;
    if (hit(c)) {
        outIndex = c;
        return true;
    }
    // Searches outward from the centre, so where cards overlap the nearer one wins. The last,
    // fading place beyond rows_ is not tested, so it takes no clicks.
    const auto rows = static_cast<std::int64_t>(rows_);
    for (std::int64_t i = 1; i <= rows && i <= n; ++i) {
        const auto step = static_cast<std::int32_t>(i);
        const std::int32_t left = ((n + c - step) % n + n) % n;
        if (hit(left)) {
            outIndex = left;
            return true;
        }
        const std::int32_t right = (c + step) % n;
        if (hit(right)) {
            outIndex = right;
            return true;
        }
    }
    return false;
}

void CRotor::ShowOverImage(std::int32_t index) {
    const bool visible = IsVisible();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        SRotorSlot& slot = slots_[i];
        // Kept apart from the real visibility, so UpdateGfxVisibility can show the same overlay
        // again after the rotor was hidden.
        slot.overShown = static_cast<std::int32_t>(i) == index;
        if (slot.over)
            slot.over->SetVisible(slot.overShown && visible);
    }
}

void CRotor::HideOverImages() {
    for (SRotorSlot& slot : slots_) {
        slot.overShown = false;
        if (slot.over)
            slot.over->SetVisible(false);
    }
}

void CRotor::UpdateHover() {
    // In the editor the overlays belong to the toggle command, not to the pointer.
    if (IsEditorHierarchy())
        return;
    std::int32_t index = 0;
    // The pointer is remembered in local coordinates, so the hover can be tested again after a
    // turn or a rebuild with no mouse event.
    if (hovered_ && FindSlotAt(pointer_, index))
        ShowOverImage(index);
    else
        HideOverImages();
}

void CRotor::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CWidget::MouseEnter(previous, position);
    hovered_ = true;
    pointer_ = WorldToLocal(position, true);
    UpdateHover();
}

void CRotor::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CWidget::MouseLeave(next);
    hovered_ = false;
    UpdateHover();
}

void CRotor::MouseMoveOver(const vec2& position) {
    CWidget::MouseMoveOver(position);
    pointer_ = WorldToLocal(position, true);
    UpdateHover();
}

void CRotor::UpdateCaptions() {
    // The texts are set in both states; only the fades depend on this. A widget whose visibility
    // already matches is left out, so no needless fade starts.
    const bool settled = !animating_ && !dragging_;
    if (const std::shared_ptr<CRotorElement> element = GetCurrentElement()) {
        if (const auto label = titleLabel.Lock())
            label->SetText(element->title);
        if (const auto label = subtitleLabel.Lock())
            label->SetText(element->subtitle);
        if (const auto label = elementWidgetLabel.Lock())
            label->SetText(element->buttonText);
    }
    const auto fade = [&](const std::shared_ptr<CWidget>& widget) {
        if (!widget || widget->IsVisibleLocal() == settled)
            return;
        if (settled)
            widget->FadeIn(buttonFadeTime);
        else
            widget->FadeOut(buttonFadeTime);
    };
    fade(titleLabel.Lock());
    fade(subtitleLabel.Lock());
    fade(elementWidget.Lock());
}

void CRotor::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CWidget::CollectPropertyPairs(list);
    const auto title = titleLabel.Lock();
    const auto subtitle = subtitleLabel.Lock();
    const auto button = elementWidgetLabel.Lock();
    for (const SRotorSlot& slot : slots_) {
        if (!slot.element)
            continue;
        if (title)
            list.emplace_back(title->GetFontName(), slot.element->title);
        if (subtitle)
            list.emplace_back(subtitle->GetFontName(), slot.element->subtitle);
        if (button)
            list.emplace_back(button->GetFontName(), slot.element->buttonText);
    }
}

void CRotor::OnLoaded() {
    CWidget::OnLoaded();
    // The function names must match those registered in RegisterMembers. In the editor nothing is
    // connected, so the three widgets do not drive the rotor there.
    if (!IsEditorHierarchy()) {
        const std::shared_ptr<CRttiClass> self = LockSelf();
        if (const auto widget = nextWidget.Lock())
            widget->ConnectTrigger("OnClick", self, "OnClickNext", false);
        if (const auto widget = prevWidget.Lock())
            widget->ConnectTrigger("OnClick", self, "OnClickPrev", false);
        if (const auto widget = elementWidget.Lock())
            widget->ConnectTrigger("OnClick", self, "OnClickElementButton", false);
    }
    BuildKeyPositions();
    RebuildSlots();
    LayoutSlots();
    UpdateCaptions();
    loaded_ = true;
}

void CRotor::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    const std::string name = field->GetName();
    if (name == kSwitchKeys) {
        SwitchKeyPositions();
        return;
    }
    if (name == kToggleOver) {
        ToggleOverImage();
        return;
    }
    // These properties shape the keys or the slots, so the ring is built again in full. The names
    // in the list must match the registered ones.
    for (const char* geometry : kGeometryFields) {
        if (name == geometry) {
            BuildKeyPositions();
            RebuildSlots();
            LayoutSlots();
            UpdateHover();
            return;
        }
    }
}

void CRotor::SwitchKeyPositions() {
    // Straight into the stored position: the cards stand half-way between two keys.
    position_ = switchToHalf ? 0.5f : 0.0f;
    switchToHalf = !switchToHalf;
    LayoutSlots();
}

void CRotor::ToggleOverImage() {
    if (showOverNext)
        ShowOverImage(0);
    else
        HideOverImages();
    showOverNext = !showOverNext;
}

void CRotor::UpdateGfxVisibility() {
    CWidget::UpdateGfxVisibility();
    const bool visible = IsVisible();
    for (SRotorSlot& slot : slots_) {
        for (const auto& image : {slot.glow, slot.image, slot.shadow})
            if (image)
                image->SetVisible(visible);
        if (slot.over)
            slot.over->SetVisible(slot.overShown && visible);
    }
}

void CRotor::UpdateGfxLayer(bool changed) {
    CWidget::UpdateGfxLayer(changed);
    const std::int32_t layer = GetLayer();
    for (SRotorSlot& slot : slots_) {
        // With layer 10 and depth 9 the four images get 37 to 40, in the order glow, image,
        // shadow, over.
        const std::int32_t base = layer + 3 * slot.depth;
        const std::shared_ptr<IGfxImage2D> images[] = {slot.glow, slot.image, slot.shadow, slot.over};
        for (std::int32_t item = 0; item < 4; ++item)
            if (images[item])
                images[item]->SetOrder(static_cast<std::uint32_t>(base + item));
    }
}

void CRotor::UpdateGfxObjects() {
    CWidget::UpdateGfxObjects();
    // The normal layout runs first and would undo a running start animation, so its poses are put
    // back at the current progress.
    LayoutSlots();
    if (animating_ && kind_ == kStarting)
        PlaceSlotsForStart(StartProgress());
}

} // namespace Velto
