/*
 * Runs a puzzle in which each button shifts the icons of four stop points one place round. A click
 * hands icons from point to point through ReceiveIcon, which starts a glide and stores whether the
 * icon is now right; the icon's own Update changes the picture once the glide has ended.
 * InitMinigame must run before play: it fills the weak lists that the other methods walk and gives
 * the buttons their minigame. The minigame's Update waits until no icon flies and then finishes if
 * every point is correct.
 */
#include "minigames/pack_b/rotating_icons_minigame.h"

#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/object_2d_flight.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CRotationStopPoint, CPathpoint, "CRotationStopPoint", 0);
VELTO_RTTI_CLASS(CRotatingIcon, CPanel, "CRotatingIcon", 0);
VELTO_RTTI_CLASS(CRotateButton, CButton, "CRotateButton", 0);
VELTO_RTTI_CLASS(CRotatingIconsMinigame, CBaseMinigame, "CRotatingIconsMinigame", 0);

namespace {

constexpr const char* kIconSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

// Every object of the class in the object's hierarchy, in tree order.
template <class T>
std::vector<std::weak_ptr<T>> CollectInHierarchy(const CHierarchyObject& object) {
    // The objects are held weakly, so the lists keep nothing alive and an entry may expire later.
    // A minigame outside a hierarchy gets an empty list.
    std::vector<std::weak_ptr<T>> found;
    CHierarchy* hierarchy = object.GetOwningHierarchy();
    if (hierarchy == nullptr)
        return found;
    if (const std::shared_ptr<CHierarchyObjectCollection> objects = hierarchy->CollectObjectsOfClass(T::StaticClassInfo()))
        for (const std::shared_ptr<CHierarchyObject>& each : objects->GetObjects())
            if (std::shared_ptr<T> typed = DynamicCast<T>(each))
                found.push_back(typed);
    return found;
}

// Locks the entries for the caller's loop and drops expired ones, so the loops over the result
// need no null test.
template <class T>
std::vector<std::shared_ptr<T>> Alive(const std::vector<std::weak_ptr<T>>& list) {
    std::vector<std::shared_ptr<T>> alive;
    for (const std::weak_ptr<T>& entry : list)
        if (std::shared_ptr<T> object = entry.lock())
            alive.push_back(std::move(object));
    return alive;
}

} // namespace

// CRotationStopPoint

bool CRotationStopPoint::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRotationStopPoint;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        ok = field != nullptr && ok;
        return field;
    };
    CClassTypeInfo::BeginGroup("");
    add(classInfo->AddField(SetFieldDescription(
        CreateReferenceField<CRotatingIcon>("", "Rotating Icon", VELTO_FIELD_OFFSET(C, rotatingIcon_)),
        "RotatingIcon object that should be placed here at start.")));
    add(classInfo->AddField(SetFieldDescription(
        CreateReferenceField<CRotatingIcon>("", "Correct Icon", VELTO_FIELD_OFFSET(C, correctIcon_)),
        "Correct RotatingIcon object that should be placed here to finish the minigame.")));
    add(ApplyFieldFlags(
        classInfo->AddField(CreateReferenceField<CRotatingIcon>("", "Start Icon", VELTO_FIELD_OFFSET(C, startIcon_))),
        kFieldFlagReported));
    return ok;
}

CRotationStopPoint::CRotationStopPoint() = default;
CRotationStopPoint::~CRotationStopPoint() = default;

std::shared_ptr<CRotatingIcon> CRotationStopPoint::GetRotatingIcon() const { return rotatingIcon_.Lock(); }
std::shared_ptr<CRotatingIcon> CRotationStopPoint::GetStartIcon() const { return startIcon_.Lock(); }
std::shared_ptr<CRotatingIcon> CRotationStopPoint::GetCorrectIcon() const { return correctIcon_.Lock(); }

// Compares the objects, not the references. A point without a correct icon is therefore right only
// while it is empty.
bool CRotationStopPoint::IsCorrect() const { return correctIcon_.Lock() == rotatingIcon_.Lock(); }

// Copies the local position, so icon and point must share a parent space for the icon to land
// exactly on the point. An empty point changes nothing.
void CRotationStopPoint::SettleIcon() {
    const std::shared_ptr<CRotatingIcon> icon = rotatingIcon_.Lock();
    if (!icon)
        return;
    icon->SetPosition(GetPosition());
    icon->SetOnCorrectPlace(IsCorrect());
    icon->RequestRefresh();
}

// The icon is snapped to its point after a load, whatever position it was loaded with.
void CRotationStopPoint::OnLoaded() {
    CPathpoint::OnLoaded();
    SettleIcon();
}

