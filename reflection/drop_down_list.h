#pragma once
// The value lists an editor offers for a field: each entry has a caption and
// a value (an integer, a floating-point number or a text), and a list holds
// one kind of value, fixed when it is made.
#include "reflection/class_field.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Velto {

class IProperty;

// List kinds: 5 to 8 hold integers, 9 and 10 floating values, 11 texts.
constexpr std::int32_t kDropDownFirstIntKind = 5;
constexpr std::int32_t kDropDownLastIntKind = 8;
constexpr std::int32_t kDropDownFirstFloatKind = 9;
constexpr std::int32_t kDropDownLastFloatKind = 10;
constexpr std::int32_t kDropDownTextKind = 11;

class IDropDownList {
public:
    virtual ~IDropDownList() = default;
    virtual std::int32_t GetEntryCount() const = 0;
    virtual std::string GetCaption(std::int32_t index) const = 0;
    // The entry holding the property's current value; -1 when none does.
    virtual std::int32_t FindValue(const IProperty& property) const = 0;
    virtual std::int32_t GetIntValue(std::int32_t index) const = 0;
    virtual std::string GetValueText(std::int32_t index) const = 0;
    virtual double GetFloatValue(std::int32_t index) const = 0;
    virtual void AddFloatEntry(double value, const std::string& caption) = 0;
    virtual void AddTextEntry(const std::string& valueText, const std::string& caption) = 0;
    virtual void AddIntEntry(std::int32_t value, const std::string& caption) = 0;
    virtual void ClearEntries() = 0;
    virtual std::int32_t GetKind() const = 0;
    // No role; answers false.
    virtual bool ReservedQuery() const = 0;
};

// The getters answer 0 or empty for an index past what was added, rather
// than reading outside the lists.
class CDropDownList final : public IDropDownList {
public:
    explicit CDropDownList(std::int32_t kind) : kind_(kind) {}

    std::int32_t GetEntryCount() const override { return static_cast<std::int32_t>(captions_.size()); }
    std::string GetCaption(std::int32_t index) const override;
    std::int32_t FindValue(const IProperty& property) const override;
    std::int32_t GetIntValue(std::int32_t index) const override;
    std::string GetValueText(std::int32_t index) const override;
    double GetFloatValue(std::int32_t index) const override;
    void AddFloatEntry(double value, const std::string& caption) override;
    void AddTextEntry(const std::string& valueText, const std::string& caption) override;
    void AddIntEntry(std::int32_t value, const std::string& caption) override;
    void ClearEntries() override;
    std::int32_t GetKind() const override { return kind_; }
    bool ReservedQuery() const override { return false; }

private:
    std::vector<std::string> captions_;
    std::vector<std::int32_t> intValues_;
    std::vector<std::string> valueTexts_;
    std::vector<double> floatValues_;
    std::int32_t kind_;
};

// A new empty list; empty for a kind outside 5 .. 11.
std::shared_ptr<CDropDownList> CreateDropDownList(std::int32_t kind);

// "..." (no choice), then the named class and every class derived from it,
// depth first in the registry's order, leaving out classes hidden from
// drop-downs (class flag 0x04). An unknown name leaves only "...".
void FillClassDropDown(IDropDownList& list, std::string_view className);

// The provider that makes a text list of the classes of one base class, for
// the base classes that fields offer; null for any other name.
ClassListBuilder FindClassListProvider(std::string_view baseClassName);

} // namespace Velto
