/*
 * Keeps a list of label rows in step with the profile manager and turns clicks on them into
 * selecting, activating, creating or deleting profiles. RefreshProfileLabels is the centre: it
 * reads the manager, fills the rows, stores the real profile count and moves the selection, and
 * the other operations call it after changing the manager. Selecting only moves a marker, while
 * activating changes the manager's active profile. The first showing goes through a check that may
 * open another dialog instead, and the hide triggers of those dialogs bring control back here.
 */
#include "game/dialogs/profile_dialog.h"

#include "core/kyve_interface.h"
#include "game/dialogs/create_new_profile_dialog.h"
#include "game/dialogs/info_corrupted_profiles_dialog.h"
#include "game/objects/game_services.h"
#include "game/profiles/profile_manager.h"
#include "hierarchy/hierarchy.h"
#include "io/locale_system.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "audio/sound/sound_tree.h"
#include "widgets/label.h"

#include <algorithm>
#include <cstdio>

namespace Velto {

VELTO_RTTI_CLASS(CProfileDialog, CDialog, "CProfileDialog", 0);

namespace {

// One constant names the field in RegisterMembers, is compared in CollectPropertyValues and is
// paired with the fonts in CollectPropertyPairs. The three must agree, or the fonts are no longer
// collected for the field.
constexpr const char* kCharsetProperty = "Valid charset for profile name";

// Weak, so registration does not keep a dialog alive; lock() gives null once it has gone.
// SetHierarchy fills it, and a later dialog replaces an earlier one.
std::weak_ptr<CProfileDialog>& RegisteredProfileDialog() {
    static std::weak_ptr<CProfileDialog> registered;
    return registered;
}

void StopOverSound(const std::shared_ptr<ISoundInstance>& sound) {
    // The cast gives null both for no sound and for an instance that is not a container content,
    // and in either case nothing is stopped.
    if (auto* content = dynamic_cast<CContainerContent*>(sound.get()))
        content->Stop();
}

std::shared_ptr<CHierarchy> OwningHierarchyOf(const CHierarchyObject& object) {
    CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr ? hierarchy->GetSelfPointer() : nullptr;
}

} // namespace

std::shared_ptr<CProfileDialog> GetProfileDialog() { return RegisteredProfileDialog().lock(); }

std::string ProfileDialogText(const std::string& key) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    // Starting from the key means that without an engine core or a locale system the caller still
    // gets its own text back.
    std::string text = key;
    if (locale && !key.empty())
        locale->GetText(key.c_str(), text);
    return text;
}

bool HasActiveProfile() {
    const std::shared_ptr<CProfileManager> manager = GetProfileManager();
    return manager && manager->GetActiveProfile();
}