void CRotationStopPoint::ReceiveIcon(const std::shared_ptr<CRotatingIcon>& icon) {
    if (!icon) {
        rotatingIcon_ = reference_ptr<CRotatingIcon>();
        return;
    }
    // Set before IsCorrect is asked below, since IsCorrect reads this reference.
    rotatingIcon_ = icon;
    // The glide uses absolute positions at both ends and lasts kGlideSeconds however far apart the
    // two points are.
    icon->FlyTo(icon->GetPositionAbsolute(), GetPositionAbsolute(), kGlideSeconds, true, CObject2DFlight::kFixedTime);
    // The flag already describes the new place while the icon is still under way; the icon shows
    // it only after landing.
    icon->SetOnCorrectPlace(IsCorrect());
    icon->RequestRefresh();
}

// Needs no comparison: the current icon is made the correct one, so the flag is simply true. A
// point without a correct icon ends up empty.
void CRotationStopPoint::PlaceCorrectIcon() {
    rotatingIcon_ = correctIcon_;
    if (const std::shared_ptr<CRotatingIcon> icon = rotatingIcon_.Lock()) {
        icon->SetPosition(GetPosition());
        icon->SetOnCorrectPlace(true);
        icon->RequestRefresh();
    }
}

// The start icon may also be the correct one, so SettleIcon works the flag out again.
void CRotationStopPoint::RestoreStartIcon() {
    rotatingIcon_ = startIcon_;
    SettleIcon();
}

// CRotatingIcon

bool CRotatingIcon::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRotatingIcon;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    const auto addTexture = [&](const char* name, std::uint16_t offset, const char* description) {
        const std::shared_ptr<CClassField> field = classInfo->AddField(
            SetFieldSecondText(SetFieldDescription(CreateStringField("", name, offset), description), kImageFileFilter));
        ok = ApplyFieldFlags(field, kFieldFlagFileName) != nullptr && ok;
    };
    addTexture("Good Texture", VELTO_FIELD_OFFSET(C, goodTexture_),
               "Name of the image file to be used as a texture when icon is on a correct position.");
    addTexture("Bad Texture", VELTO_FIELD_OFFSET(C, badTexture_),
               "Name of the image file to be used as a texture when icon is not on a correct position.");
    return ok;
}

CRotatingIcon::CRotatingIcon() = default;
CRotatingIcon::~CRotatingIcon() = default;

void CRotatingIcon::Update(float seconds) {
    CPanel::Update(seconds);
    // The request stays pending through the whole glide: the bad picture is set on each update
    // until the flight ends, then the picture for the flag is set once and the request is dropped.
    if (!refreshPending_)
        return;
    if (IsFlightActive()) {
        SetTexture(badTexture_);
        return;
    }
    SetTexture(onCorrectPlace_ ? goodTexture_ : badTexture_);
    refreshPending_ = false;
}

// A new picture name shows at once, without waiting for a refresh request.
void CRotatingIcon::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (field && (field->GetName() == "Good Texture" || field->GetName() == "Bad Texture"))
        SetTexture(onCorrectPlace_ ? goodTexture_ : badTexture_);
}

// CRotateButton

bool CRotateButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRotateButton;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    static const char* const kNames[kStopPoints] = {"Stop Point 0", "Stop Point 1", "Stop Point 2", "Stop Point 3"};
    // The four fields lie directly on the elements of stopPoints_: field 2 starts two element
    // sizes after the array's offset. There must be one name for each element.
    for (std::size_t i = 0; i < kStopPoints; ++i)
        ok = classInfo->AddField(SetFieldDescription(
                 CreateReferenceField<CRotationStopPoint>(
                     "", kNames[i],
                     static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, stopPoints_) + i * sizeof(reference_ptr<CRotationStopPoint>))),
                 "Connected RotationStopPoint object controlled by this button.")) != nullptr &&
             ok;
    return ok;
}

CRotateButton::CRotateButton() = default;
CRotateButton::~CRotateButton() = default;

void CRotateButton::MouseClick(std::int32_t, const vec2&) {
    const std::shared_ptr<CRotatingIconsMinigame> minigame = minigame_.lock();
    // One rotation at a time for the whole puzzle. Without this, a second click could send an icon
    // off again before it reached its point.
    if (!minigame || minigame->IsAnyIconMoving())
        return;
    // All four points are locked before anything changes, so a button with an unresolved point
    // does nothing at all, not even its sound.
    std::array<std::shared_ptr<CRotationStopPoint>, kStopPoints> points;
    for (std::size_t i = 0; i < kStopPoints; ++i) {
        points[i] = stopPoints_[i].Lock();
        if (!points[i])
            return;
    }
    if (!minigame->GetRotateSound().empty())
        minigame->PlaySound(minigame->GetRotateSound());
    // Taken out first because the loop overwrites point 3 in its first pass.
    const std::shared_ptr<CRotatingIcon> last = points[3]->GetRotatingIcon();
    // Runs downward so that each point takes its neighbour's icon before that neighbour is
    // overwritten. With A, B, C, D on points 0 to 3, point 3 gets C, point 2 gets B, point 1 gets
    // A, and point 0 then gets D. A gap moves on in the same way, as a null icon.
    for (std::size_t i = kStopPoints - 1; i > 0; --i)
        points[i]->ReceiveIcon(points[i - 1]->GetRotatingIcon());
    points[0]->ReceiveIcon(last);
}

