/*
 * The board collects its pieces once at load, links overlapping gears, and in each update lets
 * driving gears spread rotation along those links. Spread groups are per-frame state: they are
 * marked, tested for the finish, used to turn the gears and then cleared, in that order. The links
 * are not recomputed by the update, so whatever moves, attaches or picks up a gear has to be
 * followed by RebuildMeshing. Solving attaches the gears to their skip pins and then takes the
 * same finishing path.
 */
#include "minigames/gears_on_pins/gears_minigame.h"

#include "game/effects/particle_effect_2d.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/collect_subtree.h"
#include "minigames/gears_on_pins/gear_object.h"
#include "minigames/gears_on_pins/gear_pin.h"
#include "minigames/gears_on_pins/gear_put_down_area.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CGears2Minigame, CBaseMinigame, "CGears2Minigame", 0);
VELTO_RTTI_CLASS(CGears3Minigame, CBaseMinigame, "CGears3Minigame", 0);

namespace {

constexpr const char* kGearsEffectFilter = "Effect (*.veltoeffect)";
constexpr float kGearsDegreesToRadians = 3.14159265358979f / 180.0f;
constexpr float kSmallestSelectionSize = 0.1f;
constexpr float kLargestSelectionSize = 10000.0f;

float GearDistance(const vec2& a, const vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

template <class V>
TGearsBoard<V>::TGearsBoard() = default;
template <class V>
TGearsBoard<V>::~TGearsBoard() = default;

template <class V>
void TGearsBoard<V>::OnLoaded() {
    CBaseMinigame::OnLoaded();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // In the editor the piece lists stay empty, so the loops over gears in the other methods do
    // nothing there.
    if (hierarchy == nullptr || hierarchy->IsEditorMode())
        return;
    CollectSubtreeObjects<Pin>(*this, pins_);
    CollectSubtreeObjects<Area>(*this, areas_);
    CollectSubtreeObjects<Gear>(*this, gears_);
    const std::shared_ptr<typename V::Board> self = DynamicCast<typename V::Board>(GetSelf());
    for (const std::shared_ptr<Gear>& gear : gears_) {
        if constexpr (V::kLoadQuietsPieces)
            gear->StopSelectionEffect();
        // Drivers are picked only here; a gear that would qualify later does not join the list.
        if (gear->HasOwnSay())
            drivingGears_.push_back(gear);
        gear->SetBoard(self);
        for (const std::shared_ptr<Pin>& pin : pins_) {
            // Distances are in scene units and the limit is exclusive: a gear 4.9 away snaps, one
            // exactly 5 away does not.
            if (GearDistance(gear->GetPositionAbsolute(), pin->GetPositionAbsolute()) >= kLoadSnapDistance)
                continue;
            gear->AttachToPin(pin, false);
            if constexpr (V::kLoadSnapsTwice)
                gear->SetPositionAbsolute(pin->GetPositionAbsolute());
        }
    }
    if constexpr (V::kLoadQuietsPieces) {
        SetNoInput(false);
        for (const std::shared_ptr<Pin>& pin : pins_)
            pin->SetNoInput(true);
        HideSelection();
    }
    // Meshing comes last because it reads the attached pins and positions that the snapping above
    // has just set.
    RebuildMeshing();
}

template <class V>
void TGearsBoard<V>::BuildBoard() {
    CBaseMinigame::BuildBoard();
    const std::shared_ptr<CParticleEffect2D> highlight = selectedGearHighlight_.Lock();
    if (!highlight)
        return;
    for (const std::shared_ptr<Gear>& gear : gears_) {
        // One effect a gear, however often the board is activated.
        if (gear->FindChild(Gear::kSelectionEffectName))
            continue;
        const std::shared_ptr<CParticleEffect2D> clone = CloneParticleEffect2D(gear, highlight);
        if (!clone)
            continue;
        clone->SetPosition({0.0f, 0.0f});
        clone->Rename(Gear::kSelectionEffectName);
    }
}

template <class V>
void TGearsBoard<V>::RebuildMeshing() {
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    if (!scene)
        return;
    const std::size_t count = gears_.size();
    meshPositions_.resize(count);
    meshable_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Gear& gear = *gears_[i];
        // The flags hold two separate rights: bit 1 lets a gear have neighbours of its own, bit 2
        // lets it appear in the lists of others. A resting gear on a pin gets 3, a held one still
        // attached gets 1, and one without a pin gets 0.
        bool takesPart = gear.GetAttachedPin() != nullptr;
        if constexpr (V::kGearsFlyBack)
            takesPart = takesPart && !gear.IsFlightActive();
        // A held gear meshes with others but none with it.
        meshable_[i] = static_cast<std::uint8_t>((takesPart ? 1 : 0) | (takesPart && !gear.IsHeld() ? 2 : 0));
        // Converted once per gear here, so the pair loop below needs no further conversions.
        meshPositions_[i] = scene->LocalToScreen(gear.GetPositionAbsolute());
    }
    for (std::size_t a = 0; a < count; ++a) {
        Gear& gear = *gears_[a];
        // Cleared before the test, so that a gear which no longer takes part also loses its old
        // neighbours.
        gear.ClearMeshedGears();
        if ((meshable_[a] & 1) == 0)
            continue;
        // Each ordered pair is tested on its own, because the two flag bits can make a link run
        // one way only.
        for (std::size_t b = 0; b < count; ++b) {
            if (b == a || (meshable_[b] & 2) == 0)
                continue;
            const float d = GearDistance(meshPositions_[a], meshPositions_[b]);
            // Touching rims do not mesh: with radii 30 and 20, centres 49 apart link and centres
            // 50 apart do not.
            if (d - (gears_[b]->GetRadius() + gear.GetRadius()) < 0.0f)
                gear.AddMeshedGear(gears_[b]);
        }
    }
}

template <class V>
void TGearsBoard<V>::CancelSpreadGroup(std::int32_t key) {
    for (const std::shared_ptr<Gear>& gear : gears_)
        if (gear->GetSpreadGroup() == key)
            gear->ClearSpread();
}

template <class V>
void TGearsBoard<V>::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    // With no time passed nothing could turn, and the finish test is skipped as well.
    if (seconds == 0.0f)
        return;
    // Keys start at 1 because 0 stands for a gear in no group.
    std::int32_t key = 1;
    for (const std::shared_ptr<Gear>& driver : drivingGears_) {
        // An earlier driver's spread has already reached this one, so it belongs to that group and
        // uses up no key.
        if (driver->GetSpreadGroup() != 0)
            continue;
        const std::int32_t group = key++;
        driver->MarkSpreadGroup(group);
        // A jammed group loses its marks at once, so its gears neither turn nor count towards the
        // finish below.
        if (!driver->DriveSpread(seconds))
            CancelSpreadGroup(group);
    }
    // Without the emptiness test, a board with no finish gears would pass the loop below untested
    // and finish at once. Entries whose gear no longer resolves do not hold the finish back. This
    // must run before the turning loop, which clears the groups it reads.
    bool finished = !finishGears_.empty() && IsInteractive();
    for (const reference_ptr<Gear>& entry : finishGears_)
        if (const std::shared_ptr<Gear> gear = entry.Lock(); gear && gear->GetSpreadGroup() == 0)
            finished = false;
    // The spread counts degrees; rotation is in radians. A turn reads no gear's spread, so
    // each gear's is cleared as it turns, in one pass.
    for (const std::shared_ptr<Gear>& gear : gears_) {
        // A step of 90 degrees becomes about 1.571 radians.
        if (gear->GetSpreadGroup() != 0 && gear->GetAngleStep() != 0.0f)
            gear->Rotate(gear->GetAngleStep() * kGearsDegreesToRadians);
        gear->ClearSpread();
    }
    // Acted on only after the turn, so the gears still move in the frame that solves the puzzle.
    if (finished)
        Finish();
}

