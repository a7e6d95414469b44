#include "hierarchy/data_check.h"

#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "io/file_system.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/function.h"
#include "reflection/guid_registry.h"
#include "reflection/reference_ptr.h"
#include "reflection/trigger.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Velto {
namespace {

// Holds and the roots waiting for their end; the trees load and activate on the main thread.
struct SDataCheckHolds {
    int count = 0;
    std::vector<std::weak_ptr<CHierarchyObject>> waiting;
};

SDataCheckHolds& Holds() {
    static SDataCheckHolds holds;
    return holds;
}

// The endings the sound manager plays a file by: a sound script, or a sample.
bool NamesSoundFile(std::string name) {
    ToLowerAscii(name);
    const std::string_view text(name);
    return text.ends_with(".snd") || text.ends_with(".wav") || text.ends_with(".ogg");
}

bool NamesSoundScript(std::string name) {
    ToLowerAscii(name);
    return std::string_view(name).ends_with(".snd");
}

} // namespace

void ForEachObjectReference(const CHierarchyObject& object,
                            const std::function<void(const std::string& by, const KYVE_GUID& guid)>& visit) {
    const std::shared_ptr<CClassTypeInfo>& info = object.GetClassTypeInfo();
    if (!info)
        return;
    const CRttiClass& start = object;
    for (std::size_t index = 0; index < info->GetFieldCount(); ++index) {
        const std::shared_ptr<CClassField> field = info->GetField(index);
        if (!field || !field->IsObjectReference())
            continue;
        field->VisitReferences(&start, [&](const reference_ptr<CRttiClass>& reference) {
            if (!reference.IsNull())
                visit(field->GetQualifiedName(), reference.GetGuid());
        });
    }
    for (std::shared_ptr<CTrigger> trigger = object.GetFirstTrigger(); trigger; trigger = trigger->GetNext()) {
        for (int index = 0; index < trigger->GetConnectionCount(); ++index) {
            const FunctionBase* connection = trigger->GetConnection(index);
            const CallerBase* caller = connection != nullptr ? connection->GetCaller(false) : nullptr;
            if (caller != nullptr && !IsNullGuid(caller->GetTargetGuid()))
                visit(trigger->GetName(), caller->GetTargetGuid());
        }
    }
}

void WarnOfMissingTarget(const std::string& place, const std::string& by, const KYVE_GUID& guid) {
    VELTO_LOG(LogWarning, "%s: \"%s\" %s finds no object", place.c_str(), by.c_str(), FormatGuidAsWritten(guid).c_str());
}

void WarnOfMissingSound(const std::string& place, const std::string& by, const std::string& name) {
    VELTO_LOG(LogWarning, "%s: %s plays the sound \"%s\", which is no file of the game's", place.c_str(), by.c_str(),
              name.c_str());
}

void WarnOfMissingSounds(const CHierarchyObject& object) {
    const std::shared_ptr<CClassTypeInfo>& info = object.GetClassTypeInfo();
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core ? core->GetFileSystem() : nullptr;
    if (!info || !files)
        return;
    std::string name;
    for (std::size_t index = 0; index < info->GetFieldCount(); ++index) {
        const std::shared_ptr<CClassField> field = info->GetField(index);
        if (!field || !(field->GetFlags() & kFieldFlagFileName) || field->IsVector())
            continue;
        name.clear();
        if (field->ToString(static_cast<const CRttiClass*>(&object), name) && NamesSoundFile(name) && !files->Exists(name))
            WarnOfMissingSound(DataPlaceOf(object), "\"" + field->GetQualifiedName() + "\"", name);
    }
}

void ForEachNamedSound(const CHierarchyObject& object,
                       const std::function<void(const CClassField& field, const std::string& name)>& visit) {
    const std::shared_ptr<CClassTypeInfo>& info = object.GetClassTypeInfo();
    if (!info)
        return;
    const auto* values = static_cast<const CRttiClass*>(&object);
    std::string value;
    for (std::size_t index = 0; index < info->GetFieldCount(); ++index) {
        const std::shared_ptr<CClassField> field = info->GetField(index);
        if (!field)
            continue;
        const std::int32_t kind = field->GetEditorKind() & ~kEditorKindVectorBit;
        if (kind == kEditorKindString14 || field->NamesTextKey() ||
            (kind != kEditorKindFileName && !field->NamesSound()))
            continue;
        const bool soundFilter = field->NamesSound() || field->GetSecondText().find("*.snd") != std::string::npos;
        const auto named = [&](const std::string& name) {
            if (!name.empty() && (soundFilter || name.find(".snd") != std::string::npos))
                visit(*field, name);
        };
        if (field->IsVector()) {
            for (std::size_t element = 0; element < field->GetCount(values); ++element)
                if (field->ElementToString(values, element, value))
                    named(value);
        } else if (field->ToString(values, value)) {
            named(value);
        }
    }
}

void WarnOfAudioFilesForScripts(const CHierarchyObject& object) {
    ForEachNamedSound(object, [&](const CClassField& field, const std::string& name) {
        if (!field.PlaysSoundFiles() && NamesSoundFile(name) && !NamesSoundScript(name))
            VELTO_LOG(LogWarning,
                      "%s: \"%s\" plays sound scripts only, and \"%s\" is an audio file: nothing is heard; name a "
                      "\".snd\" that plays it",
                      DataPlaceOf(object).c_str(), field.GetQualifiedName().c_str(), name.c_str());
    });
}

void CheckNamedData(const CHierarchyObject& root) {
    for (CHierarchyTreeWalk walk(root.GetSelf()); const std::shared_ptr<CHierarchyObject> object = walk.Current();
         walk.Next()) {
        // Only what a maker wrote: a binary form (a save, a package) is the engine's own, and
        // keeps the keys of a compacted track, which others may name, in no object.
        if (object->GetDataLine() == 0)
            continue;
        ForEachObjectReference(*object, [&](const std::string& by, const KYVE_GUID& guid) {
            if (!FindObjectByGuid(guid))
                WarnOfMissingTarget(DataPlaceOf(*object), by, guid);
        });
        WarnOfMissingSounds(*object);
        WarnOfAudioFilesForScripts(*object);
    }
}

CDataCheckHold::CDataCheckHold() { ++Holds().count; }

CDataCheckHold::~CDataCheckHold() {
    SDataCheckHolds& holds = Holds();
    if (--holds.count != 0)
        return;
    const std::vector<std::weak_ptr<CHierarchyObject>> waiting = std::move(holds.waiting);
    holds.waiting.clear();
    for (const std::weak_ptr<CHierarchyObject>& each : waiting)
        if (const std::shared_ptr<CHierarchyObject> root = check_ ? each.lock() : nullptr)
            CheckNamedData(*root);
}

void CheckNamedDataWhenLoaded(const std::shared_ptr<CHierarchyObject>& root) {
    if (!root)
        return;
    if (Holds().count != 0)
        Holds().waiting.push_back(root);
    else
        CheckNamedData(*root);
}

} // namespace Velto
