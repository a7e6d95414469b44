/*
 * Checks loaded object trees for names and GUIDs in their data that lead nowhere, and logs a
 * warning for each. CheckNamedDataWhenLoaded is the entry: it checks a root at once, or queues it
 * while a CDataCheckHold lives, and the end of the last hold works off the queue. The ForEach
 * functions walk an object's reflected fields and triggers, and the WarnOf functions judge what
 * they are handed. A GUID that no loaded object has is also looked up in the text of the game's
 * scene files, which is read once and cached. The shared state sits in function statics without
 * locks, so it belongs to one thread.
 */
#include "hierarchy/data_check.h"

#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "io/file_system.h"
#include "io/locale_system.h"
#include "io/stream_reader.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/function.h"
#include "reflection/guid_registry.h"
#include "reflection/reference_ptr.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace Velto {
namespace {

// Holds and the roots waiting for their end; the trees load and activate on the main thread.
struct SDataCheckHolds {
    // Holds nest; the queue is worked off when this returns to 0.
    int count = 0;
    // Weak, so that waiting keeps no tree alive: a root destroyed before the last hold ends is
    // skipped.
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

// Narrower than NamesSoundFile: "Door.SND" passes both, "door.ogg" only the other.
bool NamesSoundScript(std::string name) {
    ToLowerAscii(name);
    return std::string_view(name).ends_with(".snd");
}

// The first 16 bytes of a GUID: the trailing word is each tree's own.
std::string GuidKey(const KYVE_GUID& guid) {
    // Raw bytes, which may include zeros, so the length is given explicitly. The key is for
    // comparing, not for printing.
    return std::string(reinterpret_cast<const char*>(&guid.guid), sizeof(guid.guid));
}

// The GUIDs every scene file of the game's gives an object, read from their text once for each
// set of scene files the map holds; main thread only.
struct SDefinedGuids {
    std::uint64_t signature = 0;
    // Tells a cache never filled from one filled for a map whose signature happens to be 0.
    bool made = false;
    // The scene files read, as the map listed them: a save mounted beside the game adds names to
    // the map at every switch, but no scene file.
    std::vector<SFileInfo> scenes;
    // In GuidKey form, like named below, so look-ups must convert with the same function.
    std::set<std::string> keys;
    // The GUIDs a property or a trigger's connection names.
    std::set<std::string> named;
};

// Each GUID="..." value within the opening tags that start with tag ("<OBJECT", "<FUNCTION").
void ForEachTagGuid(const std::string& text, std::string_view tag, const std::function<void(std::string_view)>& visit) {
    constexpr std::string_view kAttribute = "GUID=\"";
    // The search position is moved past each tag first, so a continue goes on to the next tag and
    // cannot find the same one again.
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) {
        at += tag.size();
        const std::size_t close = text.find('>', at);
        const std::size_t guid = text.find(kAttribute, at);
        // A GUID found beyond the closing bracket belongs to a later element, so this tag has none
        // of its own.
        if (close == std::string::npos || guid == std::string::npos || guid > close)
            continue;
        const std::size_t start = guid + kAttribute.size();
        const std::size_t end = text.find('"', start);
        if (end != std::string::npos && end < close)
            visit(std::string_view(text).substr(start, end - start));
    }
}

// Each GUID of a property's text ("a|b" for a list) or a connection's attribute.
void CollectNamedGuids(const std::string& text, std::set<std::string>& outNamed) {
    const auto add = [&](std::string_view value) {
        // Running while start equals the size lets an empty last piece through harmlessly. For
        // "a|b" the pieces start at 0 and 2, and the next start, 4, ends the loop.
        for (std::size_t start = 0; start <= value.size();) {
            std::size_t end = value.find('|', start);
            if (end == std::string_view::npos)
                end = value.size();
            const std::string_view piece = value.substr(start, end - start);
            // Most property text is no GUID. Only a piece with exactly ten colons, that is eleven
            // fields, is parsed, so plain words and numbers never enter the set.
            if (std::count(piece.begin(), piece.end(), ':') == 10)
                outNamed.insert(GuidKey(ParseGuid(std::string(piece))));
            start = end + 1;
        }
    };
    constexpr std::string_view kProperty = "<PROPERTY";
    for (std::size_t at = text.find(kProperty); at != std::string::npos; at = text.find(kProperty, at)) {
        at += kProperty.size();
        const std::size_t open = text.find('>', at);
        // A self-closed property has no text, and reading on would take what follows it for its
        // value.
        if (open == std::string::npos || text[open - 1] == '/')
            continue;
        const std::size_t close = text.find('<', open);
        if (close != std::string::npos)
            add(std::string_view(text).substr(open + 1, close - open - 1));
    }
    ForEachTagGuid(text, "<FUNCTION", add);
}

// The project's scene files, lower case; main thread only.
struct SProjectScenes {
    // False until SetProjectSceneFiles is called; until then every scene file found is read.
    bool set = false;
    // Goes up with each new list, so GameDataGuids notices a changed project even when the file
    // map is the same.
    std::uint64_t generation = 0;
    std::set<std::string> names;
};

SProjectScenes& ProjectScenes() {
    static SProjectScenes scenes;
    return scenes;
}

std::string BaseNameLowered(const std::string& path) {
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name. "maps/Hall.kyvemap" becomes "hall.kyvemap".
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    ToLowerAscii(name);
    return name;
}

// Returns the cached GUID sets, refilled when needed, or null without a file system. There are
// three costs: an unchanged signature answers at once, a changed map with the same scene files
// costs one listing, and only a new project list or changed scene files cause the texts to be read
// again.
const SDefinedGuids* GameDataGuids() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core ? core->GetFileSystem() : nullptr;
    if (!files)
        return nullptr;
    static SDefinedGuids defined;
    static std::uint64_t definedFor = 0;
    const SProjectScenes& project = ProjectScenes();
    const std::uint64_t signature = files->GetMapSignature();
    if (defined.made && defined.signature == signature && definedFor == project.generation)
        return &defined;
    std::vector<SFileInfo> scenes;
    files->FindFilesByExtension({"kyvemap"}, scenes, true);
    const auto sameScenes = [&scenes](const std::vector<SFileInfo>& read) {
        // The four-iterator form of equal also compares lengths, so an added or removed scene file
        // counts as a change.
        return std::equal(scenes.begin(), scenes.end(), read.begin(), read.end(),
                          [](const SFileInfo& a, const SFileInfo& b) { return a.path == b.path && a.size == b.size; });
    };
    if (defined.made && definedFor == project.generation && sameScenes(defined.scenes)) {
        // Takes over the new signature, so the next call is answered by the quick test above
        // without listing files.
        defined.signature = signature;
        return &defined;
    }
    // The list is copied, not moved, because the loop below still runs over it. The cache counts
    // as made from here on, so a file that fails to open is not tried again until something
    // changes.
    defined = SDefinedGuids{signature, true, scenes, {}, {}};
    definedFor = project.generation;
    std::string text;
    for (const SFileInfo& scene : scenes) {
        // A scene file no node of the project loads is never shown: what only it holds
        // cannot be reached.
        if (project.set && !project.names.count(BaseNameLowered(scene.path)))
            continue;
        const std::shared_ptr<IStreamReader> stream = files->OpenForRead(scene.path, true);
        if (!stream)
            continue;
        text.resize(stream->GetSize());
        // Cuts the text to the bytes really read, so a short read leaves no filler behind to be
        // searched.
        text.resize(stream->Read(text.data(), static_cast<std::uint32_t>(text.size())));
        // An object element's own GUID, not a trigger connection's.
        ForEachTagGuid(text, "<OBJECT", [&](std::string_view guid) {
            defined.keys.insert(GuidKey(ParseGuid(std::string(guid))));
        });
        CollectNamedGuids(text, defined.named);
    }
    return &defined;
}

