/*
 * Keeps the progress of one achievement as a fraction from 0 to 1 and mirrors it to the platform
 * achievements behind one adapter and to a completion flag in the player's profile. Initialisation
 * builds the adapter from the identifiers and registers the object with its nearest container
 * ancestor; moves in the hierarchy and destruction keep that registration in step. Progress set by
 * the game only rises, while a platform sync or a reset may lower it. Visited objects and a small
 * object-to-number store are saved as fields beside the progress, and changes to them mark the
 * state as changed.
 */
#include "game/achievements/achievement.h"

#include "core/kyve_interface.h"
#include "game/achievements/achievement_container.h"
#include "game/achievements/unified_achievement.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project_peers.h"
#include "hierarchy/achievement_event.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>

namespace Velto {

// Abstract: the editors offer the kinds only.
VELTO_RTTI_CLASS(CAchievement, CHierarchyObject, "CAchievement", 4);

namespace {

// RegisterMembers registers the three fields under these names and OnNotification compares against
// them, so an edit of one of them is recognised only while both use the same constants.
constexpr const char* kPrimaryTypeName = "Primary Type";
constexpr const char* kGameCenterIdName = "GameCenter ID";
constexpr const char* kFacebookIdName = "Facebook ID";

// Null when there is no engine core, so callers test the result before using it.
std::shared_ptr<CProfileManager> ProfileManager() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetProfileManager() : nullptr;
}

// Compares GUIDs rather than pointers, so the reference need not be resolved to a live object
// here.
bool SameObject(const reference_ptr<CHierarchyObject>& reference, const CHierarchyObject& object) {
    return GuidEquals(reference.GetGuid(), object.GetGuid());
}

} // namespace

CAchievement::CAchievement() = default;
CAchievement::~CAchievement() = default;

bool CAchievement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CAchievement;
    // Stays true only if every field was added and took its flags. One failure turns the result
    // false, but the remaining fields are still registered.
    bool ok = true;
    // Returns the added field, so that a call such as SetFieldSecondText can be applied to it
    // afterwards.
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags = 0,
                         const char* description = nullptr) {
        if (description != nullptr)
            field = SetFieldDescription(field, description);
        // After the add: only then does a text field's editor flag choose its editor.
        std::shared_ptr<CClassField> added = classInfo->AddField(field);
        if (added && flags != 0)
            added = ApplyFieldFlags(added, flags);
        ok = added != nullptr && ok;
        return added;
    };
    // The drop-down marker of the editor.
    CClassTypeInfo::BeginGroup("Identifiers");
    add(CreateIntField("", kPrimaryTypeName, VELTO_FIELD_OFFSET(C, primaryType_)), kFieldFlag40);
    add(CreateStringField("", kGameCenterIdName, VELTO_FIELD_OFFSET(C, gameCenterId_)));
    add(CreateStringField("", kFacebookIdName, VELTO_FIELD_OFFSET(C, facebookId_)));
    // Texts are locale keys: the text editor of keys.
    CClassTypeInfo::BeginGroup("Description");
    add(CreateStringField("", "Title", VELTO_FIELD_OFFSET(C, title_)), kFieldFlagStringEditor14);
    add(CreateStringField("", "Description", VELTO_FIELD_OFFSET(C, description_)), kFieldFlagStringEditor14);
    add(CreateStringField("", "Completed Description", VELTO_FIELD_OFFSET(C, completedDescription_)),
        kFieldFlagStringEditor14);
    SetFieldSecondText(add(CreateStringField("", "Icon Name", VELTO_FIELD_OFFSET(C, iconName_)), kFieldFlagFileName),
                       kImageFileFilter);
    SetFieldSecondText(add(CreateStringField("", "Completed Icon Name", VELTO_FIELD_OFFSET(C, completedIconName_)),
                           kFieldFlagFileName),
                       kImageFileFilter);
    add(CreateIntField("", "Score", VELTO_FIELD_OFFSET(C, score_)));
    add(CreateBoolField("", "Hidden", VELTO_FIELD_OFFSET(C, hidden_)));
    add(CreateBoolField("", "Present On Next Enter Event", VELTO_FIELD_OFFSET(C, presentOnNextEnterEvent_)));
    CClassTypeInfo::BeginGroup("Context");
    add(CreateBoolField("", "Unique", VELTO_FIELD_OFFSET(C, unique_)), 0,
        "When checked every event source can contrubute only once to achievement progress.");
    // The run-time state travels in the player's .ach file.
    add(CreateReferenceVectorField<CHierarchyObject>("", "Visited Objects", VELTO_FIELD_OFFSET(C, visited_)),
        kFieldFlagReported);
    CClassTypeInfo::BeginGroup("Description");
    add(CreateFloatField("", "Progress", VELTO_FIELD_OFFSET(C, progress_)), kFieldFlagReported);
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "WasPosted", VELTO_FIELD_OFFSET(C, postedNetworks_)), kFieldFlagReported,
        "To which social networks was this achievement posted.");
    CClassTypeInfo::BeginGroup("General");
    add(CreateBoolField("", "No Presentation", VELTO_FIELD_OFFSET(C, noPresentation_)));
    CClassTypeInfo::BeginGroup("");
    // The store is saved as two separate fields, paired only by index: entry i of ProgressStorage
    // belongs to entry i of ObjectStorage. StoredListsAgree checks their lengths before any use.
    add(CreateReferenceVectorField<CHierarchyObject>("", "ObjectStorage", VELTO_FIELD_OFFSET(C, storedObjects_)),
        kFieldFlagReported);
    add(CreateIntVectorField("", "ProgressStorage", VELTO_FIELD_OFFSET(C, storedValues_)), kFieldFlagReported);
    return ok;
}

