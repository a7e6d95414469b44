#pragma once
// An action class's registered surface: its base, no class flags, its own fields in order
// with their descriptions, registration flags and bit masks, the text of each default, and
// each value (a changed text, or a reference to a named object) kept by the binary and the
// XML object forms.
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "support/object_round_trip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

struct ActionSurface {
    struct Field {
        const char* name;
        const char* description;
        std::uint32_t flags;
        std::uint32_t bitMask;
        const char* defaultText;
        // Empty for a reference, which is pointed at the named object.
        const char* otherText;
    };
    const char* className;
    const char* baseName;
    std::vector<Field> fields;
};

// References are pointed at an object "Named" saved beside the action.
inline void ExpectActionSurface(const ActionSurface& surface,
                                const std::function<std::shared_ptr<CHierarchy>()>& makeHierarchy) {
    SCOPED_TRACE(surface.className);
    const auto classInfo = FindClass(surface.className);
    const auto base = FindClass(surface.baseName);
    ASSERT_TRUE(classInfo);
    ASSERT_TRUE(base);
    EXPECT_EQ(classInfo->GetBaseType(), base);
    EXPECT_EQ(classInfo->GetClassFlags(), 0u);
    ASSERT_EQ(classInfo->GetFieldCount(), base->GetFieldCount() + surface.fields.size());

    const auto saved = makeHierarchy();
    ASSERT_TRUE(saved);
    const auto named = saved->NewObject("Named", "CHierarchyObject", nullptr);
    ASSERT_TRUE(named);
    const auto action = saved->NewObject("Saved", surface.className, nullptr);
    ASSERT_TRUE(action);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < surface.fields.size(); ++i) {
        const ActionSurface::Field& field = surface.fields[i];
        SCOPED_TRACE(field.name);
        names.push_back(field.name);
        const auto registered = classInfo->GetField(base->GetFieldCount() + i);
        EXPECT_EQ(registered->GetName(), field.name);
        EXPECT_EQ(registered->GetGroupPrefix(), "");
        EXPECT_EQ(registered->GetDescription(), field.description);
        EXPECT_EQ(registered->GetFlags() & (kFieldFlagReported | kFieldFlagBitField), field.flags);
        EXPECT_EQ(registered->GetBitMask(), field.bitMask);
        const auto property = action->FindProperty(field.name, "");
        ASSERT_TRUE(property);
        KYVE_GUID guid{};
        if (property->GetGuid(guid)) {
            EXPECT_TRUE(IsNullGuid(guid));
            ASSERT_TRUE(property->SetGuid(named->GetGuid()));
        } else {
            EXPECT_EQ(property->GetText(), field.defaultText);
            ASSERT_TRUE(property->SetText(field.otherText));
            EXPECT_EQ(property->GetText(), field.otherText);
        }
    }
    ExpectObjectFormsRoundTrip(*saved, "Saved", names, makeHierarchy);
}

} // namespace Velto::Test