// Without a file system nothing counts as defined, so the answer then rests on the loaded objects
// alone.
bool GameDataDefines(const KYVE_GUID& guid) {
    const SDefinedGuids* guids = GameDataGuids();
    return guids != nullptr && guids->keys.count(GuidKey(guid)) != 0;
}

// Each text the field holds in the object: each element of a list that holds one, or the one
// value (empty where it has no text form).
void ForEachText(const CHierarchyObject& object, const CClassField& field,
                 const std::function<void(const std::string& text)>& visit) {
    const auto* values = static_cast<const CRttiClass*>(&object);
    std::string text;
    // A single value is visited even when empty, while empty list elements are skipped. Visitors
    // that care must test for empty themselves.
    if (!field.IsVector()) {
        if (!field.ToString(values, text))
            text.clear();
        visit(text);
        return;
    }
    for (std::size_t element = 0; element < field.GetCount(values); ++element) {
        text.clear();
        if (field.ElementToString(values, element, text) && !text.empty())
            visit(text);
    }
}

// Each file field of the object that holds one name, with that name.
void ForEachFileName(const CHierarchyObject& object,
                     const std::function<void(const CClassField& field, const std::string& name)>& visit) {
    const std::shared_ptr<CClassTypeInfo>& info = object.GetClassTypeInfo();
    if (!info)
        return;
    std::string name;
    for (std::size_t index = 0; index < info->GetFieldCount(); ++index) {
        const std::shared_ptr<CClassField> field = info->GetField(index);
        // Lists are left out here; ForEachText is the helper that goes through list elements.
        if (!field || !(field->GetFlags() & kFieldFlagFileName) || field->IsVector())
            continue;
        name.clear();
        if (field->ToString(static_cast<const CRttiClass*>(&object), name))
            visit(*field, name);
    }
}

} // namespace

