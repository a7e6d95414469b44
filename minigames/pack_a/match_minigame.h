#pragma once
// The match: clickable objects below one root, of which exactly one pair, set in the editor,
// belongs together. A first click selects (the marker moves onto the object, its selection
// effect plays), a second click on the other pair element finishes, on another object plays
// the wrong-pair scenario on both objects, and on the same object deselects.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>

namespace Velto {

class CHierarchyObject2D;
class CPanel;
class CScenario;
class CWidget;
struct SEventCallInfo;

class CMatchMinigame : public CBaseMinigame {
public:
    static constexpr const char* kSelectEffectName = "__FANCY__SELECT__EFFECT__";

    CMatchMinigame();
    ~CMatchMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void BuildBoard() override;
    void Reset() override;

    void ObjectSelected(const SEventCallInfo& info);
    void SelectObject(const std::shared_ptr<CHierarchyObject>& object);
    void DelayedFinish();

    std::shared_ptr<CWidget> GetSelected() const;

private:
    void ShowSelectEffect(const std::shared_ptr<CWidget>& object);
    void PlayWrongCopy(const std::shared_ptr<CScenario>& scenario, const std::shared_ptr<CHierarchyObject>& object);
    void PlayMatchSound(const std::string& name);

    reference_ptr<CHierarchyObject> objectsRoot_;
    reference_ptr<CPanel> selectPanel_;
    reference_ptr<CPanel> selectEffectPanel_;
    reference_ptr<CScenario> properScenario_;
    reference_ptr<CScenario> wrongScenario_;
    std::string selectSound_;
    std::string properSelectSound_;
    std::string wrongSelectSound_;
    reference_ptr<CHierarchyObject2D> pairElement1_;
    reference_ptr<CHierarchyObject2D> pairElement2_;
    reference_ptr<CWidget> selected_;
};

} // namespace Velto