// The base class reacts to no event.
std::int32_t CAchievement::HandleEvent(const std::shared_ptr<CAchievementContainer>&, const AchievementEvent&) {
    return kIdle;
}

// The adapter is updated before the profile flag is written, because IsCompleted asks the adapter
// when there is one. In the other order the flag would be taken from the platform's state before
// this progress reached it.
void CAchievement::ReportProgress() {
    if (adapter_)
        adapter_->SetProgress(progress_);
    if (const std::shared_ptr<CProfileManager> manager = ProfileManager())
        manager->SetGlobalAchievementFlag(GetName(), IsCompleted());
}

// The platform's value wins even when it is lower: with 0.8 here and 0.5 there, progress becomes
// 0.5. That is why the field is assigned directly, as SetProgress would refuse to go down. The run
// state is reset even without an adapter or a difference.
void CAchievement::SyncProgressFromPlatform() {
    if (adapter_) {
        const float platform = adapter_->GetProgress();
        if (platform != progress_) {
            progress_ = platform;
            MarkStateChanged();
        }
    }
    ResetRunState();
}

void CAchievement::ResetProgress() {
    if (IgnoresReset())
        return;
    // The platform is set to zero even if the local progress already is, since the two may differ.
    // SetProgress can't be used for this because it ignores lower values.
    if (adapter_)
        adapter_->SetProgress(0.0f);
    if (progress_ != 0.0f) {
        progress_ = 0.0f;
        MarkStateChanged();
    }
    ResetRunState();
}

// With an adapter the platform decides, whatever the local progress says. Without one the exact
// comparison works because SetProgress clamps, so a value of 1 or more is stored as exactly 1.0.
bool CAchievement::IsCompleted() const {
    if (adapter_)
        return adapter_->IsCompleted();
    return progress_ == 1.0f;
}

// The networks are bits that are only ever added here: 1 posted and 3 passed gives 3, and passing
// 1 again changes nothing. Progress is reported in both cases, but the state is marked as changed
// only for a new bit.
void CAchievement::MarkPosted(std::int32_t networks) {
    const std::int32_t posted = postedNetworks_ | networks;
    if (posted != postedNetworks_) {
        postedNetworks_ = posted;
        MarkStateChanged();
    }
    ReportProgress();
}

// With lists of different length the pairs can't be trusted, so both are emptied. For 3 objects
// and 2 values the call returns false and the lookup or store that asked fails; the next call
// finds two empty lists, which agree, and starts afresh.
bool CAchievement::StoredListsAgree() {
    if (storedObjects_.size() == storedValues_.size())
        return true;
    storedObjects_.clear();
    storedValues_.clear();
    MarkStateChanged();
    return false;
}