// Leans the other way from GameDataDefines: with no files to look in it answers yes, so a caller
// does not take the GUID for unused.
bool GameDataNamesGuid(const KYVE_GUID& guid) {
    const SDefinedGuids* guids = GameDataGuids();
    return guids == nullptr || guids->named.count(GuidKey(guid)) != 0;
}

// Visits the object fields first and then the trigger connections, skipping null references in
// both. The name passed along is the field's qualified name or the trigger's name. Whether the
// target exists is left to the visitor.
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
        // One field may hold several references, so the visitor can run more than once under the
        // same name.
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
    VELTO_LOG(LogWarning, "%s: %s %s finds no object", place.c_str(), Quoted(by).c_str(),
              FormatGuidAsWritten(guid).c_str());
}

// The by text goes into the message as it is, so callers quote a field name themselves;
// WarnOfMissingTarget and WarnOfMissingFunction do the quoting on their own.
void WarnOfMissingSound(const std::string& place, const std::string& by, const std::string& name) {
    VELTO_LOG(LogWarning, "%s: %s plays the sound %s, which is no file of the game's", place.c_str(), by.c_str(),
              Quoted(name).c_str());
}

void WarnOfMissingSounds(const CHierarchyObject& object) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core ? core->GetFileSystem() : nullptr;
    if (!files)
        return;
    ForEachFileName(object, [&](const CClassField& field, const std::string& name) {
        // File fields hold other kinds of files too, so the ending decides whether this check has
        // a say.
        if (NamesSoundFile(name) && !files->Exists(name))
            WarnOfMissingSound(DataPlaceOf(object), Quoted(field.GetQualifiedName()), name);
    });
}

// Covers more than ForEachFileName: lists are included, and so are fields that are known to name
// sounds without being file fields. Text key fields are excluded even if they match otherwise.
void ForEachNamedSound(const CHierarchyObject& object,
                       const std::function<void(const CClassField& field, const std::string& name)>& visit) {
    const std::shared_ptr<CClassTypeInfo>& info = object.GetClassTypeInfo();
    if (!info)
        return;
    for (std::size_t index = 0; index < info->GetFieldCount(); ++index) {
        const std::shared_ptr<CClassField> field = info->GetField(index);
        if (!field)
            continue;
        // The vector bit is masked off so that a list of file names is treated like a single one.
        if (FieldNamesTextKey(*field) ||
            ((field->GetEditorKind() & ~kEditorKindVectorBit) != kEditorKindFileName && !field->NamesSound()))
            continue;
        // In a field meant for sounds every name counts, whatever its ending. In a general file
        // field only a name containing ".snd" does, so there "door.snd" is visited and "door.ogg"
        // is not.
        const bool soundFilter = field->NamesSound() || field->GetSecondText().find("*.snd") != std::string::npos;
        ForEachText(object, *field, [&](const std::string& name) {
            if (!name.empty() && (soundFilter || name.find(".snd") != std::string::npos))
                visit(*field, name);
        });
    }
}

void WarnOfAudioFilesForScripts(const CHierarchyObject& object) {
    ForEachNamedSound(object, [&](const CClassField& field, const std::string& name) {
        // A name with neither a script nor a sample ending passes without a warning, since nothing
        // shows it to be an audio file.
        if (!field.PlaysSoundFiles() && NamesSoundFile(name) && !NamesSoundScript(name))
            VELTO_LOG(LogWarning,
                      "%s: %s plays sound scripts only, and %s is an audio file: nothing is heard; name a "
                      "\".snd\" that plays it",
                      DataPlaceOf(object).c_str(), Quoted(field.GetQualifiedName()).c_str(), Quoted(name).c_str());
    });
}

