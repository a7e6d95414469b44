#pragma once
// CProfileDialog: the list of player profiles. A first click on a name selects it, a second
// makes it the active profile and closes the dialog; New opens the new-profile dialog, Delete
// asks first. Its first showing (or the start-up check action) sets damaged profiles aside,
// reports them, and opens the new-profile dialog when no profile exists. One profile dialog
// at a time is the registered one, through which the other profile dialogs reach it.
#include "game/dialogs/dialog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CLabel;
class CHierarchyObject2D;
class ISoundInstance;

class CProfileDialog : public CDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    static constexpr const char* kDefaultCharset = "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM1234567890";

    // Refused when the shown list is full or the manager refuses the name; the new profile
    // becomes active.
    bool AddProfile(const std::string& name);
    // The selected profile and its saves; with none left the dialog closes and the
    // new-profile dialog opens over the caller's hierarchy.
    bool DeleteSelectedProfile(const std::shared_ptr<CHierarchy>& caller);
    // The name returned last when nothing is selected.
    std::string GetSelectedProfileName();
    // True when it opened another dialog in place of this one.
    bool RunFirstShowCheck(const std::shared_ptr<CHierarchy>& caller);
    // Nothing changes while more profiles exist than rows, but the count shown is the real one.
    void RefreshProfileLabels();
    void ShowNewProfileDialog(const std::shared_ptr<CHierarchy>& caller);

    // The smaller of the manager's maximum and the number of rows, unset rows counted.
    int GetLabelCapacity() const;
    void SetSelection(int index);
    void ActivateProfileAt(int index);
    void SelectOrActivate(int index);
    int FindLabelIndex(const std::shared_ptr<CRttiClass>& sender) const;
    bool CheckCorruptedProfiles(const std::shared_ptr<CHierarchy>& caller);
    int GetSelectedIndex() const { return selectedIndex_; }
    int GetShownProfileCount() const { return shownProfileCount_; }
    bool IsFirstShowDone() const { return firstShowDone_; }

    void Show(const std::shared_ptr<CHierarchy>& over, float fadeSeconds) override;
    using CDialog::Show;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Destroy() override;
    void OnLoaded() override;
    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;

    reference_ptr<CLabel> activeProfileLabel;
    std::vector<reference_ptr<CLabel>> profileLabels;
    reference_ptr<CWidget> newProfileButton;
    reference_ptr<CWidget> deleteProfileButton;
    reference_ptr<CWidget> selectProfileButton;
    reference_ptr<CPanel> selectedPanel;
    reference_ptr<CHierarchyObject2D> overEffect;
    std::string profileOverSound;
    std::string profileClickSound;
    std::string validCharset = kDefaultCharset;

private:
    void OnProfileLabelClick(const SEventCallInfo& info);
    void OnProfileLabelClickAt(const SEventCallInfo& info, vec2) { OnProfileLabelClick(info); }
    void OnProfileLabelEnter(const SEventCallInfo& info);
    void OnProfileLabelLeave(const SEventCallInfo& info);
    void OnNewProfileClick();
    void OnNewProfileClickAt(vec2) { OnNewProfileClick(); }
    void OnDeleteProfileClick();
    void OnDeleteProfileClickAt(vec2) { OnDeleteProfileClick(); }
    void OnSelectProfileClick();
    void OnSelectProfileClickAt(vec2) { OnSelectProfileClick(); }
    void OnCorruptedProfilesHide(const SEventCallInfo& info);
    void OnNewProfileDialogHide(const SEventCallInfo& info);
    void ShowByClass(const char* className, const std::shared_ptr<CHierarchy>& caller);
    std::shared_ptr<CLabel> LabelAt(int index) const;
    bool IsEmptyRow(int index) const;
    std::shared_ptr<CHierarchy> OwnHierarchy() const;
    // The fonts that must hold the name characters, in collection order.
    std::vector<std::string> NameFonts() const;

    std::shared_ptr<ISoundInstance> overSoundInstance_;
    std::vector<std::shared_ptr<CHierarchyObject>> labelOverEffects_;
    int selectedIndex_ = -1;
    int shownProfileCount_ = 0;
    bool corruptedInfoShown_ = false;
    bool firstShowDone_ = false;
};

// The registered profile dialog; empty when none is or it has gone.
std::shared_ptr<CProfileDialog> GetProfileDialog();
// The key's text in the current language; a text that is no key comes back unchanged.
std::string ProfileDialogText(const std::string& key);
// True when the profile manager exists and has an active profile.
bool HasActiveProfile();

} // namespace Velto