template <class V>
void TGearsBoard<V>::ShowSelection(const std::shared_ptr<Gear>& gear) {
    const std::shared_ptr<CWidget> widget = selection_.Lock();
    if (!gear || !widget)
        return;
    widget->SetPositionAbsolute(gear->GetPositionAbsolute());
    widget->SetVisible(true);
    if (!scaleSelection_)
        return;
    // The clamp keeps the divisors between 0.1 and 10000, so a widget of zero size cannot cause a
    // division by zero. A gear 120 wide over a widget 60 wide gives a scale of 2.
    const float width = std::max(std::min(widget->GetWidth(), kLargestSelectionSize), kSmallestSelectionSize);
    const float height = std::max(std::min(widget->GetHeight(), kLargestSelectionSize), kSmallestSelectionSize);
    widget->SetScale({gear->GetWidth() / width, gear->GetHeight() / height});
}

template <class V>
void TGearsBoard<V>::HideSelection() {
    if (const std::shared_ptr<CWidget> widget = selection_.Lock())
        widget->SetVisible(false);
}

template <class V>
void TGearsBoard<V>::Finish() {
    // Gears are locked before the framework's finish, so anything it triggers already finds them
    // locked.
    for (const std::shared_ptr<Gear>& gear : gears_) {
        gear->SetGearLocked(true);
        if constexpr (V::kFinishStopsGearInput)
            gear->SetNoInput(true);
    }
    CBaseMinigame::Finish();
}