bool FieldNamesTextKey(const CClassField& field) {
    return (field.GetEditorKind() & ~kEditorKindVectorBit) == kEditorKindString14 || field.NamesTextKey();
}

// Empty keys of single-valued fields reach the visitor as well.
void ForEachTextKey(const CHierarchyObject& object,
                    const std::function<void(const CClassField& field, const std::string& key)>& visit) {
    const std::shared_ptr<CClassTypeInfo>& info = object.GetClassTypeInfo();
    if (!info)
        return;
    for (std::size_t index = 0; index < info->GetFieldCount(); ++index) {
        const std::shared_ptr<CClassField> field = info->GetField(index);
        if (field && FieldNamesTextKey(*field))
            ForEachText(object, *field, [&](const std::string& key) { visit(*field, key); });
    }
}

void WarnOfMissingText(const std::string& place, const std::string& by, const std::string& key) {
    VELTO_LOG(LogWarning, "%s: %s shows the text key %s, which the texts lack", place.c_str(), by.c_str(),
              Quoted(key).c_str());
}

void WarnOfMissingTexts(const CHierarchyObject& object) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    if (!locale)
        return;
    ForEachTextKey(object, [&](const CClassField& field, const std::string& key) {
        // An empty key means that no text was chosen, which is no mistake.
        if (!key.empty() && !locale->TextExists(key))
            WarnOfMissingText(DataPlaceOf(object), Quoted(field.GetQualifiedName()), key);
    });
}

// Either form of the scene is enough, the named file or its binary companion. Without a file
// system the answer is yes, so that no warning rests on a look-up that could not be made.
bool SceneFileExists(const std::string& name) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core ? core->GetFileSystem() : nullptr;
    if (!files)
        return true;
    const std::string companion = CHierarchy::GetBinaryCompanionPath(name);
    return files->Exists(name) || (!companion.empty() && files->Exists(companion));
}

void WarnOfMissingSceneFiles(const CHierarchyObject& object) {
    ForEachFileName(object, [&](const CClassField& field, const std::string& name) {
        std::string lower = name;
        ToLowerAscii(lower);
        // The ending is tested on a lowered copy, while the look-up and the message use the name
        // as written.
        if (std::string_view(lower).ends_with(".kyvemap") && !SceneFileExists(name))
            VELTO_LOG(LogWarning, "%s: %s names the scene file %s, which is no file of the game's",
                      DataPlaceOf(object).c_str(), Quoted(field.GetQualifiedName()).c_str(), Quoted(name).c_str());
    });
}

// Climbs from the target to the top of its tree and searches that whole tree for a call of the
// function on the target. A call is either a trigger connection or an object whose class has a
// Function and an Object field. The first match ends the search; calls from other trees are not
// seen.
bool TreeCallsFunction(const CHierarchyObject& target, const std::string& function) {
    std::shared_ptr<CHierarchyObject> root = target.GetSelf();
    while (root && root->GetParent())
        root = root->GetParent();
    // Compared without the trailing word, which differs from tree to tree, so a reference written
    // with another trailing word still matches.
    const std::string wanted = GuidKey(target.GetGuid());
    for (CHierarchyTreeWalk walk(root); const std::shared_ptr<CHierarchyObject> object = walk.Current(); walk.Next()) {
        for (std::shared_ptr<CTrigger> trigger = object->GetFirstTrigger(); trigger; trigger = trigger->GetNext())
            for (int index = 0; index < trigger->GetConnectionCount(); ++index) {
                const FunctionBase* connection = trigger->GetConnection(index);
                const CallerBase* caller = connection != nullptr ? connection->GetCaller(false) : nullptr;
                if (caller != nullptr && connection->GetFunctionName() == function &&
                    GuidKey(caller->GetTargetGuid()) == wanted)
                    return true;
            }
        const std::shared_ptr<CClassTypeInfo>& info = object->GetClassTypeInfo();
        const std::shared_ptr<CClassField> called = info ? FindFieldQualified(*info, "Function", "") : nullptr;
        const std::shared_ptr<CClassField> on = info ? FindFieldQualified(*info, "Object", "") : nullptr;
        std::string name;
        // The name is compared before the references are visited, as nearly all objects drop out
        // at this point.
        if (!called || !on || !on->IsObjectReference() || !called->ToString(object.get(), name) || name != function)
            continue;
        bool calls = false;
        on->VisitReferences(object.get(), [&](const reference_ptr<CRttiClass>& reference) {
            // The visitor cannot stop the walk, so a match is carried through the remaining
            // references.
            calls = calls || (!reference.IsNull() && GuidKey(reference.GetGuid()) == wanted);
        });
        if (calls)
            return true;
    }
    return false;
}

