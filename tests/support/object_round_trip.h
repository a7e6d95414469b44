#pragma once
// A check that an object's properties survive its hierarchy's binary and XML object forms:
// each form is read into a fresh hierarchy of the same engine core, and the copy at the
// same path must have the original's class and the same text for every named property. The
// core gives the loaded objects new GUIDs, so a reference counts as kept when it names an
// object of the same name.
#include "core/kyve_interface.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/field_property.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// The property's text, or for a reference the name of the object it names.
inline std::string PropertyTextOrReferent(const IProperty& property) {
    KYVE_GUID guid{};
    if (!property.GetGuid(guid) || IsNullGuid(guid))
        return property.GetText();
    IKyve* core = GetEngineCore();
    const std::shared_ptr<CRttiClass> object = core != nullptr ? core->FindObjectByGuid(guid) : nullptr;
    const auto* named = dynamic_cast<const CHierarchyObject*>(object.get());
    return "reference to " + (named != nullptr ? named->GetName() : std::string("nothing"));
}

// makeHierarchy gives an empty hierarchy to read into.
inline void ExpectObjectFormsRoundTrip(CHierarchy& saved, const std::string& path,
                                       const std::vector<std::string>& properties,
                                       const std::function<std::shared_ptr<CHierarchy>()>& makeHierarchy) {
    const std::shared_ptr<CHierarchyObject> original = saved.FindObjectByPath(path);
    ASSERT_TRUE(original) << path;
    std::vector<std::string> texts;
    for (const std::string& name : properties) {
        const std::shared_ptr<IProperty> property = original->FindProperty(name, "");
        ASSERT_TRUE(property) << name;
        texts.push_back(PropertyTextOrReferent(*property));
    }
    CMemoryStreamWriter binary;
    saved.SaveRaw(binary, *saved.GetRoot());
    CMemoryStreamWriter xmlText;
    ASSERT_TRUE(saved.SaveToXmlStream(xmlText));
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "XML form" : "binary form");
        const std::shared_ptr<CHierarchy> target = makeHierarchy();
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
        const std::shared_ptr<CHierarchyObject> copy = target->FindObjectByPath(path);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetClassName(), original->GetClassName());
        for (std::size_t i = 0; i < properties.size(); ++i) {
            const std::shared_ptr<IProperty> property = copy->FindProperty(properties[i], "");
            ASSERT_TRUE(property) << properties[i];
            EXPECT_EQ(PropertyTextOrReferent(*property), texts[i]) << properties[i];
        }
    }
}

} // namespace Velto::Test
