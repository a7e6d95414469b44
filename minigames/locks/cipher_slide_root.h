#pragma once
// CCipherSlideRoot: makes the symbol fields below it one cipher. After its hierarchy has
// loaded it collects the sliding strips, the wheels and the scrolling strips of its own
// subtree, listens to each field's "OnSolved" and runs "OnSolve" whenever every field shows a
// correct symbol. It solves all of them on request (a skip or a script's "Solve") and offers
// its hint text while hints are allowed and the cipher is unsolved.
#include "game/objects/game_object.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CCipherRotateField;
class CCipherSlideField;
class CCipherSlideField2;

class CCipherSlideRoot : public CGameObject {
public:
    CCipherSlideRoot();
    ~CCipherSlideRoot() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void OnLoaded() override;
    bool HasActiveHint() const override;
    bool AllowsHintEffects() const override { return false; }
    const std::string& GetHintText() const override { return hintText_; }
    void ApplyItem(const std::shared_ptr<CHierarchyObject>& object) override;

    virtual void Solve();

    bool IsSolved() const;
    void CiphersHasBeenSolved();
    void SetCanShowHint() { canShowHint_ = true; }
    void CollectSlideFields();
    void CollectRotateFields();
    void CollectSlideFields2();

    std::size_t GetSlideFieldCount() const { return slideFields_.size(); }
    std::size_t GetRotateFieldCount() const { return rotateFields_.size(); }
    std::size_t GetSlideField2Count() const { return slideFields2_.size(); }

private:
    std::string hintText_;
    bool canShowHint_ = false;

    std::vector<std::weak_ptr<CCipherSlideField>> slideFields_;
    std::vector<std::weak_ptr<CCipherRotateField>> rotateFields_;
    std::vector<std::weak_ptr<CCipherSlideField2>> slideFields2_;
};

} // namespace Velto