// Returns false for a null object or one that has no entry, and then leaves outValue as it was, so
// a caller can preset a default.
bool CAchievement::GetStoredValue(const std::shared_ptr<CHierarchyObject>& object, std::int32_t& outValue) {
    if (!StoredListsAgree() || !object)
        return false;
    for (std::size_t i = 0; i < storedObjects_.size(); ++i) {
        if (SameObject(storedObjects_[i], *object)) {
            outValue = storedValues_[i];
            return true;
        }
    }
    return false;
}

// Keeps one entry per object: a known object has its value replaced in place, and a new one is
// appended to both lists so that their indices stay paired. Storing an equal value succeeds
// without marking a change.
bool CAchievement::SetStoredValue(const std::shared_ptr<CHierarchyObject>& object, std::int32_t value) {
    if (!StoredListsAgree() || !object)
        return false;
    for (std::size_t i = 0; i < storedObjects_.size(); ++i) {
        if (SameObject(storedObjects_[i], *object)) {
            if (storedValues_[i] != value) {
                storedValues_[i] = value;
                MarkStateChanged();
            }
            return true;
        }
    }
    storedObjects_.emplace_back(object);
    storedValues_.push_back(value);
    MarkStateChanged();
    return true;
}

// Called from OnCreated for a new object or from OnLoaded for a loaded one. The flag set here
// makes later parent changes update the container registration.
void CAchievement::Initialize() {
    initialised_ = true;
    RebuildPlatformAdapter();
    RegisterWithContainer();
}

// Progress only moves up. At 0.5, a call with 0.3 or 0.5 does nothing, and 1.7 is clamped to 1.0,
// stored and reported. NaN is dropped first, as it has no place in the range.
void CAchievement::SetProgress(float fraction) {
    if (std::isnan(fraction))
        return;
    const float clamped = std::clamp(fraction, 0.0f, 1.0f);
    if (!(clamped > progress_))
        return;
    progress_ = clamped;
    MarkStateChanged();
    ReportProgress();
}

// Walks up from the parent, so the nearest enclosing container is the one used when containers are
// nested.
std::shared_ptr<CAchievementContainer> CAchievement::FindContainer() const {
    for (std::shared_ptr<CHierarchyObject> node = GetParent(); node; node = node->GetParent())
        if (std::shared_ptr<CAchievementContainer> container = DynamicCast<CAchievementContainer>(node))
            return container;
    return nullptr;
}

void CAchievement::RegisterWithContainer() {
    if (const std::shared_ptr<CAchievementContainer> container = FindContainer())
        container->Register(DynamicCast<CAchievement>(GetSelf()));
}

void CAchievement::UnregisterFromContainer() {
    if (const std::shared_ptr<CAchievementContainer> container = FindContainer())
        container->Unregister(this);
}

// The visited list matters only for a unique achievement. Without that option, or with no source
// object, every event may contribute.
bool CAchievement::CanContribute(const std::shared_ptr<CHierarchyObject>& object) const {
    if (!unique_ || !object)
        return true;
    return std::none_of(visited_.begin(), visited_.end(),
                        [&](const reference_ptr<CHierarchyObject>& visited) { return SameObject(visited, *object); });
}

// Appends without looking for an earlier entry; CanContribute is the check for that. Nothing is
// recorded when the achievement isn't unique, so the saved list doesn't grow.
void CAchievement::MarkVisited(const std::shared_ptr<CHierarchyObject>& object) {
    if (!unique_)
        return;
    visited_.emplace_back(object);
    MarkStateChanged();
}

// An achievement that is already complete returns early, so the collected event isn't posted for
// it again.
void CAchievement::CompleteForDebug() {
    if (IsCompleted())
        return;
    SetProgress(1.0f);
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    PostAchievementEvent(self, kAchievementCategory, kCollectedType, self, -1.0f);
}

// The flag is looked up by object name, the same key ReportProgress writes it under, so renaming
// the object loses the link to an earlier completion.
void CAchievement::RestoreCompletionFromProfile() {
    const std::shared_ptr<CProfileManager> manager = ProfileManager();
    if (manager && manager->GetGlobalAchievementFlag(GetName()))
        SetProgress(1.0f);
}

// The platform achievements.

