#pragma once
// The boundary runs over the demo's puzzle scenes: one stored number of one object set to a
// value at the edge of what it can hold, as a modified scene file or a damaged save brings it.
// An input names its run in lines of "key=value":
//
//   scene=cipher_lock            a puzzle scene of the demo, by file name
//   store=scene                  "scene": the scene file holds the value; "save": a saved game
//   object=Lock/Scrolling strip  the object's names below the scene's root, joined by '/'
//   field=Visible Symbols Before the field's qualified name
//   value=1000000000             the text stored
//
// A name that matches nothing picks by its hash, so every input plays some field somewhere.
// The scene is loaded, entered, played for frames, each minigame skipped, saved and loaded
// again from the save.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "puzzle_world.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_system.h"
#include "reflection/type_info.h"

namespace Velto::Fuzz {

// The edges a stored number meets: nothing, below zero, either end of the int range, a count
// no board can use, not a number, and near the float range's end.
inline const std::vector<std::string>& BoundaryValues() {
    static const std::vector<std::string> values = {"0",          "-1",  "-2147483648", "2147483647",
                                                    "1000000000", "nan", "3e38"};
    return values;
}

struct BoundaryScene {
    std::string name;
    std::string text;
};

// The demo's puzzle scenes, by name.
inline const std::vector<BoundaryScene>& BoundaryScenes() {
    static const std::vector<BoundaryScene> scenes = [] {
        std::vector<BoundaryScene> found;
        const std::filesystem::path folder = std::filesystem::path(VELTO_DEMO_DIR) / "Game" / "scenes" / "puzzles";
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() != ".kyvemap")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            found.push_back({entry.path().stem().string(),
                             std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
        }
        std::sort(found.begin(), found.end(),
                  [](const BoundaryScene& a, const BoundaryScene& b) { return a.name < b.name; });
        return found;
    }();
    return scenes;
}

// Numbers, and vectors of them: what a boundary value can be written to.
inline bool IsNumberField(const CClassField& field) {
    switch (field.GetValueKind()) {
    case kValueInt16:
    case kValueUInt16:
    case kValueInt32:
    case kValueUInt32:
    case kValueFloat:
    case kValueDouble:
    case kValueVec2:
    case kValueVec3:
        return true;
    default:
        return false;
    }
}

inline bool IsFloatField(const CClassField& field) {
    const std::int32_t kind = field.GetValueKind();
    return kind == kValueFloat || kind == kValueDouble || kind == kValueVec2 || kind == kValueVec3;
}

inline std::vector<std::shared_ptr<CClassField>> NumberFields(const std::shared_ptr<CClassTypeInfo>& info) {
    std::vector<std::shared_ptr<CClassField>> fields;
    if (!info)
        return fields;
    for (std::size_t k = 0; k < info->GetFieldCount(); ++k)
        if (const std::shared_ptr<CClassField> field = info->GetField(k); field && IsNumberField(*field))
            fields.push_back(field);
    return fields;
}

// The value as the field's text: every part of a vector, one element of a list.
inline std::string FieldText(const CClassField& field, const std::string& value) {
    switch (field.GetValueKind()) {
    case kValueVec2: return value + ":" + value;
    case kValueVec3: return value + ":" + value + ":" + value;
    default: return value;
    }
}

inline std::uint64_t BoundaryHash(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

struct BoundaryInput {
    std::string scene;
    bool save = false;
    std::string object;
    std::string field;
    std::string value;
};

inline BoundaryInput ParseBoundaryInput(const std::string& text) {
    BoundaryInput input;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "scene")
            input.scene = value;
        else if (key == "store")
            input.save = value == "save";
        else if (key == "object")
            input.object = value;
        else if (key == "field")
            input.field = value;
        else if (key == "value")
            input.value = value;
    }
    return input;
}

inline std::string FormatBoundaryInput(const BoundaryInput& input) {
    return "scene=" + input.scene + "\nstore=" + (input.save ? "save" : "scene") + "\nobject=" + input.object +
           "\nfield=" + input.field + "\nvalue=" + input.value + "\n";
}

// An object that holds numbers, as the scene file names it or the loaded scene holds it.
template <class Handle>
struct BoundaryObject {
    std::string path;
    Handle handle;
    std::vector<std::shared_ptr<CClassField>> fields;
};

namespace Detail {

inline std::string Attribute(const IXMLNode& node, const char* name) {
    const char* text = node.GetAttribute(name);
    return text != nullptr ? text : "";
}

inline void CollectXmlObjects(const std::shared_ptr<IXMLNode>& node, const std::string& path, int depth,
                              std::vector<BoundaryObject<std::shared_ptr<IXMLNode>>>& out) {
    for (int k = 0; k < node->GetChildCount(); ++k) {
        const std::shared_ptr<IXMLNode> child = node->GetChild(k);
        if (!child || !child->NameIs("OBJECT"))
            continue;
        // The first object is the scene's root: paths start below it.
        const std::string name = Attribute(*child, "NAME");
        const std::string childPath = depth == 0 ? "" : (path.empty() ? name : path + "/" + name);
        if (depth > 0) {
            auto fields = NumberFields(FindClass(Attribute(*child, "CLASSNAME")));
            if (!fields.empty())
                out.push_back({childPath, child, std::move(fields)});
        }
        CollectXmlObjects(child, childPath, depth + 1, out);
    }
}

inline void CollectLiveObjects(const std::shared_ptr<CHierarchyObject>& object, const std::string& path, bool root,
                               std::vector<BoundaryObject<std::shared_ptr<CHierarchyObject>>>& out) {
    if (!object)
        return;
    if (!root) {
        auto fields = NumberFields(object->GetClassTypeInfo());
        if (!fields.empty())
            out.push_back({path, object, std::move(fields)});
    }
    for (std::size_t k = 0; k < object->GetChildCount(); ++k) {
        const std::shared_ptr<CHierarchyObject> child = object->GetChild(k);
        if (child)
            CollectLiveObjects(child, root ? child->GetName() : path + "/" + child->GetName(), false, out);
    }
}

} // namespace Detail