template <class V>
void TGearsBoard<V>::Solve() {
    // Holds a reference to the board until the call ends, in case attaching or finishing releases
    // the others.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    for (const std::shared_ptr<Gear>& gear : gears_)
        if (const std::shared_ptr<Pin> pin = gear->GetSkipAttachPin())
            gear->AttachToPin(pin, true);
    // The attachments above change pins and positions, so the links have to be worked out again
    // before the finish.
    RebuildMeshing();
    if constexpr (V::kSolveThroughFramework)
        CBaseMinigame::Solve();
    else
        Finish();
}

// The base reset is deliberately not called, so a reset leaves the gears where they are.
template <class V>
void TGearsBoard<V>::Reset() {}

template <class V>
void TGearsBoard<V>::Destroy() {
    CBaseMinigame::Destroy();
    gears_.clear();
    drivingGears_.clear();
    pins_.clear();
}

// The header declares these instantiations extern and the member bodies exist only in this file,
// so a further variant needs its own line here.
template class TGearsBoard<SGears2Variant>;
template class TGearsBoard<SGears3Variant>;

CGears2Minigame::CGears2Minigame() = default;
CGears2Minigame::~CGears2Minigame() = default;

bool CGears2Minigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGears2Minigame;
    bool ok = true;
    // Each field is added even after an earlier failure; one null result makes the whole
    // registration report false.
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateBoolField("", "Use Pins", VELTO_FIELD_OFFSET(C, usePins_)), 0);
    add(CreateReferenceVectorField<CGear2Object>("", "Finish Gears", VELTO_FIELD_OFFSET(C, finishGears_)), 0);
    add(CreateReferenceField<CWidget>("", "Selection", VELTO_FIELD_OFFSET(C, selection_)), 0);
    add(CreateBoolField("", "Scale Selection", VELTO_FIELD_OFFSET(C, scaleSelection_)), 0);
    add(SetFieldSecondText(CreateReferenceField<CParticleEffect2D>("", "Selected Gear Highlight",
                                                                   VELTO_FIELD_OFFSET(C, selectedGearHighlight_)),
                           kGearsEffectFilter),
        kFieldFlagFileName);
    return ok;
}

CGears3Minigame::CGears3Minigame() = default;
CGears3Minigame::~CGears3Minigame() = default;

bool CGears3Minigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGears3Minigame;
    bool ok = true;
    // The description is set only on a field that was added, and a null from any of the steps ends
    // up in the result.
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description, std::uint32_t flags) {
        std::shared_ptr<CClassField> added = ApplyFieldFlags(classInfo->AddField(field), flags);
        if (added && description != nullptr)
            added = SetFieldDescription(added, description);
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    // The template holds the members for both variants, but each board registers its own
    // selection: "Use Pins" is absent here, and the highlighter switch and gear name are absent
    // from CGears2Minigame.
    add(CreateReferenceVectorField<CGears3Object>("", "Finish Gears", VELTO_FIELD_OFFSET(C, finishGears_)), nullptr, 0);
    add(CreateBoolField("", "Use Widget Highlighter", VELTO_FIELD_OFFSET(C, useWidgetHighlighter_)),
        "Use Automatic highlight generated by WidgetHighlighter. ", 0);
    add(SetFieldSecondText(CreateReferenceField<CParticleEffect2D>("", "Selected Gear Highlight",
                                                                   VELTO_FIELD_OFFSET(C, selectedGearHighlight_)),
                           kGearsEffectFilter),
        "Particle effect displayed when gear is selected", kFieldFlagFileName);
    add(CreateReferenceField<CWidget>("", "Selection", VELTO_FIELD_OFFSET(C, selection_)),
        "Additional widget displayed over selected gear", 0);
    add(CreateBoolField("", "Scale Selection", VELTO_FIELD_OFFSET(C, scaleSelection_)),
        "If set to true 'selection' widget will be scalled to match size of gear", 0);
    add(CreateStringField("", "Gear Name", VELTO_FIELD_OFFSET(C, gearName_)), nullptr, 0);
    return ok;
}

} // namespace Velto
