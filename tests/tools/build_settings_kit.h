/*
 * Gives the build-settings suites their common ground. SetUp fills a null engine core with a
 * text-driven porting manager, a message recorder and the XML factories, installs it, registers
 * the types and makes a tree with a build-settings root. The helpers then add nodes to that tree
 * and look up their properties by name and qualifier, while FieldLines turns an object's values
 * into text that two trees can be compared by. TearDown empties the trees made through NewTree
 * before it withdraws the core, so a suite that makes a hierarchy by other means must add it to
 * the same list.
 */
#pragma once
// What the build-settings suites share: device profiles written as text behind a porting
// manager, a recorder of the editor's messages, and a fixture whose engine core answers with
// both and whose editing hierarchy holds a build-settings root.
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/device_type_info.h"
#include "config/porting_manager.h"
#include "core/editor_mode_listener.h"
#include "core/porting_manager_interface.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "reflection/type_info.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/null_engine_core.h"
#include "tools/buildsettings/build.h"
#include "tools/buildsettings/build_settings.h"
#include "tools/buildsettings/resources_set.h"
#include "tools/tools_classes.h"

namespace Velto::Test {

// A profile from lines "key=value"; "name" and "platform" make the profile, the rest are its
// settings.
inline std::shared_ptr<IDeviceTypeInfo> ProfileFromText(const std::string& text) {
    std::string name;
    int platform = 0;
    std::vector<std::pair<std::string, std::string>> values;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        // A line without an equals sign, such as a blank one, is passed over and does not end the
        // profile.
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        // Only the first equals sign splits the line: "a=b=c" gives the key "a" and the value
        // "b=c".
        const std::string value = line.substr(equals + 1);
        if (key == "name")
            name = value;
        else if (key == "platform")
            platform = std::stoi(value);
        else
            values.emplace_back(key, value);
    }
    // The profile is made after the loop, so "name" and "platform" may stand anywhere in the text.
    // Left out, they give an empty name and platform 0. Other settings wait in the vector because
    // they need a finished profile to be set on.
    auto profile = std::make_shared<CDeviceTypeInfo>(0, name, name, platform, std::vector<SDeviceResolution>{});
    for (const auto& [key, value] : values)
        profile->SetValue(key.c_str(), value.c_str());
    return profile;
}

// Serves the profiles added to it in the order they were added and answers the interface's other
// questions with neutral values. Lookup by id finds nothing, so a test has to reach a profile by
// name or through the whole list.
class TextProfilesPortingManager final : public IPortingManager {
public:
    DeviceTypeList profiles;

    void Add(const std::string& text) { profiles.push_back(ProfileFromText(text)); }

    std::shared_ptr<IDeviceTypeInfo> FindDeviceTypeById(std::int32_t) override { return nullptr; }
    std::shared_ptr<IDeviceTypeInfo> FindDeviceTypeByName(const char* name) override {
        if (name == nullptr)
            return nullptr;
        // The first profile of that name wins, so a second one added under the same name is
        // reachable only through the list.
        for (const auto& profile : profiles)
            if (std::strcmp(profile->GetName(), name) == 0)
                return profile;
        return nullptr;
    }
    std::int32_t SelectGroupIndex(const std::vector<const char*>&) override { return -1; }
    DeviceTypeList GetDeviceTypes() override { return profiles; }
    void SetStoredText(const std::string& text) override { stored_ = text; }
    const std::string& GetStoredText() override { return stored_; }
    vec2 GetDragOffset() override { return {}; }
    bool IsSceneZoomEnabled() override { return false; }
    std::string GetDictionaries() override { return {}; }
    void SetGroupNames(const std::vector<std::string>&) override {}
    void ClearStoredFlag() override {}
    bool GetStoredFlag() override { return false; }

private:
    std::string stored_;
};

// Keeps shown messages in order of arrival and ignores the object events, so a test can count
// warnings without noise from building its tree.
class RecordingEditorListener final : public IEditorModeListner {
public:
    struct Message {
        std::int32_t kind;
        std::string title;
        std::string text;
    };
    std::vector<Message> messages;

    void OnObjectDeleted(const Object&) override {}
    void OnObjectCreated(const Object&) override {}
    void OnPropertyChanged(const Object&, const std::shared_ptr<IProperty>&) override {}
    void OnObjectReparented(const Object&, const Object&, const std::shared_ptr<IHierarchy>&) override {}
    void OnObjectMovedBackward(const Object&) override {}
    void OnObjectMovedForward(const Object&) override {}
    void OnObjectRenamed(const Object&) override {}
    void ShowMessage(std::int32_t kind, const std::string& title, const std::string& text) override {
        messages.push_back({kind, title, text});
    }
};

