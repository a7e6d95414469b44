#pragma once
// Symbols in a location pressed in a set order. Each object names its symbols (scene
// widgets), listens to their clicks, counts the right presses and fires its events: one per
// accepted press, one when the order is complete, one when the player must start again. It
// is also a hint anchor that stands on the next symbol (or a fixed target).
// CSequenceObject has ten slots and may hide a wrong press until the attempt ends;
// CSequenceObject2 takes a list of any length and always restarts at once.
#include "game/objects/game_object.h"
#include "reflection/reference_ptr.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CHierarchyObject2D;
struct SEventCallInfo;

class CSequenceObject : public CGameObject {
public:
    static constexpr std::size_t kSlotCount = 10;

    CSequenceObject();
    ~CSequenceObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void OnLoaded() override;
    bool HasActiveHint() const override;
    const std::string& GetHintText() const override { return hintText_; }
    void ApplyItem(const std::shared_ptr<CHierarchyObject>& object) override;

    void OnSymbolPressed(const SEventCallInfo& info);
    void SetCanShowHint() { canShowHint_ = true; }
    void ResetSequence();

    std::array<reference_ptr<CWidget>, kSlotCount>& GetSymbols() { return symbols_; }
    reference_ptr<CHierarchyObject2D>& GetHintTarget() { return hintTarget_; }
    std::int32_t GetCurrentSymbol() const { return current_; }
    bool IsResolved() const { return resolved_; }
    bool IsFailed() const { return failed_; }

private:
    // Empty past the ten slots or for a slot that does not resolve.
    std::shared_ptr<CWidget> SymbolAt(std::int32_t index) const;
    void PlaceAnchor(std::int32_t symbolLimit);

    std::array<reference_ptr<CWidget>, kSlotCount> symbols_;
    std::int32_t symbolCount_ = static_cast<std::int32_t>(kSlotCount);
    bool resetAfterMistake_ = true;
    std::int32_t current_ = 0;
    bool resolved_ = false;
    bool failed_ = false;
    bool canShowHint_ = false;
    std::string hintText_;
    reference_ptr<CHierarchyObject2D> hintTarget_;
};

class CSequenceObject2 : public CGameObject {
public:
    CSequenceObject2();
    ~CSequenceObject2() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void OnLoaded() override;
    bool HasActiveHint() const override;
    const std::string& GetHintText() const override { return hintText_; }
    void ApplyItem(const std::shared_ptr<CHierarchyObject>& object) override;

    void OnSymbolPressed(const SEventCallInfo& info);
    void SetCanShowHint() { canShowHint_ = true; }

    std::vector<reference_ptr<CWidget>>& GetSymbols() { return symbols_; }
    reference_ptr<CHierarchyObject2D>& GetHintTarget() { return hintTarget_; }
    std::uint32_t GetCurrentSymbol() const { return current_; }
    bool IsResolved() const { return resolved_; }

private:
    std::shared_ptr<CWidget> SymbolAt(std::uint32_t index) const;
    void PlaceAnchor();

    std::vector<reference_ptr<CWidget>> symbols_;
    std::uint32_t current_ = 0;
    bool resolved_ = false;
    bool canShowHint_ = false;
    std::string hintText_;
    reference_ptr<CHierarchyObject2D> hintTarget_;
};

} // namespace Velto