// CRotatingIconsMinigame

bool CRotatingIconsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRotatingIconsMinigame;
    CClassTypeInfo::BeginGroup("");
    const std::shared_ptr<CClassField> field = classInfo->AddField(
        SetFieldSecondText(CreateStringField("", "Rotate Sound", VELTO_FIELD_OFFSET(C, rotateSound_)), kIconSoundFilter));
    return ApplyFieldFlags(field, kFieldFlagFileName) != nullptr;
}

CRotatingIconsMinigame::CRotatingIconsMinigame() = default;
CRotatingIconsMinigame::~CRotatingIconsMinigame() = default;

std::vector<std::shared_ptr<CRotationStopPoint>> CRotatingIconsMinigame::GetStopPoints() const { return Alive(stopPoints_); }
std::vector<std::shared_ptr<CRotatingIcon>> CRotatingIconsMinigame::GetIcons() const { return Alive(icons_); }

void CRotatingIconsMinigame::InitMinigame() {
    stopPoints_ = CollectInHierarchy<CRotationStopPoint>(*this);
    // The start arrangement is stored only on the first initialization, so a later one does not
    // replace it with positions reached in play. It must follow the filling of stopPoints_, which
    // GetStopPoints reads.
    if (IsFirstTimeInitialized())
        for (const std::shared_ptr<CRotationStopPoint>& point : GetStopPoints())
            point->KeepStartIcon();
    icons_ = CollectInHierarchy<CRotatingIcon>(*this);
    buttons_ = CollectInHierarchy<CRotateButton>(*this);
    // The buttons keep only a weak link to the minigame; a button without one ignores clicks.
    const std::shared_ptr<CRotatingIconsMinigame> self = DynamicCast<CRotatingIconsMinigame>(GetSelf());
    for (const std::shared_ptr<CRotateButton>& button : Alive(buttons_))
        button->SetMinigame(self);
}

bool CRotatingIconsMinigame::IsAnyIconMoving() const {
    for (const std::shared_ptr<CRotatingIcon>& icon : GetIcons())
        if (icon->IsFlightActive())
            return true;
    return false;
}

void CRotatingIconsMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    // Icons are assigned to their new points when a glide starts, so without this wait the puzzle
    // would finish before the last icon had landed.
    if (IsAnyIconMoving())
        return;
    for (const std::weak_ptr<CRotationStopPoint>& entry : stopPoints_) {
        const std::shared_ptr<CRotationStopPoint> point = entry.lock();
        if (point && !point->IsCorrect())
            return;
    }
    // Finish acts only while active and not finished.
    if (IsActive() && !IsFinished())
        Finish();
}

void CRotatingIconsMinigame::Finish() {
    // Input is taken from the buttons before the base class finishes, so both a played and a
    // forced solution end with the buttons off.
    for (const std::shared_ptr<CRotateButton>& button : Alive(buttons_))
        button->SetNoInput(true);
    CBaseMinigame::Finish();
}

// Both callers place icons at once afterwards, so running glides are ended first and none is still
// moving an icon when it is placed.
void CRotatingIconsMinigame::FinishIconFlights() {
    for (const std::shared_ptr<CRotatingIcon>& icon : GetIcons())
        if (icon->IsFlightActive())
            icon->FinishAnimations();
}

void CRotatingIconsMinigame::Solve() {
    FinishIconFlights();
    // All points switch to their correct icons before Finish is called.
    for (const std::shared_ptr<CRotationStopPoint>& point : GetStopPoints())
        point->PlaceCorrectIcon();
    Finish();
}

void CRotatingIconsMinigame::Reset() {
    FinishIconFlights();
    for (const std::shared_ptr<CRotationStopPoint>& point : GetStopPoints())
        point->RestoreStartIcon();
}

void CRotatingIconsMinigame::Destroy() {
    // The lists are emptied before the base class is destroyed, so loops over them find nothing
    // from here on.
    stopPoints_.clear();
    icons_.clear();
    buttons_.clear();
    CBaseMinigame::Destroy();
}

} // namespace Velto