// Reads the same Function and Object pair that TreeCallsFunction looks for, but reports each
// target together with the name instead of searching for one. Trigger connections are not covered.
// An object with an empty function name is not visited.
void ForEachNamedFunction(const CHierarchyObject& object,
                          const std::function<void(const std::string& by, const KYVE_GUID& target,
                                                   const std::string& function)>& visit) {
    const std::shared_ptr<CClassTypeInfo>& info = object.GetClassTypeInfo();
    const std::shared_ptr<CClassField> called = info ? FindFieldQualified(*info, "Function", "") : nullptr;
    const std::shared_ptr<CClassField> on = info ? FindFieldQualified(*info, "Object", "") : nullptr;
    std::string name;
    if (!called || !on || !on->IsObjectReference() || called->IsVector() ||
        !called->ToString(static_cast<const CRttiClass*>(&object), name) || name.empty())
        return;
    on->VisitReferences(&object, [&](const reference_ptr<CRttiClass>& reference) {
        if (!reference.IsNull())
            visit(called->GetQualifiedName(), reference.GetGuid(), name);
    });
}

bool ClassCallsFunction(const CClassTypeInfo& target, const std::string& function) {
    // The look-up is by name and signature, so a function of the same name that takes an argument
    // does not count. The signature is built once and kept.
    static const std::shared_ptr<CFunctionType> noArguments = SignatureOfTypes<void>();
    return target.FindFunction(function, noArguments.get()) != nullptr;
}

void WarnOfMissingFunction(const std::string& place, const std::string& by, const std::string& function,
                           const CClassTypeInfo& target) {
    VELTO_LOG(LogWarning, "%s: %s %s is no function of %s (its target's class) that takes nothing: nothing is called",
              place.c_str(), Quoted(by).c_str(), Quoted(function).c_str(), target.GetName().c_str());
}

void WarnOfMissingFunctions(const CHierarchyObject& object) {
    ForEachNamedFunction(object, [&](const std::string& by, const KYVE_GUID& guid, const std::string& function) {
        const std::shared_ptr<CRttiClass> target = FindObjectByGuid(guid);
        const std::shared_ptr<CClassTypeInfo> info = target ? target->GetClassTypeInfo() : nullptr;
        // A target that is not loaded has no class to ask, so nothing is said about it here.
        if (info && !ClassCallsFunction(*info, function))
            WarnOfMissingFunction(DataPlaceOf(object), by, function, *info);
    });
}

// An action is tied to an event of its parent by the start of its name. Each written child action
// with an underscore in its name is compared with the parent's field names, and one that matches
// none is reported.
void WarnOfActionsForNoEvent(const CHierarchyObject& object) {
    const std::shared_ptr<CClassTypeInfo>& info = object.GetClassTypeInfo();
    static const std::string kActionClass = "CActionLogic";
    const std::shared_ptr<CClassTypeInfo> action = FindClass(kActionClass);
    if (!info || !action)
        return;
    for (const CHierarchyObject* child : object.GetChildren()) {
        if (child == nullptr || child->GetDataLine() == 0 || !child->IsKindOf(action.get()))
            continue;
        const std::string name = child->GetName();
        // Without an underscore the name claims no event, so there is nothing to compare.
        if (name.find('_') == std::string::npos)
            continue;
        bool named = false;
        for (std::size_t index = 0; index < info->GetFieldCount() && !named; ++index) {
            const std::shared_ptr<CClassField> field = info->GetField(index);
            named = field && child->IsNamedUnderPrefix(field->GetName());
        }
        // The message shows the part before the first underscore: for "OnOpen_Play" that is
        // "OnOpen".
        if (!named)
            VELTO_LOG(LogWarning, "%s: the action's name starts with no event or group of %s (%s): it never runs",
                      DataPlaceOf(*child).c_str(), object.GetClassName().c_str(),
                      Quoted(name.substr(0, name.find('_'))).c_str());
    }
}

