#pragma once
// CRotatingFieldsMinigame: a board of rotating fields, each to be turned to its correct
// picture. The minigame never turns a field itself: the scene's controls call the fields'
// "StartRotation" and the minigame's "CheckSolution", which finishes on a right board and
// fires "OnWrongSolution" otherwise. A skip puts every field on its correct picture.
#include "minigames/framework/base_minigame.h"

#include <memory>
#include <vector>

namespace Velto {

class CLockButton;
class CRotatingField;
class CWidget;

class CRotatingFieldsMinigame : public CBaseMinigame {
public:
    static constexpr const char* kWrongSolutionEvent = "OnWrongSolution";

    CRotatingFieldsMinigame();
    ~CRotatingFieldsMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Gathers the fields and lock buttons below; in a later life of the object (a restored
    // game) it also lifts the locks that were saved.
    void InitMinigame() override;
    void Solve() override;
    void Destroy() override;

    void CheckSolution();
    void DisableAllButtons();
    void EnableAllButtons();

    // The live entries, in the depth-first order of the subtree.
    std::vector<std::shared_ptr<CRotatingField>> GetFields() const;
    std::vector<std::shared_ptr<CLockButton>> GetLockButtons() const;
    float GetSpeedMultiplier() const { return speedMultiplier_; }
    void SetSpeedMultiplier(float multiplier) { speedMultiplier_ = multiplier; }
    bool IsLoadedFromSave() const { return loadedFromSave_; }
    void SetCheckButton(const std::shared_ptr<CWidget>& button);

private:
    void SetButtonsNoInput(bool noInput);

    std::vector<std::weak_ptr<CRotatingField>> fields_;
    std::vector<std::weak_ptr<CLockButton>> lockButtons_;
    reference_ptr<CWidget> checkButton_;
    bool loadedFromSave_ = false;
    float speedMultiplier_ = 1.0f;
};

} // namespace Velto
