#pragma once
// The registered surface of action classes, checked against a table: base class, class
// flags, every field after the base's with its name, group, description and default, and
// that each value survives the binary and the XML object forms. References are set to a
// GUID that names no object; other fields to a second text.
#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

struct ActionSurface {
    const char* className;
    const char* baseClassName;
    struct Field {
        const char* name;
        const char* description;
        // The text of a new object's value; empty for a reference, whose text is the null GUID.
        const char* defaultText;
        const char* otherText;
    };
    std::vector<Field> fields;
};

// Flags none of the tabled fields carries.
constexpr std::uint32_t kActionSurfaceCheckedFlags =
    kFieldFlagReported | kFieldFlagFileName | kFieldFlag40 | kFieldFlagEditorKind1 | kFieldFlagBitField;

// Hierarchies hold their objects until cleared, also when an assertion leaves early.
struct ActionSurfaceHierarchy {
    std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
    ~ActionSurfaceHierarchy() { hierarchy->Clear(); }
};

inline void ExpectActionSurface(const ActionSurface& surface, const KYVE_GUID& unnamedGuid) {
    SCOPED_TRACE(surface.className);
    const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(surface.className);
    const std::shared_ptr<CClassTypeInfo> baseInfo = FindClass(surface.baseClassName);
    ASSERT_TRUE(classInfo);
    ASSERT_TRUE(baseInfo);
    EXPECT_EQ(classInfo->GetBaseType(), baseInfo);
    EXPECT_EQ(classInfo->GetClassFlags(), 0u);
    const std::size_t baseFields = baseInfo->GetFieldCount();
    ASSERT_EQ(classInfo->GetFieldCount(), baseFields + surface.fields.size());

    const ActionSurfaceHierarchy savedScope;
    const std::shared_ptr<CHierarchy>& saved = savedScope.hierarchy;
    const std::shared_ptr<CHierarchyObject> action = saved->NewObject("Saved", surface.className, nullptr);
    ASSERT_TRUE(action);
    std::vector<std::string> written;
    for (std::size_t i = 0; i < surface.fields.size(); ++i) {
        const ActionSurface::Field& field = surface.fields[i];
        SCOPED_TRACE(field.name);
        const std::shared_ptr<CClassField> registered = classInfo->GetField(baseFields + i);
        EXPECT_EQ(registered->GetName(), field.name);
        EXPECT_EQ(registered->GetGroupPrefix(), "");
        EXPECT_EQ(registered->GetDescription(), field.description);
        EXPECT_EQ(registered->GetFlags() & kActionSurfaceCheckedFlags, 0u);
        const std::shared_ptr<IProperty> property = action->FindProperty(field.name, "");
        ASSERT_TRUE(property);
        KYVE_GUID guid{};
        if (property->GetGuid(guid)) {
            EXPECT_TRUE(IsNullGuid(guid));
            ASSERT_TRUE(property->SetGuid(unnamedGuid));
        } else {
            EXPECT_EQ(property->GetText(), field.defaultText);
            ASSERT_TRUE(property->SetText(field.otherText));
            EXPECT_EQ(property->GetText(), field.otherText);
        }
        written.push_back(property->GetText());
    }

    CMemoryStreamWriter binary;
    saved->SaveRaw(binary, *saved->GetRoot());
    CXMLNodeEx document;
    ASSERT_TRUE(saved->SaveToXml(document));
    CMemoryStreamWriter xmlText;
    document.WriteXML(&xmlText);
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "XML" : "binary");
        const ActionSurfaceHierarchy targetScope;
        const std::shared_ptr<CHierarchy>& target = targetScope.hierarchy;
        if (xml) {
            CMemoryStreamReader reader(xmlText.GetBytes());
            const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
            ASSERT_TRUE(node);
            ASSERT_TRUE(target->LoadFromXml(*node));
        } else {
            CMemoryStreamReader reader(binary.GetBytes());
            ASSERT_TRUE(target->LoadRaw(reader));
        }
        const std::shared_ptr<CHierarchyObject> copy = target->FindObjectByPath("Saved");
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetClassName(), surface.className);
        for (std::size_t i = 0; i < surface.fields.size(); ++i) {
            const std::shared_ptr<IProperty> property = copy->FindProperty(surface.fields[i].name, "");
            ASSERT_TRUE(property);
            EXPECT_EQ(property->GetText(), written[i]) << surface.fields[i].name;
        }
    }
}

} // namespace Velto::Test
