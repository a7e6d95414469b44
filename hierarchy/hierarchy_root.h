#pragma once
// CHierarchyRoot: the object every tree starts with. Bits 0 and 1 of its
// flags word record the entries of the tree: "FirstEnter" (set until the
// second entry) and "FirstEnterPassed" (set once entered).
#include "hierarchy/hierarchy_object.h"

#include <cstdint>

namespace Velto {

class CHierarchyRoot : public CHierarchyObject {
public:
    static constexpr std::uint32_t kFirstEnter = 0x1;
    static constexpr std::uint32_t kFirstEnterPassed = 0x2;

    CHierarchyRoot();

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The hierarchy's name when that is not empty, else its own.
    std::string GetName() const override;
    // "OnEnterLocation", then "OnFirstEnterLocation" on the first entry only.
    void OnEnter() override;
    void OnLeave() override;

    bool IsFirstEnterFlagSet() const { return (objectFlags_ & kFirstEnter) != 0; }
    bool IsFirstEnterPassed() const { return (objectFlags_ & kFirstEnterPassed) != 0; }
};

} // namespace Velto