std::string CAchievement::IdentifierForKind(std::int32_t kind) const {
    // Each named service gets its own identifier; the host's own takes the primary one.
    if (kind == kPlatformGameCenter)
        return gameCenterId_;
    if (kind == kPlatformFacebook)
        return facebookId_;
    // Reached for the host's own service, which has no identifier field. With Facebook as primary
    // type it gets the Facebook ID; with a primary type that is neither named service it gets the
    // GameCenter ID, or the Facebook ID if that one is empty.
    if (primaryType_ == kPlatformGameCenter)
        return gameCenterId_;
    if (primaryType_ == kPlatformFacebook)
        return facebookId_;
    return !gameCenterId_.empty() ? gameCenterId_ : facebookId_;
}

// The old adapter must go before new platform achievements are created. The primary kind is added
// first and skipped in the loop, so it leads the list and isn't added twice: with Facebook as
// primary the order is Facebook, GameCenter, own.
void CAchievement::RebuildPlatformAdapter() {
    unifiedId_.clear();
    // Its destructor hands every platform achievement back.
    adapter_.reset();
    std::vector<std::shared_ptr<IAchievement>> list;
    AddPlatformAchievement(primaryType_, list);
    for (const std::int32_t kind : {kPlatformGameCenter, kPlatformFacebook, kPlatformOwn})
        if (kind != primaryType_)
            AddPlatformAchievement(kind, list);
    adapter_ = MakeUnifiedAchievement(std::move(list));
}

bool CAchievement::AddPlatformAchievement(std::int32_t kind, std::vector<std::shared_ptr<IAchievement>>& list) {
    const std::string identifier = IdentifierForKind(kind);
    if (identifier.empty())
        return false;
    // The first identifier that isn't empty is kept, which is the primary kind's if it has one.
    // This happens before the service is looked up, so the identifier is set even where no
    // platform achievement can be made.
    if (unifiedId_.empty())
        unifiedId_ = identifier;
    const std::shared_ptr<IAchievementService> service = GetPlatformAchievementService(kind);
    if (!service)
        return false;
    std::shared_ptr<IAchievement> made = service->CreateAchievement(identifier);
    if (!made)
        return false;
    list.push_back(std::move(made));
    return true;
}

std::shared_ptr<IAchievementService> CAchievement::GetPlatformAchievementService(std::int32_t kind) const {
    const std::shared_ptr<IFeaturePackPeer> pack = GetFeaturePackPeer();
    if (!pack)
        return nullptr;
    return pack->GetAchievementServiceOf(pack->GetServiceOfKind(kind));
}

// Engine operations.

void CAchievement::OnAncestorChanged(const std::shared_ptr<CHierarchyObject>& movedObject, std::int32_t depth) {
    // Before Initialize there is no registration to move, so only the base class is told.
    if (!initialised_) {
        CHierarchyObject::OnAncestorChanged(movedObject, depth);
        return;
    }
    UnregisterFromContainer();
    CHierarchyObject::OnAncestorChanged(movedObject, depth);
    RegisterWithContainer();
}

void CAchievement::Destroy() {
    // The container is found through the parents, so this comes before the base class takes the
    // object down.
    UnregisterFromContainer();
    unifiedId_.clear();
    adapter_.reset();
    CHierarchyObject::Destroy();
}

void CAchievement::OnCreated(bool createdWhileLoading) {
    CHierarchyObject::OnCreated(createdWhileLoading);
    // An object being loaded waits for OnLoaded, since the adapter is built from identifier
    // fields.
    if (!createdWhileLoading)
        Initialize();
}

void CAchievement::OnLoaded() {
    CHierarchyObject::OnLoaded();
    Initialize();
}

void CAchievement::SetParent(const std::shared_ptr<CHierarchyObject>& parent) {
    if (!initialised_) {
        CHierarchyObject::SetParent(parent);
        return;
    }
    // The old container can be found only while the old parent is still set, and the new one only
    // after the base call. Swapping these steps would leave the achievement registered in the
    // container it left.
    UnregisterFromContainer();
    CHierarchyObject::SetParent(parent);
    RegisterWithContainer();
}

void CAchievement::OnNotification(const std::shared_ptr<CClassField>& field) {
    if (field) {
        const std::string& name = field->GetName();
        // Each of these fields can change which identifiers and services the adapter is built
        // from, so an edit rebuilds it at once.
        if (name == kPrimaryTypeName || name == kGameCenterIdName || name == kFacebookIdName)
            RebuildPlatformAdapter();
    }
    CHierarchyObject::OnNotification(field);
}

} // namespace Velto
