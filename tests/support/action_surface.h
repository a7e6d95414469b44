#pragma once
// The registered surface of action classes, checked against a table: base class, no class
// flags, every field after the base's with its name, group, description, registration flags,
// bit mask and the text of its default, and that each value survives the binary and the XML
// object forms. A first action gets a second text in each field and its references pointed
// at an object saved beside it, which the copy's references must still name; a
// second action keeps its defaults and points its references at a GUID that names no
// object, which the copy must keep as it stands.
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/field_property.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// The registration flags a field's entry states; the others are not checked.
constexpr std::uint32_t kActionSurfaceCheckedFlags =
    kFieldFlagReported | kFieldFlagFileName | kFieldFlag40 | kFieldFlagEditorKind1 | kFieldFlagBitField;

struct ActionSurface {
    struct Field {
        const char* name;
        const char* description;
        // Of kActionSurfaceCheckedFlags.
        std::uint32_t flags;
        std::uint32_t bitMask;
        // The text of a new object's value; empty for a reference, whose value is the null GUID.
        const char* defaultText;
        // Unused for a reference.
        const char* otherText;
    };
    const char* className;
    const char* baseClassName;
    std::vector<Field> fields;
};

// Hierarchies hold their objects until cleared, also when an assertion leaves early.
struct ActionSurfaceHierarchies {
    std::function<std::shared_ptr<CHierarchy>()> make;
    std::vector<std::shared_ptr<CHierarchy>> made;
    std::shared_ptr<CHierarchy> Make() {
        made.push_back(make ? make() : CreateHierarchy(false, false));
        return made.back();
    }
    ~ActionSurfaceHierarchies() {
        for (const auto& hierarchy : made)
            if (hierarchy)
                hierarchy->Clear();
    }
};

// The name of the object a reference names, looked up among all live objects.
inline std::string ActionSurfaceReferent(const IProperty& property) {
    KYVE_GUID guid{};
    if (!property.GetGuid(guid))
        return "no reference";
    const auto* object = dynamic_cast<const CHierarchyObject*>(FindObjectByGuid(guid).get());
    return object != nullptr ? "reference to " + object->GetName() : "reference to nothing";
}

// makeHierarchy gives an empty hierarchy; without it a plain one is made. trailingFields
// registered after the table's (events of a class that is no action) are left to the caller.
inline void ExpectActionSurface(const ActionSurface& surface,
                                const std::function<std::shared_ptr<CHierarchy>()>& makeHierarchy = {},
                                std::size_t trailingFields = 0) {
    SCOPED_TRACE(surface.className);
    const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(surface.className);
    const std::shared_ptr<CClassTypeInfo> baseInfo = FindClass(surface.baseClassName);
    ASSERT_TRUE(classInfo);
    ASSERT_TRUE(baseInfo);
    EXPECT_EQ(classInfo->GetBaseType(), baseInfo);
    EXPECT_EQ(classInfo->GetClassFlags(), 0u);
    const std::size_t baseFields = baseInfo->GetFieldCount();
    ASSERT_EQ(classInfo->GetFieldCount(), baseFields + surface.fields.size() + trailingFields);

    ActionSurfaceHierarchies hierarchies{makeHierarchy, {}};
    const std::shared_ptr<CHierarchy> saved = hierarchies.Make();
    ASSERT_TRUE(saved);
    const std::shared_ptr<CHierarchyObject> named = saved->NewObject("Named", "CHierarchyObject", nullptr);
    const std::shared_ptr<CHierarchyObject> gone = saved->NewObject("Gone", "CHierarchyObject", nullptr);
    ASSERT_TRUE(named);
    ASSERT_TRUE(gone);
    const KYVE_GUID unnamedGuid = gone->GetGuid();
    saved->DeleteObjectByGuid(unnamedGuid);
    ASSERT_FALSE(saved->FindObjectByGuid(unnamedGuid));
    const std::shared_ptr<CHierarchyObject> action = saved->NewObject("Saved", surface.className, nullptr);
    const std::shared_ptr<CHierarchyObject> dangling = saved->NewObject("Dangling", surface.className, nullptr);
    ASSERT_TRUE(action);
    ASSERT_TRUE(dangling);
    std::vector<bool> isReference;
    std::vector<std::string> danglingWritten;
    for (std::size_t i = 0; i < surface.fields.size(); ++i) {
        const ActionSurface::Field& field = surface.fields[i];
        SCOPED_TRACE(field.name);
        const std::shared_ptr<CClassField> registered = classInfo->GetField(baseFields + i);
        EXPECT_EQ(registered->GetName(), field.name);
        EXPECT_EQ(registered->GetGroupPrefix(), "");
        EXPECT_EQ(registered->GetDescription(), field.description);
        EXPECT_EQ(registered->GetFlags() & kActionSurfaceCheckedFlags, field.flags);
        EXPECT_EQ(registered->GetBitMask(), field.bitMask);
        const std::shared_ptr<IProperty> property = action->FindProperty(field.name, "");
        const std::shared_ptr<IProperty> danglingProperty = dangling->FindProperty(field.name, "");
        ASSERT_TRUE(property);
        ASSERT_TRUE(danglingProperty);
        KYVE_GUID guid{};
        if (property->GetGuid(guid)) {
            EXPECT_TRUE(IsNullGuid(guid));
            ASSERT_TRUE(property->SetGuid(named->GetGuid()));
            ASSERT_TRUE(danglingProperty->SetGuid(unnamedGuid));
            EXPECT_EQ(ActionSurfaceReferent(*property), "reference to Named");
            isReference.push_back(true);
        } else {
            EXPECT_EQ(property->GetText(), field.defaultText);
            ASSERT_TRUE(property->SetText(field.otherText));
            EXPECT_EQ(property->GetText(), field.otherText);
            isReference.push_back(false);
        }
        danglingWritten.push_back(danglingProperty->GetText());
    }

    CMemoryStreamWriter binary;
    saved->SaveRaw(binary, *saved->GetRoot());
    // Written through a document of our own: the engine core's node factory may be absent.
    CXMLNodeEx document;
    ASSERT_TRUE(saved->SaveToXml(document));
    CMemoryStreamWriter xmlText;
    document.WriteXML(&xmlText);
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "XML form" : "binary form");
        const std::shared_ptr<CHierarchy> target = hierarchies.Make();
        ASSERT_TRUE(target);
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
        const std::shared_ptr<CHierarchyObject> danglingCopy = target->FindObjectByPath("Dangling");
        ASSERT_TRUE(copy);
        ASSERT_TRUE(danglingCopy);
        EXPECT_EQ(copy->GetClassName(), surface.className);
        EXPECT_EQ(danglingCopy->GetClassName(), surface.className);
        for (std::size_t i = 0; i < surface.fields.size(); ++i) {
            SCOPED_TRACE(surface.fields[i].name);
            const std::shared_ptr<IProperty> property = copy->FindProperty(surface.fields[i].name, "");
            const std::shared_ptr<IProperty> danglingProperty = danglingCopy->FindProperty(surface.fields[i].name, "");
            ASSERT_TRUE(property);
            ASSERT_TRUE(danglingProperty);
            if (isReference[i])
                EXPECT_EQ(ActionSurfaceReferent(*property), "reference to Named");
            else
                EXPECT_EQ(property->GetText(), surface.fields[i].otherText);
            EXPECT_EQ(danglingProperty->GetText(), danglingWritten[i]);
        }
    }
}

} // namespace Velto::Test
