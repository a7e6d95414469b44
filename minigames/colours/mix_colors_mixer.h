#pragma once
// CMixColorsMGColorMixer: the container in which two colours become a third. Its combinations
// are CMixColorsMGCompoundColor children filed under "Mixable colors"; an empty mixer takes any
// colour, a filled one only a colour some combination pairs with its own. Two panels show the
// content: the upper one fades the new colour in over the lower one, which keeps the old.
#include "minigames/colours/mix_colors_object.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CPanel;

class CMixColorsMGCompoundColor : public CHierarchyObject {
public:
    CMixColorsMGCompoundColor();
    ~CMixColorsMGCompoundColor() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // "Color 1", "Color 2", "Output".
    std::vector<std::string> GetColors() const { return {first_, second_, output_}; }
    // The two inputs in either order.
    bool Matches(const std::string& a, const std::string& b) const {
        return (first_ == a && second_ == b) || (first_ == b && second_ == a);
    }
    const std::string& GetOutput() const { return output_; }

private:
    std::string first_;
    std::string second_;
    std::string output_;
};

class CMixColorsMGColorMixer : public CMixColorsMGObject {
public:
    static constexpr const char* kMixableGroup = "Mixable colors";

    CMixColorsMGColorMixer();
    ~CMixColorsMGColorMixer() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsStateCompatible(const std::shared_ptr<CMixColorsMGObject>& piece) override;
    void Receive(const std::shared_ptr<CMixColorsMGObject>& piece) override;
    void ShowStateChange(bool instant) override;
    void StartStateAnimation() override;
    void OnStateChangeAnimEnd() override;

    // The first combination of the two colours in group order; empty without one.
    std::shared_ptr<CMixColorsMGCompoundColor> FindCombination(const std::string& mine,
                                                               const std::string& theirs) const;
    std::shared_ptr<CPanel> GetUpperPanel() const;
    std::shared_ptr<CPanel> GetLowerPanel() const;

private:
    reference_ptr<CPanel> panel1_;
    reference_ptr<CPanel> panel2_;
};

} // namespace Velto