bool CProfileDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CProfileDialog;
    classInfo->AddField(
        CreateReferenceField<CLabel>("", "Label with active profile name", VELTO_FIELD_OFFSET(C, activeProfileLabel)));
    classInfo->AddField(CreateReferenceVectorField<CLabel>("", "Profile Labels", VELTO_FIELD_OFFSET(C, profileLabels)));
    classInfo->AddField(CreateReferenceField<CWidget>("", "New Profile Button", VELTO_FIELD_OFFSET(C, newProfileButton)));
    classInfo->AddField(
        CreateReferenceField<CWidget>("", "Delete Profile Button", VELTO_FIELD_OFFSET(C, deleteProfileButton)));
    classInfo->AddField(
        CreateReferenceField<CWidget>("", "Select Profile Button", VELTO_FIELD_OFFSET(C, selectProfileButton)));
    classInfo->AddField(CreateReferenceField<CPanel>("", "Selected Panel", VELTO_FIELD_OFFSET(C, selectedPanel)));
    classInfo->AddField(CreateReferenceField<CHierarchyObject2D>("", "Over Effect", VELTO_FIELD_OFFSET(C, overEffect)));
    classInfo->AddField(MarkSoundNameField(CreateStringField("", "Profile Over Sound", VELTO_FIELD_OFFSET(C, profileOverSound))));
    classInfo->AddField(MarkSoundNameField(CreateStringField("", "Profile Click Sound", VELTO_FIELD_OFFSET(C, profileClickSound))));
    classInfo->AddField(CreateStringField("", kCharsetProperty, VELTO_FIELD_OFFSET(C, validCharset)));
    // Each click handler is registered twice under one name, with and without a vec2 argument, and
    // both forms end in the same code. The names must match the strings given to
    // ConnectTriggerOnce and ConnectWidget below, since those connections are made by name.
    classInfo->AddFunction(MakeFunctionDef("OnProfileLabelClick", &C::OnProfileLabelClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnProfileLabelClick", &C::OnProfileLabelClick));
    classInfo->AddFunction(MakeFunctionDef("OnProfileLabelEnter", &C::OnProfileLabelEnter));
    classInfo->AddFunction(MakeFunctionDef("OnProfileLabelLeave", &C::OnProfileLabelLeave));
    classInfo->AddFunction(MakeFunctionDef("OnNewProfileClick", &C::OnNewProfileClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnNewProfileClick", &C::OnNewProfileClick));
    classInfo->AddFunction(MakeFunctionDef("OnDeleteProfileClick", &C::OnDeleteProfileClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnDeleteProfileClick", &C::OnDeleteProfileClick));
    classInfo->AddFunction(MakeFunctionDef("OnSelectProfileClick", &C::OnSelectProfileClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnSelectProfileClick", &C::OnSelectProfileClick));
    classInfo->AddFunction(MakeFunctionDef("OnCorruptedProfilesHide", &C::OnCorruptedProfilesHide));
    classInfo->AddFunction(MakeFunctionDef("OnNewProfileDialogHide", &C::OnNewProfileDialogHide));
    return true;
}

std::shared_ptr<CLabel> CProfileDialog::LabelAt(int index) const {
    // Out of range gives null, as does a row whose reference is unset, so callers can pass the
    // selection -1 without testing it first.
    if (index < 0 || index >= static_cast<int>(profileLabels.size()))
        return nullptr;
    return DynamicCast<CLabel>(profileLabels[static_cast<std::size_t>(index)].Lock());
}

// RefreshProfileLabels writes an empty text into rows that have no profile, so the text itself
// tells whether a row can be used. A missing label counts as empty too.
bool CProfileDialog::IsEmptyRow(int index) const {
    const std::shared_ptr<CLabel> label = LabelAt(index);
    return !label || label->GetText().empty();
}

std::shared_ptr<CHierarchy> CProfileDialog::OwnHierarchy() const { return OwningHierarchyOf(*this); }

int CProfileDialog::GetLabelCapacity() const {
    const std::shared_ptr<CProfileManager> manager = GetProfileManager();
    const int labels = static_cast<int>(profileLabels.size());
    // With a maximum of 10 and 6 rows the capacity is 6; with a maximum of 4 it is 4, and the last
    // two rows stay blank.
    return manager ? std::min(manager->GetMaxProfilesCount(), labels) : labels;
}

// Example with 6 rows and 8 profiles: rows 0 to 5 get names, the stored count is 8, and an active
// index of 7 leaves nothing selected. With 3 profiles, rows 3 to 5 are blanked, and the active row
// is selected and activated before the manager saves. Without a manager the rows and the count
// keep their old values.
void CProfileDialog::RefreshProfileLabels() {
    const std::shared_ptr<CProfileManager> manager = GetProfileManager();
    if (!manager)
        return;
    const int count = manager->GetProfileCount();
    const int capacity = GetLabelCapacity();
    // More profiles than rows: the first ones show, and the count stays the real one so that
    // nothing offers a further profile or takes the list for empty.
    const int shown = std::min(count, capacity);
    shownProfileCount_ = count;
    for (int i = 0; i < static_cast<int>(profileLabels.size()); ++i)
        if (const std::shared_ptr<CLabel> label = LabelAt(i)) {
            const std::shared_ptr<CProfile> profile = i < shown ? manager->GetProfile(i) : nullptr;
            // Names are the players' own: never looked up as locale keys.
            label->SetPlainText(profile ? profile->GetName() : std::string());
        }
    const int active = manager->GetActiveProfileIndex();
    if (count > capacity) {
        // Activating a clamped row would change the active profile.
        SetSelection(active < capacity ? active : -1);
        return;
    }
    SetSelection(active);
    ActivateProfileAt(active);
    // The manager writes nothing while an unreadable profile waits for the first-showing check.
    manager->SaveProfiles();
}

void CProfileDialog::SetSelection(int index) {
    // Clamped to -1 (nothing selected) up to the last usable row: with capacity 6 an index of 9
    // becomes 5, and with capacity 0 every index becomes -1. The limit is the capacity and not the
    // profile count, so callers rule out empty rows beforehand. The index is stored before the
    // panel is looked up, so selection works without a marker panel.
    selectedIndex_ = std::max(std::min(index, GetLabelCapacity() - 1), -1);
    const std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(selectedPanel.Lock());
    if (!panel)
        return;
    const std::shared_ptr<CLabel> label = LabelAt(selectedIndex_);
    if (selectedIndex_ >= 0 && label) {
        // Absolute coordinates let the marker meet the label even when the two have different
        // parents.
        panel->SetPositionAbsolute(label->GetPositionAbsolute());
        panel->ShowNow();
    } else {
        panel->Hide();
    }
}

// Leaves selectedIndex_ alone; callers that want the marker to follow call SetSelection as well.
void CProfileDialog::ActivateProfileAt(int index) {
    index = std::max(std::min(index, GetLabelCapacity() - 1), -1);
    if (const std::shared_ptr<CLabel> active = DynamicCast<CLabel>(activeProfileLabel.Lock())) {
        const std::shared_ptr<CLabel> label = LabelAt(index);
        // The name is copied from the row, not from the profile, so the rows must be filled before
        // this runs. Index -1 clears the label.
        active->SetPlainText(index >= 0 && label ? label->GetText() : std::string());
    }
    if (const std::shared_ptr<CProfileManager> manager = GetProfileManager())
        manager->SetActiveProfile(manager->GetProfile(index));
}

// With row 0 selected, a click on row 2 only moves the marker, and another click on row 2
// activates it and closes the dialog. RefreshProfileLabels selects the active profile's row, so
// straight after a refresh one click on that row is enough.
void CProfileDialog::SelectOrActivate(int index) {
    if (index == selectedIndex_) {
        ActivateProfileAt(index);
        Hide(false, kFadeSeconds);
    } else {
        SetSelection(index);
    }
}

int CProfileDialog::FindLabelIndex(const std::shared_ptr<CRttiClass>& sender) const {
    if (!sender || !dynamic_cast<const CLabel*>(sender.get()))
        return -1;
    // Matches by object identity, not by text, so two rows showing the same name stay distinct.
    for (std::size_t i = 0; i < profileLabels.size(); ++i)
        if (profileLabels[i].Lock().get() == sender.get())
            return static_cast<int>(i);
    return -1;
}

void CProfileDialog::OnLoaded() {
    CDialog::OnLoaded();
    if (IsInspectionHierarchy())
        return;
    RefreshProfileLabels();
    const std::shared_ptr<CRttiClass> self = LockSelf();
    // The effects run parallel to profileLabels, and the handlers index both with the same number.
    // Clearing first keeps them aligned if loading happens again.
    labelOverEffects_.clear();
    const std::shared_ptr<CHierarchyObject> effectTemplate = overEffect.Lock();
    IParticleEffectService* effects = GetParticleEffectService();
    for (int i = 0; i < static_cast<int>(profileLabels.size()); ++i) {
        std::shared_ptr<CHierarchyObject> clone;
        if (const std::shared_ptr<CLabel> label = LabelAt(i)) {
            label->ConnectTriggerOnce("OnClick", self, "OnProfileLabelClick", false);
            label->ConnectTriggerOnce("OnMouseEnter", self, "OnProfileLabelEnter", false);
            label->ConnectTriggerOnce("OnMouseLeave", self, "OnProfileLabelLeave", false);
            if (effectTemplate && effects) {
                clone = effects->CloneEffect(effectTemplate, label);
                if (auto* placed = dynamic_cast<CHierarchyObject2D*>(clone.get()))
                    placed->SetPosition(vec2{0.0f, 0.0f});
            }
        }
        // Pushed even when null: with row 1 unset, row 2's effect must still land at index 2.
        labelOverEffects_.push_back(clone);
    }
    ConnectWidget(DynamicCast<CWidget>(newProfileButton.Lock()), "OnNewProfileClick");
    ConnectWidget(DynamicCast<CWidget>(deleteProfileButton.Lock()), "OnDeleteProfileClick");
    ConnectWidget(DynamicCast<CWidget>(selectProfileButton.Lock()), "OnSelectProfileClick");
}

void CProfileDialog::OnProfileLabelEnter(const SEventCallInfo& info) {
    const int i = FindLabelIndex(info.sender);
    if (i < 0 || IsEmptyRow(i))
        return;
    // The effect list is shorter than the rows until OnLoaded has filled it, and stays empty in an
    // inspection hierarchy, hence the bounds test.
    if (i < static_cast<int>(labelOverEffects_.size()) && labelOverEffects_[static_cast<std::size_t>(i)])
        if (IParticleEffectService* effects = GetParticleEffectService())
            effects->RestartEmitters(labelOverEffects_[static_cast<std::size_t>(i)]);
    // The sound of the row left last must not play on under the new one.
    StopOverSound(overSoundInstance_);
    overSoundInstance_ = PlaySound(profileOverSound);
}

void CProfileDialog::OnProfileLabelLeave(const SEventCallInfo& info) {
    // Done before the row is looked up, so the sound ends even when the sender is no known row or
    // its row is now empty.
    StopOverSound(overSoundInstance_);
    overSoundInstance_.reset();
    const int i = FindLabelIndex(info.sender);
    if (i >= 0 && !IsEmptyRow(i) && i < static_cast<int>(labelOverEffects_.size()) &&
        labelOverEffects_[static_cast<std::size_t>(i)])
        if (IParticleEffectService* effects = GetParticleEffectService())
            effects->StopEmitters(labelOverEffects_[static_cast<std::size_t>(i)]);
}

void CProfileDialog::OnProfileLabelClick(const SEventCallInfo& info) {
    const int i = FindLabelIndex(info.sender);
    // Keeps the selection off rows without a profile, which SetSelection alone would accept.
    if (i < 0 || IsEmptyRow(i))
        return;
    SelectOrActivate(i);
    PlaySound(profileClickSound);
}

void CProfileDialog::OnNewProfileClick() {
    PlayClickSound();
    // The count is the real one, so 8 profiles on 6 rows lead to the list-full message, just as 6
    // on 6 do.
    if (shownProfileCount_ < GetLabelCapacity()) {
        Hide(false, kFadeSeconds);
        ShowNewProfileDialog(OwnHierarchy());
    } else {
        ShowByClass("CInfoListFullDialog", OwnHierarchy());
    }
}

void CProfileDialog::OnDeleteProfileClick() {
    PlayClickSound();
    // Nothing is deleted here. The question dialog calls DeleteSelectedProfile when accepted, and
    // that acts on the row selected at that moment.
    ShowByClass(selectedIndex_ == -1 ? "CInfoNoProfileSelectedDialog" : "CQuestionDeleteProfileDialog",
                OwnHierarchy());
}

void CProfileDialog::OnSelectProfileClick() {
    PlayClickSound();
    if (selectedIndex_ == -1) {
        ShowByClass("CInfoNoProfileSelectedDialog", OwnHierarchy());
        return;
    }
    Hide(false, kFadeSeconds);
    ActivateProfileAt(selectedIndex_);
}

bool CProfileDialog::AddProfile(const std::string& name) {
    const std::shared_ptr<CProfileManager> manager = GetProfileManager();
    if (shownProfileCount_ >= GetLabelCapacity() || !manager)
        return false;
    const std::shared_ptr<CProfile> profile = manager->CreateProfile(name);
    if (!profile)
        return false;
    // Must come before the refresh, which reads the active index from the manager to place the
    // selection and then saves.
    manager->SetActiveProfile(profile);
    RefreshProfileLabels();
    return true;
}

bool CProfileDialog::DeleteSelectedProfile(const std::shared_ptr<CHierarchy>& caller) {
    const std::shared_ptr<CProfileManager> manager = GetProfileManager();
    const std::shared_ptr<CProfile> profile = manager && selectedIndex_ >= 0 ? manager->GetProfile(selectedIndex_) : nullptr;
    if (!profile)
        return false;
    const bool deleted = manager->DeleteProfile(profile);
    // Runs whether or not the deletion succeeded, so the rows, the count tested next and the
    // selection all follow what the manager now holds.
    RefreshProfileLabels();
    if (shownProfileCount_ == 0) {
        Hide(false, kFadeSeconds);
        ShowNewProfileDialog(caller);
    }
    return deleted;
}

std::string CProfileDialog::GetSelectedProfileName() {
    // Static, so it outlives the call and the dialog. It is empty until a first name has been
    // found.
    static std::string last;
    const std::shared_ptr<CProfileManager> manager = GetProfileManager();
    if (const std::shared_ptr<CProfile> profile = manager ? manager->GetProfile(selectedIndex_) : nullptr)
        last = profile->GetName();
    return last;
}

void CProfileDialog::Show(const std::shared_ptr<CHierarchy>& over, float fadeSeconds) {
    RefreshProfileLabels();
    // When the check opened another dialog, this one is not shown at all. A check already run from
    // elsewhere is not repeated.
    if (!firstShowDone_ && RunFirstShowCheck(over))
        return;
    CDialog::Show(over, fadeSeconds);
}

bool CProfileDialog::RunFirstShowCheck(const std::shared_ptr<CHierarchy>& caller) {
    // Comes first because it takes damaged profiles out of the list, and the count tested below
    // must be without them. If the only profile was damaged and no report dialog exists, the count
    // is 0 and the new-profile dialog opens.
    CheckCorruptedProfiles(caller);
    firstShowDone_ = true;
    RefreshProfileLabels();
    if (corruptedInfoShown_ || shownProfileCount_ != 0) {
        if (const std::shared_ptr<CProfileManager> manager = GetProfileManager())
            manager->RequestDefaultCredentials();
        return corruptedInfoShown_;
    }
    ShowNewProfileDialog(caller);
    return true;
}

bool CProfileDialog::CheckCorruptedProfiles(const std::shared_ptr<CHierarchy>& caller) {
    const std::shared_ptr<CInfoCorruptedProfilesDialog> report =
        DynamicCast<CInfoCorruptedProfilesDialog>(FindDialogByClass("CInfoCorruptedProfilesDialog"));
    const std::shared_ptr<CProfileManager> manager = GetProfileManager();
    // Gathered first and set aside after the loop: removing a profile while walking the list would
    // shift the later ones, skipping some and spoiling the reported numbers.
    std::vector<std::shared_ptr<CProfile>> corrupted;
    if (manager)
        for (int i = 0; i < manager->GetProfileCount(); ++i) {
            const std::shared_ptr<CProfile> profile = manager->GetProfile(i);
            if (!profile || !profile->IsCorrupted())
                continue;
            corrupted.push_back(profile);
            if (report) {
                char number[16];
                // Numbered from 1 as a player counts, so index 2 is reported as " 3" after the
                // localized text.
                std::snprintf(number, sizeof number, " %d", i + 1);
                report->AddCorruptedProfileName(ProfileDialogText(CInfoCorruptedProfilesDialog::kCorruptedProfileNameKey) + number);
            }
        }
    // Out of the list, but the files stay beside for whoever can mend them.
    for (const std::shared_ptr<CProfile>& profile : corrupted)
        manager->SetAsideProfile(profile);
    // Without a report dialog the damaged profiles have still been set aside, but the result is
    // false and the caller carries on.
    if (report && !corrupted.empty()) {
        report->Show(caller, kFadeSeconds);
        report->ConnectTriggerOnce("OnHide", LockSelf(), "OnCorruptedProfilesHide", false);
        corruptedInfoShown_ = true;
        return true;
    }
    corruptedInfoShown_ = false;
    return false;
}

void CProfileDialog::OnCorruptedProfilesHide(const SEventCallInfo& info) {
    // The fallback; a sender that is a hierarchy object replaces it, so a following dialog opens
    // over the report's own hierarchy.
    std::shared_ptr<CHierarchy> over = OwnHierarchy();
    if (info.sender) {
        info.sender->DisconnectTrigger("OnHide", LockSelf(), "OnCorruptedProfilesHide");
        if (const auto* sender = dynamic_cast<const CHierarchyObject*>(info.sender.get()))
            over = OwningHierarchyOf(*sender);
    }
    corruptedInfoShown_ = false;
    RefreshProfileLabels();
    if (shownProfileCount_ == 0)
        ShowNewProfileDialog(over);
    else if (const std::shared_ptr<CProfileManager> manager = GetProfileManager())
        manager->RequestDefaultCredentials();
}

void CProfileDialog::ShowNewProfileDialog(const std::shared_ptr<CHierarchy>& caller) {
    const std::shared_ptr<CDialog> dialog = FindDialogByClass("CCreateNewProfileDialog");
    if (!dialog)
        return;
    // Once: each creation must reach the log-in hook once.
    dialog->ConnectTriggerOnce("OnHide", LockSelf(), "OnNewProfileDialogHide", false);
    dialog->Show(caller, kFadeSeconds);
}

void CProfileDialog::OnNewProfileDialogHide(const SEventCallInfo& info) {
    if (!info.sender)
        return;
    // Paired with the connection in ShowNewProfileDialog, which makes it anew for each opening.
    info.sender->DisconnectTrigger("OnHide", LockSelf(), "OnNewProfileDialogHide");
    const auto* created = dynamic_cast<const CCreateNewProfileDialog*>(info.sender.get());
    // The count is 1 only when the profile just made is the sole one, so a second profile brings
    // no further request, nor does closing the dialog without creating one.
    if (created && created->IsProfileCreated() && shownProfileCount_ == 1)
        if (const std::shared_ptr<CProfileManager> manager = GetProfileManager())
            manager->RequestDefaultCredentials();
}

void CProfileDialog::ShowByClass(const char* className, const std::shared_ptr<CHierarchy>& caller) {
    if (const std::shared_ptr<CDialog> dialog = FindDialogByClass(className))
        dialog->Show(caller, kFadeSeconds);
}

void CProfileDialog::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CDialog::SetHierarchy(hierarchy);
    RegisteredProfileDialog() = DynamicCast<CProfileDialog>(LockSelf());
}

void CProfileDialog::Destroy() {
    // Cleared before the base tears the object down, so GetProfileDialog no longer hands out this
    // dialog.
    RegisteredProfileDialog().reset();
    CDialog::Destroy();
}

// Repeats are kept: three rows sharing a font give its name three times.
std::vector<std::string> CProfileDialog::NameFonts() const {
    std::vector<std::string> fonts;
    for (int i = 0; i < static_cast<int>(profileLabels.size()); ++i)
        if (const std::shared_ptr<CLabel> label = LabelAt(i))
            fonts.push_back(label->GetFontName());
    if (const std::shared_ptr<CLabel> active = DynamicCast<CLabel>(activeProfileLabel.Lock()))
        fonts.push_back(active->GetFontName());
    if (const auto create = DynamicCast<CCreateNewProfileDialog>(FindDialogByClass("CCreateNewProfileDialog")))
        fonts.push_back(create->GetEditBoxFontName());
    return fonts;
}

bool CProfileDialog::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                           std::vector<std::string>& list, const std::string& characters) {
    // Other properties belong to the base class. For this one each font is added, and index and
    // characters play no part.
    if (propertyName != kCharsetProperty)
        return CDialog::CollectPropertyValues(propertyName, index, list, characters);
    for (const std::string& font : NameFonts())
        list.push_back(font);
    return true;
}

void CProfileDialog::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CDialog::CollectPropertyPairs(list);
    // The font comes first in the pair and the property name second.
    for (const std::string& font : NameFonts())
        list.emplace_back(font, kCharsetProperty);
}

} // namespace Velto