// The scene file's objects that hold numbers, in file order.
inline std::vector<BoundaryObject<std::shared_ptr<IXMLNode>>> XmlBoundaryObjects(const std::shared_ptr<IXMLNode>& root) {
    std::vector<BoundaryObject<std::shared_ptr<IXMLNode>>> objects;
    Detail::CollectXmlObjects(root, "", 0, objects);
    return objects;
}

// The loaded scene's objects that hold numbers, depth first.
inline std::vector<BoundaryObject<std::shared_ptr<CHierarchyObject>>> LiveBoundaryObjects(CHierarchy& scene) {
    std::vector<BoundaryObject<std::shared_ptr<CHierarchyObject>>> objects;
    Detail::CollectLiveObjects(scene.GetRoot(), "", true, objects);
    return objects;
}

// The one named, or the one its name's hash picks.
template <class T, class Name>
const T& PickByName(const std::vector<T>& items, const std::string& wanted, Name nameOf) {
    for (const T& item : items)
        if (nameOf(item) == wanted)
            return item;
    return items[BoundaryHash(wanted) % items.size()];
}

inline const std::shared_ptr<CClassField>& PickField(const std::vector<std::shared_ptr<CClassField>>& fields,
                                                     const std::string& wanted) {
    return PickByName(fields, wanted, [](const std::shared_ptr<CClassField>& f) { return f->GetQualifiedName(); });
}

// The value written into the object's "PROPERTY" of that name, made when the file has none.
inline void StoreInXml(IXMLNode& object, const std::string& qualifiedName, const std::string& text) {
    std::shared_ptr<IXMLNode> schema = object.FindChild("SCHEMA");
    if (!schema) {
        schema = object.CreateChild();
        schema->SetName("SCHEMA");
    }
    for (int k = 0; k < schema->GetChildCount(); ++k) {
        const std::shared_ptr<IXMLNode> property = schema->GetChild(k);
        if (property && property->NameIs("PROPERTY") && Detail::Attribute(*property, "NAME") == qualifiedName) {
            property->SetText(text);
            return;
        }
    }
    const std::shared_ptr<IXMLNode> property = schema->CreateChild();
    property->SetName("PROPERTY");
    property->SetAttribute("NAME", qualifiedName);
    property->SetText(text);
}

inline std::vector<std::uint8_t> SaveScene(CHierarchy& scene) {
    auto writer = std::make_shared<CMemoryStreamWriter>();
    if (!scene.SaveCompressed(writer))
        return {};
    return writer->GetBytes();
}

// Played and skipped, saved, and the save loaded as a saved game loads it and played again.
inline void PlaySkipAndReload(CHierarchy& scene) {
    PlayScene(scene, 24, true);
    const std::vector<std::uint8_t> bytes = SaveScene(scene);
    scene.Clear();
    if (bytes.empty())
        return;
    CMemoryStreamReader reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "save");
    PlayerHierarchy again;
    if (again->LoadFromMemory(reader, true))
        PlayScene(*again.Get(), 8);
}

// One run: false when the input reached no scene or no field (nothing was played).
inline bool RunBoundary(const BoundaryInput& input) {
    const std::vector<BoundaryScene>& scenes = BoundaryScenes();
    if (scenes.empty())
        return false;
    const BoundaryScene& scene =
        PickByName(scenes, input.scene, [](const BoundaryScene& s) -> const std::string& { return s.name; });
    CMemoryStreamReader text(scene.text.data(), static_cast<std::uint32_t>(scene.text.size()), scene.name.c_str());
    const std::shared_ptr<IXMLNode> root = LoadXML(&text);
    if (!root)
        return false;
    PlayerHierarchy loaded;
    if (!input.save) {
        const auto objects = XmlBoundaryObjects(root);
        if (objects.empty())
            return false;
        const auto& object = PickByName(objects, input.object, [](const auto& o) { return o.path; });
        const std::shared_ptr<CClassField>& field = PickField(object.fields, input.field);
        StoreInXml(*object.handle, field->GetQualifiedName(), FieldText(*field, input.value));
        if (!loaded->LoadFromXml(*root))
            return false;
        PlaySkipAndReload(*loaded.Get());
        return true;
    }
    // A played scene's save with the value written over the field, as a damaged save holds it.
    if (!loaded->LoadFromXml(*root))
        return false;
    PlayScene(*loaded.Get(), 16);
    const auto objects = LiveBoundaryObjects(*loaded.Get());
    if (objects.empty())
        return false;
    const auto& object = PickByName(objects, input.object, [](const auto& o) { return o.path; });
    const std::shared_ptr<CClassField>& field = PickField(object.fields, input.field);
    field->SetFromString(static_cast<CRttiClass*>(object.handle.get()), FieldText(*field, input.value), 0);
    const std::vector<std::uint8_t> bytes = SaveScene(*loaded.Get());
    loaded->Clear();
    if (bytes.empty())
        return false;
    CMemoryStreamReader reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "save");
    PlayerHierarchy damaged;
    if (!damaged->LoadFromMemory(reader, true))
        return false;
    PlaySkipAndReload(*damaged.Get());
    return true;
}

} // namespace Velto::Fuzz
