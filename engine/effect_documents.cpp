// Particle-effect documents: a 32-bit XML length L (0: the XML runs to the end), the
// hierarchy's XML form, then per curve-capable object in collection order its curves: the
// number of properties that use curves, and per property its name, its curve count and per
// curve a presence word followed by the curve's own record.
#include "engine/effect_documents.h"

#include <cstdint>
#include <string>

#include "core/log.h"
#include "core/path_utils.h"
#include "core/platform_helpers.h"
#include "core/string_utils.h"
#include "engine/kyve.h"
#include "game/effects/particle_document.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "io/file_system.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "io/xml_node.h"
#include "io/xml_node_ex.h"
#include "reflection/field_property.h"
#include "reflection/value.h"
#include "scene/curve.h"
#include "scene/curve_manager.h"

namespace Velto {
namespace {

constexpr std::int32_t kCurveBlockMode = 1;

// "Particle effect mode" of the root; 1 when the root has no such property.
std::int32_t EffectMode(const std::shared_ptr<CHierarchyObject>& root) {
    const std::shared_ptr<IProperty> mode = root ? root->FindProperty("Particle effect mode", "") : nullptr;
    return mode ? mode->GetIntValue() : kCurveBlockMode;
}

// A 32-bit count whose items take at least itemBytes each; false at the end of the stream
// or when the bytes left cannot hold them.
bool ReadCount(IStreamReader& reader, std::uint32_t itemBytes, std::uint32_t& out) {
    out = 0;
    if (reader.ReadU32(out) != 4)
        return false;
    return static_cast<std::uint64_t>(out) * itemBytes <= BytesLeft(reader);
}

bool ReadBoundedString(IStreamReader& reader, std::string& out) {
    std::uint32_t length = 0;
    if (reader.ReadU32(length) != 4 || length > BytesLeft(reader))
        return false;
    out.resize(length);
    return length == 0 || reader.Read(out.data(), length) == length;
}

// A curve record where the stream holds one; when it cannot be read (an unknown kind is
// passed over by its length), a curve at the single point (0, 0). False at the end of the
// stream, which ends the block.
bool ReadCurveEntry(IStreamReader& reader, CCurveManager& manager, std::shared_ptr<ICurve>& out) {
    std::uint32_t present = 0;
    if (reader.ReadU32(present) != 4)
        return false;
    out = present != 0 ? manager.ReadCurve(reader, "") : nullptr;
    if (!out) {
        out = manager.CreateCurve("", "", 1);
        if (out)
            out->AddPoint(vec2{0.0f, 0.0f});
    }
    return true;
}

// The curve lists of the objects, in their order. A count the bytes left cannot back, or a
// name or curve running past the end, ends the block: the objects not reached keep the
// curves of the XML load, as does a property whose saved count is 0.
void ReadCurveBlock(IStreamReader& reader, CCurveManager& manager,
                    const std::vector<std::shared_ptr<CHierarchyObject>>& objects) {
    for (const std::shared_ptr<CHierarchyObject>& object : objects) {
        ICurveParams* params = AsCurveParams(*object);
        std::uint32_t entries = 0;
        // Each entry holds at least a name length and a curve count.
        if (!ReadCount(reader, 8, entries))
            return;
        for (std::uint32_t entry = 0; entry < entries; ++entry) {
            std::string name;
            std::uint32_t count = 0;
            if (!ReadBoundedString(reader, name) || !ReadCount(reader, 4, count))
                return;
            CurveList curves;
            curves.reserve(count);
            for (std::uint32_t k = 0; k < count; ++k) {
                std::shared_ptr<ICurve> curve;
                if (!ReadCurveEntry(reader, manager, curve))
                    return;
                curves.push_back(std::move(curve));
            }
            if (count != 0 && params != nullptr)
                params->SetCurves(name, curves);
        }
    }
}

void WriteCurveBlock(IStreamWriter& writer, const std::vector<std::shared_ptr<CHierarchyObject>>& objects) {
    for (const std::shared_ptr<CHierarchyObject>& object : objects) {
        ICurveParams* params = AsCurveParams(*object);
        // An object of a look-alike class keeps the slot the reader expects.
        std::vector<std::string> used;
        for (std::int32_t index = 0; params != nullptr && index < params->GetCurveParamCount(); ++index) {
            const std::string name = params->GetCurveParamName(index);
            const std::shared_ptr<IProperty> useCurve = object->FindProperty("Use Curve", name);
            if (useCurve && useCurve->GetBoolValue())
                used.push_back(name);
        }
        writer.Write32(static_cast<std::uint32_t>(used.size()));
        for (const std::string& name : used) {
            const CurveList curves = params->GetCurves(name);
            writer.WriteString(name);
            writer.Write32(static_cast<std::uint32_t>(curves.size()));
            for (const std::shared_ptr<ICurve>& curve : curves) {
                writer.Write32(static_cast<std::uint32_t>(curve ? 1 : 0));
                if (curve)
                    curve->Save(writer);
            }
        }
    }
}

} // namespace

void CollectParticleObjects(std::vector<std::shared_ptr<CHierarchyObject>>& list,
                            const std::shared_ptr<CHierarchyObject>& object) {
    if (!object)
        return;
    const std::string& className = object->GetClassName();
    if (className != "CParticleSystem" &&
        (className.find("CEmitter") != std::string::npos || className.find("CParticle") != std::string::npos))
        list.push_back(object);
    for (std::size_t k = 0; k < object->GetChildCount(); ++k)
        CollectParticleObjects(list, object->GetChild(k));
}

std::shared_ptr<IHierarchy> CKyve::CreateEffect(const std::string& folder, const std::string& fileName,
                                                std::int32_t mode) {
    const std::shared_ptr<IHierarchy> document = CreateHierarchy(true, false);
    if (!document || folder.empty())
        return document;
    const std::size_t dot = fileName.rfind('.');
    const std::string name = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    document->SetName(name);
    const std::shared_ptr<CHierarchyObject> root = document->NewObject(name, "CParticleSystem", nullptr);
    if (root) {
        if (const std::shared_ptr<IProperty> property = root->FindProperty("Particle effect mode", ""))
            property->SetInt(mode);
    }
    SaveEffectToFile(document, folder, fileName);
    return document;
}

std::shared_ptr<IHierarchy> LoadEffectDocument(IStreamReader& reader, std::uint32_t guidTagFlag, bool hierarchyFlag,
                                               CCurveManager* curves) {
    const std::shared_ptr<CHierarchy> document = CreateHierarchy(hierarchyFlag, false);
    if (!document)
        return nullptr;
    document->SetGuidTag(guidTagFlag);
    const char* streamName = reader.GetName();
    const std::string fileName = streamName != nullptr ? streamName : "";
    std::uint32_t length = 0;
    const bool lengthRead = reader.ReadU32(length) == 4;
    const std::shared_ptr<IXMLNode> node = CreateXMLNode();
    // A length past the end leaves nothing to parse and no curve block to trust.
    const bool fits = lengthRead && length <= BytesLeft(reader);
    if (node && fits)
        node->Parse(&reader, length);
    document->SetName(GetFileBaseName(fileName));
    if (!node || !fits || !node->NameIs("HIERARCHY")) {
        VELTO_LOG(LogWarning, "Particle effect document %s is damaged: it loads without emitters",
                  Quoted(fileName).c_str());
        return document;
    }
    document->LoadFromXml(*node, nullptr);
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    const std::shared_ptr<CHierarchyObject> root = document->GetRoot();
    CollectParticleObjects(objects, root);
    if (curves != nullptr && EffectMode(root) == kCurveBlockMode)
        ReadCurveBlock(reader, *curves, objects);
    return document;
}

std::shared_ptr<IHierarchy> CKyve::LoadEffect(const std::shared_ptr<IStreamReader>& reader, std::uint32_t guidTagFlag,
                                              bool hierarchyFlag) {
    return reader ? LoadEffectDocument(*reader, guidTagFlag, hierarchyFlag, curves_.get()) : nullptr;
}

std::shared_ptr<IHierarchy> CKyve::LoadEffectFromFile(const std::string& fileName, std::uint32_t guidTagFlag,
                                                      bool hierarchyFlag) {
    if (fileName.empty() || !fileSystem_)
        return nullptr;
    const std::shared_ptr<IStreamReader> reader = fileSystem_->OpenForRead(fileName, true);
    if (!reader) {
        VELTO_LOG(LogWarning, "Particle effect document %s cannot be opened", Quoted(fileName).c_str());
        return nullptr;
    }
    return LoadEffect(reader, guidTagFlag, hierarchyFlag);
}

void CKyve::SaveEffect(const std::shared_ptr<IHierarchy>& document, const std::shared_ptr<IStreamWriter>& writer) {
    const std::shared_ptr<CHierarchy> tree = std::static_pointer_cast<CHierarchy>(document);
    const std::shared_ptr<IXMLNode> node = tree && writer ? CreateXMLNode() : nullptr;
    if (!node || !tree->SaveToXml(*node))
        return;
    const std::uint32_t start = writer->Tell();
    writer->Write32(std::uint32_t{0});
    node->WriteXML(writer.get());
    const std::uint32_t length = writer->Tell() - start - 4;
    const std::uint8_t word[4] = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                                  static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
    writer->WriteAt(word, sizeof(word), start);
    const std::shared_ptr<CHierarchyObject> root = tree->GetRoot();
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    for (std::size_t k = 0; root && k < root->GetChildCount(); ++k)
        CollectParticleObjects(objects, root->GetChild(k));
    if (EffectMode(root) == kCurveBlockMode)
        WriteCurveBlock(*writer, objects);
}

void CKyve::SaveEffectToFile(const std::shared_ptr<IHierarchy>& document, const std::string& folder,
                             const std::string& fileName) {
    // The name is joined to the folder: it must stay one plain component inside it.
    if (!IsSafePathComponent(fileName)) {
        VELTO_LOG(LogWarning, "Particle effect document not saved: %s is not a plain file name",
                  Quoted(fileName).c_str());
        return;
    }
    if (!document || !fileSystem_)
        return;
    const int flags = fileSystem_->IsInSearchFolders(folder) ? 0 : kWriteUnmapped;
    SaveEffect(document, fileSystem_->OpenForWrite(fileName, folder, flags));
}

} // namespace Velto