// "qualifier.name = value" for each field of the object's build-settings layers; a vector
// gives "[element]" per element, the group reference its target's path.
inline std::vector<std::string> FieldLines(const CHierarchyObject& object) {
    std::vector<std::string> lines;
    for (std::size_t index = 0; index < object.GetPropertyCount(); ++index) {
        const auto property = object.GetProperty(index);
        const auto field = property->GetField();
        // Fields owned by the hierarchy object itself are left out, and so are fields of a kind at
        // or below kValueVoid, which have no value to print.
        if (field->GetOwnerClass() == CHierarchyObject::StaticClassInfo() || field->GetValueKind() <= kValueVoid)
            continue;
        std::string value;
        // The reference is written as a path so that two separate trees can give the same line.
        // "none" stands both for a build with no group and for an object that is no build.
        if (field->GetValueKind() == kValueObjectReference) {
            const auto* build = dynamic_cast<const CBuildSettings_Build*>(&object);
            const auto group = build ? build->GetResourcesSetsGroup() : nullptr;
            value = group ? group->GetFullPath() : "none";
        } else if (property->IsVector()) {
            // Brackets keep element borders visible: the elements "a" and "b" read "[a][b]", while
            // a single element "a,b" reads "[a,b]". An empty vector leaves nothing after the
            // equals sign.
            for (std::size_t element = 0; element < property->GetElementCount(); ++element) {
                std::string text;
                property->GetElementText(element, text);
                value += "[" + text + "]";
            }
        } else {
            value = property->GetText();
        }
        lines.push_back(field->GetQualifiedName() + " = " + value);
    }
    return lines;
}

class BuildSettingsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        core.porting = porting;
        core.editorModeListener = &listener;
        core.createXml = [] { return CreateXMLNode(); };
        core.loadXml = [](const std::shared_ptr<IStreamReader>& stream) { return LoadXML(stream.get()); };
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterToolsClasses();
        // A fatal failure here keeps the test body from running, though TearDown still runs.
        ASSERT_TRUE(InitAllTypes());
        tree = NewTree();
        root = tree->GetRoot();
        ASSERT_TRUE(root);
    }
    void TearDown() override {
        // The trees are cleared while the core is still installed. The core pointer goes last,
        // before the fixture's own core member is destroyed.
        for (const auto& each : trees)
            each->Clear();
        trees.clear();
        SetEngineCore(nullptr);
    }

    // An editing hierarchy whose root is a build-settings root.
    std::shared_ptr<CHierarchy> NewTree() {
        auto made = CreateHierarchy(true, false);
        trees.push_back(made);
        // With no parent the new object becomes the root. EXPECT is used because ASSERT cannot
        // stand in a function that returns a value.
        EXPECT_TRUE(made->NewObject("BuildSettings", "CBuildSettings_Root", nullptr));
        return made;
    }

    template <class T>
    std::shared_ptr<T> Add(const std::string& className, const std::string& name,
                           const std::shared_ptr<CHierarchyObject>& parent) {
        return DynamicCast<T>(tree->NewObject(name, className, parent));
    }
    // Each call makes a new definitions node under the root, so two groups made here do not share
    // a parent.
    std::shared_ptr<CBuildSettings_ResSetGroup> Group(int platform, const std::string& name = "Group") {
        auto definitions = Add<CBuildSettings>("CBuildSettings_ResSetDefinitions", "Sets", root);
        auto group = Add<CBuildSettings_ResSetGroup>("CBuildSettings_ResSetGroup", name, definitions);
        group->SetTargetPlatform(platform);
        return group;
    }
    std::shared_ptr<CBuildSettings_ResourcesSet> Set(const std::shared_ptr<CHierarchyObject>& parent,
                                                     const std::string& name = "Set") {
        // A null parent means the root, which lets a test make a set outside any group.
        return Add<CBuildSettings_ResourcesSet>("CBuildSettings_ResourcesSet", name, parent ? parent : root);
    }
    // The property of the (qualifier, name) pair; fails the test when there is none.
    static std::shared_ptr<IProperty> Property(const CRttiClass& object, const std::string& name,
                                               const std::string& qualifier = std::string()) {
        std::shared_ptr<IProperty> property = object.FindProperty(name, qualifier);
        EXPECT_TRUE(property) << qualifier << "." << name;
        return property;
    }
    static std::int32_t IntOf(const CRttiClass& object, const std::string& name, const std::string& qualifier) {
        const auto property = Property(object, name, qualifier);
        // Property has already failed the test when nothing was found; -99 only lets the caller go
        // on without dereferencing null.
        return property ? property->GetIntValue() : -99;
    }

    NullEngineCore core;
    std::shared_ptr<TextProfilesPortingManager> porting = std::make_shared<TextProfilesPortingManager>();
    RecordingEditorListener listener;
    std::vector<std::shared_ptr<CHierarchy>> trees;
    std::shared_ptr<CHierarchy> tree;
    std::shared_ptr<CHierarchyObject> root;
};

} // namespace Velto::Test
