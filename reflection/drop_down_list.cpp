/*
 * Builds the value lists an editor offers for a field, and finds the builder that lists a base
 * class with its subclasses. A list keeps captions and values in parallel vectors, so one index
 * addresses the same entry in each, and FindValue searches the vector that belongs to the list's
 * kind. A builder looks its class up when it is called, so the list shows the classes registered
 * at that moment.
 */
#include "reflection/drop_down_list.h"

#include "core/string_utils.h"
#include "reflection/class_type_info.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"

#include <array>
#include <cstddef>
#include <utility>

namespace Velto {
namespace {

template <class T>
T ElementOr(const std::vector<T>& values, std::int32_t index) {
    // The sign is tested before the cast, since a negative index would become a huge unsigned one.
    // An index of -1, FindValue's answer for no match, therefore gives an empty caption or 0.
    if (index < 0 || static_cast<std::size_t>(index) >= values.size())
        return T{};
    return values[static_cast<std::size_t>(index)];
}

template <class T>
std::int32_t IndexOf(const std::vector<T>& values, const T& wanted) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Plain equality with no tolerance, so a floating value must match exactly; of duplicates
        // the first wins.
        if (values[i] == wanted)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

void AddClassAndDerived(IDropDownList& list, const CClassTypeInfo& classInfo) {
    if (!(classInfo.GetClassFlags() & kClassHiddenFromDropDown))
        list.AddTextEntry(classInfo.GetName(), classInfo.GetName());
    const std::int32_t count = classInfo.GetDerivedClassCount();
    for (std::int32_t i = 0; i < count; ++i) {
        // A child's whole subtree is added before its next sibling: with B and C under A, and D
        // under B, the order is A, B, D, C.
        if (const std::shared_ptr<CClassTypeInfo> derived = classInfo.GetDerivedClass(i))
            AddClassAndDerived(list, *derived);
    }
}

// The base classes whose fields name a class-list provider.
constexpr std::array<std::string_view, 21> kProviderClasses = {
    "CCondition",           "CActionLogic",       "CTimer",
    "CFrameDecorator",      "CWidgetComponent",   "CProject_SongLink",
    "CActiveElementState",  "CCommentPreset",     "CWaverElement",
    "CFluidWaveGenerator",  "CFluidSurfaceProbe", "CAmbientSound",
    "CLocationPlaylist",    "CMechanicsSound",    "CInvokeCutsceneAction",
    "CPhysicsBody2D",       "CMixColorsMGCompoundColor", "CMixColorsMGColorDescriptor",
    "CInvOpenBehavior",     "CCharcoalSubRegion", "CItemAppearancePreset",
};

// One function exists per index, because a plain function pointer cannot carry a class name along.
template <std::size_t Index>
std::shared_ptr<CDropDownList> MakeClassList() {
    std::shared_ptr<CDropDownList> list = CreateDropDownList(kDropDownTextKind);
    if (list)
        FillClassDropDown(*list, kProviderClasses[Index]);
    return list;
}

template <std::size_t... Index>
constexpr std::array<ClassListBuilder, sizeof...(Index)> MakeProviders(std::index_sequence<Index...>) {
    return {&MakeClassList<Index>...};
}

// Entry i builds the list for kProviderClasses[i]; FindClassListProvider relies on the two tables
// sharing their order.
constexpr std::array<ClassListBuilder, kProviderClasses.size()> kProviders =
    MakeProviders(std::make_index_sequence<kProviderClasses.size()>{});

} // namespace

std::string CDropDownList::GetCaption(std::int32_t index) const { return ElementOr(captions_, index); }
std::int32_t CDropDownList::GetIntValue(std::int32_t index) const { return ElementOr(intValues_, index); }
std::string CDropDownList::GetValueText(std::int32_t index) const { return ElementOr(valueTexts_, index); }
double CDropDownList::GetFloatValue(std::int32_t index) const { return ElementOr(floatValues_, index); }

std::int32_t CDropDownList::FindValue(const IProperty& property) const {
    if (kind_ >= kDropDownFirstFloatKind && kind_ <= kDropDownLastFloatKind)
        return IndexOf(floatValues_, property.GetDoubleValue());
    if (kind_ == kDropDownTextKind)
        return IndexOf(valueTexts_, property.GetText());
    if (kind_ >= kDropDownFirstIntKind && kind_ <= kDropDownLastIntKind)
        return IndexOf(intValues_, property.GetIntValue());
    // A kind outside the three ranges answers the first entry, not -1.
    return 0;
}

void CDropDownList::AddFloatEntry(double value, const std::string& caption) {
    captions_.push_back(caption);
    floatValues_.push_back(value);
    // The text keeps six significant digits, so 0.1234567 becomes 0.123457; FindValue compares the
    // stored number instead.
    valueTexts_.push_back(FormatText("%g", value));
}

// Fills no number vector, so GetIntValue on a text list answers 0. Entries must be added with the
// method that fits the list's kind, or captions and values fall out of step.
void CDropDownList::AddTextEntry(const std::string& valueText, const std::string& caption) {
    captions_.push_back(caption);
    valueTexts_.push_back(valueText);
}

void CDropDownList::AddIntEntry(std::int32_t value, const std::string& caption) {
    captions_.push_back(caption);
    intValues_.push_back(value);
    valueTexts_.push_back(std::to_string(value));
}

void CDropDownList::ClearEntries() {
    captions_.clear();
    intValues_.clear();
    valueTexts_.clear();
    floatValues_.clear();
}

std::shared_ptr<CDropDownList> CreateDropDownList(std::int32_t kind) {
    if (kind < kDropDownFirstIntKind || kind > kDropDownTextKind)
        return nullptr;
    return std::make_shared<CDropDownList>(kind);
}

void FillClassDropDown(IDropDownList& list, std::string_view className) {
    // Entries are appended to what the list already holds, so refilling one needs ClearEntries
    // first.
    list.AddTextEntry("...", "...");
    if (const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className))
        AddClassAndDerived(list, *classInfo);
}

ClassListBuilder FindClassListProvider(std::string_view baseClassName) {
    for (std::size_t i = 0; i < kProviderClasses.size(); ++i) {
        if (kProviderClasses[i] == baseClassName)
            return kProviders[i];
    }
    return nullptr;
}

} // namespace Velto
