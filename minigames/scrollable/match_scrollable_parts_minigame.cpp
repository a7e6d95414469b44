/*
 * Ties a set of wrapping strips into one puzzle. InitMinigame has to run first: it fills the strip
 * list and turns the strip numbers of the description into weak pointers, which the other methods
 * walk. During play a strip reports its drag through SetScrolledThisFrame and PropagateScroll, its
 * release through SnapWhenClose and the end of its glide through CheckWin, which finishes the
 * game. Update only paces the scroll sound.
 */
#include "minigames/scrollable/match_scrollable_parts_minigame.h"

#include "core/random.h"
#include "minigames/scrollable/scroll_connections.h"
#include "minigames/scrollable/scrollable_part.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CMatchScrollablePartsMinigame, CBaseMinigame, "CMatchScrollablePartsMinigame", 0);

namespace {

// Walks depth first and adds a strip before its descendants. The order matters: strip numbers in
// the description are positions in this list, counted from 0.
void CollectScrollableParts(const CHierarchyObject& object, std::vector<std::weak_ptr<CScrollablePart>>& out) {
    for (CHierarchyObject* child : object.GetChildren()) {
        if (child == nullptr)
            continue;
        if (std::shared_ptr<CScrollablePart> part = DynamicCast<CScrollablePart>(child->GetSelf()))
            out.push_back(part);
        CollectScrollableParts(*child, out);
    }
}

} // namespace

bool CMatchScrollablePartsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMatchScrollablePartsMinigame;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags) {
        // The field is added before ok is tested, so one failure does not keep later fields from
        // being registered.
        ok = ApplyFieldFlags(classInfo->AddField(std::move(field)), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldDescription(CreateStringField("", "Game description", VELTO_FIELD_OFFSET(C, description_)),
                            "Description of connections between scrollable objects."),
        0);
    add(CreateUIntField("", "Scroll offset tolerance", VELTO_FIELD_OFFSET(C, tolerance_)), 0);
    add(CreateFloatField("", "Time to fire sound", VELTO_FIELD_OFFSET(C, soundInterval_)), 0);
    add(SetFieldSecondText(CreateStringField("", "Scroll sound", VELTO_FIELD_OFFSET(C, scrollSound_)),
                           "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)"),
        kFieldFlagFileName);
    add(SetFieldDescription(CreateBoolField("", "Randomize start offset", VELTO_FIELD_OFFSET(C, randomizeStart_)),
                            "Random moves will be made at start if this option is selected"),
        0);
    add(CreateBoolField("", "Loaded from save", VELTO_FIELD_OFFSET(C, loadedFromSave_)), kFieldFlagReported);
    return ok;
}

CMatchScrollablePartsMinigame::CMatchScrollablePartsMinigame() = default;
CMatchScrollablePartsMinigame::~CMatchScrollablePartsMinigame() = default;

// Expired strips are left out, so positions here can differ from the strip numbers in the
// description.
std::vector<std::shared_ptr<CScrollablePart>> CMatchScrollablePartsMinigame::GetParts() const {
    std::vector<std::shared_ptr<CScrollablePart>> alive;
    for (const std::weak_ptr<CScrollablePart>& entry : parts_)
        if (std::shared_ptr<CScrollablePart> part = entry.lock())
            alive.push_back(std::move(part));
    return alive;
}

void CMatchScrollablePartsMinigame::InitMinigame() {
    parts_.clear();
    connections_.clear();
    CollectScrollableParts(*this, parts_);
    for (const SScrollConnectionIndex& line : ParseScrollConnections(description_, parts_.size()))
        connections_.push_back({parts_[line.first], parts_[line.second], line.factor});
    // The pointers above are rebuilt on every start; only the shuffle is skipped, because the
    // offsets already hold a game in progress.
    if (loadedFromSave_)
        return;
    if (randomizeStart_) {
        for (const std::weak_ptr<CScrollablePart>& entry : parts_) {
            const std::shared_ptr<CScrollablePart> part = entry.lock();
            if (!part)
                continue;
            // A random value of 2345 gives 1345 pixels, which leaves a strip 500 high turned by
            // 345. Geared strips are carried along as in a drag.
            const float turn = static_cast<float>(EngineRand() % 1000 + 1000);
            if (part->GetTotalHeight() > 0)
                part->ScrollBy(turn);
            PropagateScroll(part, turn);
        }
    }
    loadedFromSave_ = true;
}

// Geared strips are scrolled directly and pass nothing on, so a loop of connections cannot
// recurse. With factor -2, an amount of 5 scrolls the second strip by -10.
void CMatchScrollablePartsMinigame::PropagateScroll(const std::shared_ptr<CScrollablePart>& strip, float amount) {
    for (const SScrollConnection& connection : connections_) {
        if (connection.first.lock() != strip)
            continue;
        if (const std::shared_ptr<CScrollablePart> second = connection.second.lock())
            second->ScrollBy(static_cast<float>(connection.factor) * amount);
    }
}

// Checks every strip before starting any glide, so one strip too far away holds back all. With
// tolerance 10, a distance of 10 passes and 11 does not.
void CMatchScrollablePartsMinigame::SnapWhenClose() {
    const std::vector<std::shared_ptr<CScrollablePart>> parts = GetParts();
    for (const std::shared_ptr<CScrollablePart>& part : parts)
        if (part->DistanceToTarget() > static_cast<std::int64_t>(tolerance_))
            return;
    for (const std::shared_ptr<CScrollablePart>& part : parts)
        part->StartGlide();
}

// Compares raw offsets, not wrapped ones: at height 100, offset 0 does not equal end offset 100.
// Glides and Solve therefore store the end offset unchanged.
void CMatchScrollablePartsMinigame::CheckWin() {
    for (const std::shared_ptr<CScrollablePart>& part : GetParts())
        if (part->GetOffset() != part->GetEndOffset())
            return;
    Finish();
}

void CMatchScrollablePartsMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (!scrolledThisFrame_)
        return;
    scrolledThisFrame_ = false;
    // Only frames with a scroll add time, and a pause does not reset it. At an interval of 1 s and
    // frames of 0.25 s, every fourth scrolled frame plays the sound.
    scrollTime_ += seconds;
    if (scrollTime_ >= soundInterval_) {
        scrollTime_ = 0.0f;
        if (!scrollSound_.empty())
            PlaySound(scrollSound_);
    }
}

void CMatchScrollablePartsMinigame::Solve() {
    for (const std::shared_ptr<CScrollablePart>& part : GetParts()) {
        part->SetOffset(part->GetEndOffset());
        part->UpdateView();
    }
    Finish();
}

void CMatchScrollablePartsMinigame::Destroy() {
    parts_.clear();
    connections_.clear();
    CBaseMinigame::Destroy();
}

} // namespace Velto
