/*
 * Plays game sounds by name from a table object that sits in the project's hierarchy. A table
 * enters the process-wide slot when it joins a hierarchy, and the free functions at the end reach
 * it only through that slot. Registering a name creates a hidden entry under the table's group
 * child; playing a name searches the group's objects and lets the matching entry start its sound.
 * Each entry remembers its last sound and copies it on the next play.
 */
#include "game/project/mechanics_sound.h"

#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "game/objects/game_audio.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CMechanicsSound, CHierarchyObject, "CMechanicsSound", 0);
VELTO_RTTI_CLASS(CProject_MechanicsSounds, CHierarchyObject, "CProject_MechanicsSounds", 0);

namespace {

constexpr const char* kSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
// Serves as the field's group, the field's name and the name of the child that holds the entries,
// so registration and lookups must all keep using this one constant.
const std::string kGroupName = "Mechanics Sounds";

// The slot is weak, so it never keeps a table alive; once the table is destroyed the slot reads as
// expired and another table can take it.
std::weak_ptr<CProject_MechanicsSounds>& TableSlot() {
    static std::weak_ptr<CProject_MechanicsSounds> table;
    return table;
}

} // namespace

bool CMechanicsSound::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return MarkSoundFileField(SetFieldDescription(
               SetFieldSecondText(ApplyFieldFlags(classInfo->AddField(CreateStringField(
                                                      "", "Sound File", VELTO_FIELD_OFFSET(CMechanicsSound, soundFile))),
                                                  kFieldFlagFileName),
                                  kSoundFilter),
               "")) != nullptr;
}

CMechanicsSound::~CMechanicsSound() = default;

// A failed copy leaves lastSound_ empty, so the following call starts from soundFile again.
bool CMechanicsSound::Play() {
    const std::shared_ptr<CSoundManager> manager = GetGameSoundManager();
    if (!manager)
        return false;
    // The copy shares the loaded sound of the earlier play instead of loading it again.
    if (lastSound_)
        lastSound_ = manager->PlayCopyOf(lastSound_);
    else
        lastSound_ = PlaySoundByName(*manager, soundFile);
    return lastSound_ != nullptr;
}

bool CProject_MechanicsSounds::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return SetFieldDescription(
               SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField(kGroupName, kGroupName)),
                                             kFieldFlagEditorKind1),
                             FindClassListProvider("CMechanicsSound")),
               "") != nullptr;
}

CProject_MechanicsSounds::~CProject_MechanicsSounds() = default;

bool CProject_MechanicsSounds::Play(const std::string& name) {
    // The lookup key is the group, a dot and the field name, here "Mechanics Sounds.Mechanics
    // Sounds".
    const std::shared_ptr<CClassField> field = GetClassTypeInfo()->FindField(kGroupName + "." + kGroupName);
    const std::shared_ptr<CHierarchyObjectCollection> group = CollectNamedGroup(GetSelf(), field);
    for (const auto& member : group->GetObjects()) {
        const std::shared_ptr<CMechanicsSound> entry = DynamicCast<CMechanicsSound>(member);
        // The search ends at the first match: if that entry cannot play, the answer is false even
        // when a later entry has the same name.
        if (entry && entry->GetName() == name)
            return entry->Play();
    }
    return false;
}

// Calling this again with a known name adds no second entry; it only hides the group once more.
void CProject_MechanicsSounds::RegisterSound(const std::string& name) {
    if (!FindProperty(kGroupName, kGroupName))
        return;
    std::shared_ptr<CHierarchyObject> group = FindChild(kGroupName);
    if (!group)
        group = CreateChild("CGroup", kGroupName);
    if (!group)
        return;
    group->SetHidden(true);
    if (!group->FindChild(name))
        group->CreateChild("CMechanicsSound", name);
}

void CProject_MechanicsSounds::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CHierarchyObject::SetHierarchy(hierarchy);
    // expired() holds both for a slot never filled and for one whose table is gone. A second table
    // that joins while the first lives changes nothing, and leaving a hierarchy (empty pointer)
    // does not clear the slot.
    if (hierarchy && TableSlot().expired())
        TableSlot() = DynamicCast<CProject_MechanicsSounds>(GetSelf());
}

std::shared_ptr<CProject_MechanicsSounds> GetMechanicsSounds() { return TableSlot().lock(); }

bool PlayMechanicsSound(const std::string& name) {
    // The locked pointer keeps the table alive until the call returns.
    const std::shared_ptr<CProject_MechanicsSounds> table = GetMechanicsSounds();
    return table && table->Play(name);
}

void RegisterMechanicsSound(const std::string& name) {
    if (const std::shared_ptr<CProject_MechanicsSounds> table = GetMechanicsSounds())
        table->RegisterSound(name);
}

} // namespace Velto