// Tests the upright box around the object's four world corners, so a turned object whose box
// reaches into the screen counts as visible even if its own shape does not. outBox is written only
// when the answer is true.
bool LiesWhollyOffScreen(const CHierarchyObject2D& object, std::string& outBox) {
    constexpr float kScreenWidth = 1024.0f;
    constexpr float kScreenHeight = 768.0f;
    const std::array<vec2, 4> corners = object.GetWorldCorners();
    vec2 low = corners[0];
    vec2 high = corners[0];
    for (const vec2& corner : corners) {
        low = vec2{std::min(low.x, corner.x), std::min(low.y, corner.y)};
        high = vec2{std::max(high.x, corner.x), std::max(high.y, corner.y)};
    }
    // The comparisons are strict, so a box that merely touches an edge is outside: one from x =
    // 1024 to 1100 fails low.x < 1024 and is reported.
    if (high.x > 0.0f && high.y > 0.0f && low.x < kScreenWidth && low.y < kScreenHeight)
        return false;
    outBox = FloatToString(low.x) + "," + FloatToString(low.y) + " to " + FloatToString(high.x) + "," +
             FloatToString(high.y);
    return true;
}

// Replaces the earlier list as a whole. An empty list still counts as set, and then no scene file
// is read for GUIDs at all. Names are kept without folders, so two files of the same name in
// different folders are treated alike.
void SetProjectSceneFiles(const std::vector<std::string>& names) {
    SProjectScenes& scenes = ProjectScenes();
    scenes.set = true;
    ++scenes.generation;
    scenes.names.clear();
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        scenes.names.insert(BaseNameLowered(name));
        // A node may name the scene's binary form, or the text beside it.
        const std::string companion = CHierarchy::GetBinaryCompanionPath(name);
        if (!companion.empty())
            scenes.names.insert(BaseNameLowered(companion));
    }
}

// Walks the tree from the given root and runs the checks on each object. The objects it refers to
// should be loaded by then, which is what the holds are for.
void CheckNamedData(const CHierarchyObject& root) {
    for (CHierarchyTreeWalk walk(root.GetSelf()); const std::shared_ptr<CHierarchyObject> object = walk.Current();
         walk.Next()) {
        // Only what a maker wrote: a binary form (a save, a package) is the engine's own, and
        // keeps the keys of a compacted track, which others may name, in no object.
        if (object->GetDataLine() == 0)
            continue;
        // A scene loaded on demand (a content's, a board's beside its host) may hold the object
        // later: only a GUID no scene file of the game's gives an object finds none.
        ForEachObjectReference(*object, [&](const std::string& by, const KYVE_GUID& guid) {
            // Loaded objects are asked first, so the scene texts are read only once a reference is
            // not found among them.
            if (!FindObjectByGuid(guid) && !GameDataDefines(guid))
                WarnOfMissingTarget(DataPlaceOf(*object), by, guid);
        });
        WarnOfMissingSounds(*object);
        WarnOfAudioFilesForScripts(*object);
        WarnOfActionsForNoEvent(*object);
        WarnOfMissingFunctions(*object);
        object->WarnOfDataMistakes();
    }
}

CDataCheckHold::CDataCheckHold() { ++Holds().count; }

CDataCheckHold::~CDataCheckHold() {
    SDataCheckHolds& holds = Holds();
    // Only the last hold to end goes on, and its check_ decides for the whole queue: if it is
    // false, the waiting roots are dropped unchecked.
    if (--holds.count != 0)
        return;
    // The queue is emptied into a local before any check runs, so a root reported or a hold taken
    // during the loop cannot disturb the vector being walked.
    const std::vector<std::weak_ptr<CHierarchyObject>> waiting = std::move(holds.waiting);
    holds.waiting.clear();
    for (const std::weak_ptr<CHierarchyObject>& each : waiting)
        if (const std::shared_ptr<CHierarchyObject> root = check_ ? each.lock() : nullptr)
            CheckNamedData(*root);
}

// Call it once a tree is in place. Under a hold the check waits, so that references between trees
// loaded one after another are judged when all of them are there; with no hold it runs before this
// returns.
void CheckNamedDataWhenLoaded(const std::shared_ptr<CHierarchyObject>& root) {
    if (!root)
        return;
    if (Holds().count != 0)
        Holds().waiting.push_back(root);
    else
        CheckNamedData(*root);
}

} // namespace Velto
