#pragma once
// The inventory's visual strategy: the found item's flight to the list and its particles, the
// scenarios played on clones, the item-name labels (grouped by name, counted, coloured and
// crossed out) with their column layout, the sonar hint and the frog games' elements.
// CHOStdEffects lists names; CHOFrogEffects lists frog elements.
#include "core/math_types.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CFrogElement;
class CHOInventory;
class CHOItemBase;
class CHierarchyObject;
class CHierarchyObject2D;
class CScenario;
class CWidget;
template <class T>
class reference_ptr;

// The inventory's label settings.
struct SHOLabelStyle {
    bool changeFoundColor = true;
    std::string font = "Default";
    color notFound{1.0f, 1.0f, 1.0f, 1.0f};
    color found{1.0f, 0.0f, 0.0f, 1.0f};
};

using HOItemEntries = std::vector<std::weak_ptr<CHOItemBase>>;

class CHOEffects {
public:
    static constexpr const char* kNoName = "HO NO NAME";

    explicit CHOEffects(const std::shared_ptr<CHOInventory>& owner) : owner_(owner) {}
    virtual ~CHOEffects() = default;

    // The list after a find (foundItem set) or a plain redraw (foundItem empty); callbackName
    // names the inventory function to call when the found item's own scenario ends.
    virtual void OnItemFound(const HOItemEntries& entries, const std::shared_ptr<CHOItemBase>& foundItem,
                             const SHOLabelStyle& style, const std::string& callbackName) = 0;
    // True when the found-item scenario started: its end calls the callback. Otherwise the caller
    // completes the item itself.
    virtual bool PlayFoundItemEffects(const std::shared_ptr<CHOItemBase>& item,
                                      const std::shared_ptr<CHierarchyObject>& callbackTarget,
                                      const std::string& callbackName, bool particlesOnHitmap);
    virtual void OnRoundFinished(const HOItemEntries&) {}

    std::shared_ptr<CHierarchyObject> GetTempObjectsParent() const;
    std::shared_ptr<CHierarchyObject> GetFoundItemsParent() const;
    std::shared_ptr<CHierarchyObject2D> GetLabelsContainer() const;
    // A clone under the parent that deletes itself when it ends; empty without a template.
    std::shared_ptr<CScenario> CloneScenario(const std::shared_ptr<CHierarchyObject>& scenarioTemplate,
                                             const std::shared_ptr<CHierarchyObject>& parent) const;
    static void SetScenarioStart(const std::shared_ptr<CScenario>& scenario, const vec2& point);
    static void SetScenarioEnd(const std::shared_ptr<CScenario>& scenario, const vec2& point);
    bool PlayScenario(const std::shared_ptr<CScenario>& scenario, const std::shared_ptr<CHierarchyObject>& target,
                      const std::shared_ptr<CHierarchyObject>& callbackTarget, const std::string& callbackName) const;
    // Aimed at the object's centre; instant jumps to the end at once.
    bool PlayScenarioOnObject(const std::shared_ptr<CHierarchyObject>& scenarioTemplate,
                              const std::shared_ptr<CHierarchyObject>& object, const std::string& callbackName,
                              bool instant) const;
    void Fade(const std::shared_ptr<CWidget>& widget, bool fadeIn, float seconds, const std::string& callbackName) const;

    // The labels in columns inside the labels area.
    void LayoutLabels(const std::vector<std::shared_ptr<CHierarchyObject2D>>& labels) const;
    // A row of objects centred in the labels area (frog games).
    void ArrangeInLabelsArea(const std::vector<std::shared_ptr<CHierarchyObject2D>>& objects) const;

    // Every playing scenario under the root jumps to its end; true when one was playing.
    static bool FinishAllScenarios(const std::shared_ptr<CHierarchyObject>& root);
    void ClearTempObjects() const;
    // A call from inside a running one returns at once.
    void FinishAllEffects() const;

    // Sonar.
    void OnLabelMouseEnter(const std::shared_ptr<CHierarchyObject>& label);
    void OnLabelMouseLeave();
    void ShowSonarHint(bool show, const std::shared_ptr<CHOItemBase>& item,
                       const std::shared_ptr<CHierarchyObject2D>& label) const;
    void ShowLabelBackground(bool show, const std::shared_ptr<CHierarchyObject2D>& label) const;
    void UpdateSonar(float seconds);
    void PrepareLabelForSonar(const std::shared_ptr<CWidget>& label) const;
    float GetSonarTimeLeft() const { return sonarTimeLeft_; }

    bool PlayMechanicsSound(const std::string& name) const;

protected:
    std::shared_ptr<CHierarchyObject> GetNamedChild(const char* name) const;
    // The element done: its items leave the list, its panel shows.
    void CompleteFrogElement(const std::shared_ptr<CFrogElement>& element, bool immediate,
                             const std::string& callbackName) const;
    void CallOwner(const std::string& functionName) const;

    std::weak_ptr<CHOInventory> owner_;
    float sonarTimeLeft_ = 0.0f;
};

class CHOStdEffects final : public CHOEffects {
public:
    using CHOEffects::CHOEffects;
    void OnItemFound(const HOItemEntries& entries, const std::shared_ptr<CHOItemBase>& foundItem,
                     const SHOLabelStyle& style, const std::string& callbackName) override;
};

class CHOFrogEffects final : public CHOEffects {
public:
    using CHOEffects::CHOEffects;
    void OnItemFound(const HOItemEntries& entries, const std::shared_ptr<CHOItemBase>& foundItem,
                     const SHOLabelStyle& style, const std::string& callbackName) override;
    // Every listed frog item's element is made invisible.
    void OnRoundFinished(const HOItemEntries& entries) override;
};

} // namespace Velto
