#pragma once
// CCursorPreset: a project object that gives each of the 35 cursor types a picture, a hot spot,
// a hot spot type and a hint context offset. It offers itself to the cursor service when it is
// made or loaded; the service keeps the first living preset of each kind.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "input/cursor.h"

namespace Velto {

struct SCursorPresetEntry {
    std::string picture;
    vec2 hotSpot{0.0f, 0.0f};
    std::int32_t hotSpotType = 0;
    vec2 hintContextOffset{0.0f, 0.0f};
};

class CCursorPreset : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Offers an empty preset to its slot, which the service takes only once this one expired.
    ~CCursorPreset() override;

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;

    bool IsCustom() const { return custom_; }
    void SetCustom(bool custom) { custom_ = custom; }
    // type is 0..34.
    const SCursorPresetEntry& GetEntry(std::int32_t type) const { return entries_[static_cast<std::size_t>(type)]; }
    SCursorPresetEntry& EditEntry(std::int32_t type) { return entries_[static_cast<std::size_t>(type)]; }

private:
    void OfferTo(const std::shared_ptr<CCursorPreset>& preset) const;

    bool custom_ = false;
    std::array<SCursorPresetEntry, kCursorTypeCount> entries_{};
};

} // namespace Velto
