// CHierarchy's editor-side passes: the optimisation of a tree for a built
// game with its statistics report, and the collectors of the resource reports.
#include "hierarchy/hierarchy_statistics.h"

#include "core/kyve_interface.h"
#include "core/string_utils.h"
#include "core/thread.h"
#include "hierarchy/data_check.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_locks.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/missing_resource.h"
#include "hierarchy/optimize_hooks.h"
#include "io/file_system.h"
#include "io/locale_system.h"
#include "io/stream_writer.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto {
namespace {

// Guarded by the creation lock, which OptimizeAndReport holds throughout.
SOptimizeTotals runningTotals;

// Compared only with GetPropertyEditorKind in HasGroupField, to pick out the properties that name
// a child group.
constexpr std::int32_t kPropertyKindGroup = 1;
// An exclusive bound on the key alone, without the ".snd" suffix: a key of 199 bytes still gets
// its voice-over looked up, one of 200 does not.
constexpr std::size_t kLongestSoundKey = 200;

// The classes of higher layers, by their registered names; empty while the
// layer is not linked in.
struct OptimizedClasses {
    // The lookups run each time this struct is built, and OptimizeAndReport builds one per call,
    // so a class registered between two calls is found by the second. The shared pointers hold the
    // class infos for the length of the pass.
    std::shared_ptr<CClassTypeInfo> group = FindClass("CGroup");
    std::shared_ptr<CClassTypeInfo> platformFilter = FindClass("CPlatformFilter");
    std::shared_ptr<CClassTypeInfo> delayAction = FindClass("CDelayAction");
    std::shared_ptr<CClassTypeInfo> groupAction = FindClass("CGroupAction");
    std::shared_ptr<CClassTypeInfo> track = FindClass("CTrack");
    std::shared_ptr<CClassTypeInfo> lipsyncMajor = FindClass("CInvokeLipsyncMajorCommentAction");
    std::shared_ptr<CClassTypeInfo> lipsync = FindClass("CInvokeLipsyncCommentAction");
    std::shared_ptr<CClassTypeInfo> panel = FindClass("CPanel");
    std::shared_ptr<CClassTypeInfo> action = FindClass("CActionLogic");
    std::shared_ptr<CClassTypeInfo> condition = FindClass("CCondition");
    std::shared_ptr<CClassTypeInfo> key = FindClass("CKey");
};

// A null class info matches nothing, so a step aimed at an unregistered class turns into a no-op
// instead of needing its own check.
bool IsKind(const CHierarchyObject& object, const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo && object.IsKindOf(classInfo.get());
}

// Unlike IsKind, this rejects derived classes. The steps that delete by class use it where a
// subclass may carry behaviour of its own, as with CGroup or CDelayAction.
bool IsExactly(const CHierarchyObject& object, const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo && object.IsClassExactly(classInfo.get());
}

bool HasGroupField(const CHierarchyObject& object, const std::string& name) {
    for (std::size_t index = 0; index < object.GetPropertyCount(); ++index) {
        if (object.GetPropertyEditorKind(index) != kPropertyKindGroup)
            continue;
        const std::shared_ptr<IProperty> property = object.GetProperty(index);
        if (property && property->GetName() == name)
            return true;
    }
    return false;
}

// A hidden CGroup standing for a named group of its parent.
bool IsFlattenableGroup(const CHierarchyObject& object, const OptimizedClasses& classes) {
    // The root has no parent, hence the null test ahead of the dereference; a hidden group at the
    // root is therefore not flattened.
    const CHierarchyObject* parent = object.GetParentObject();
    return object.IsHidden() && IsExactly(object, classes.group) && parent != nullptr &&
           HasGroupField(*parent, object.GetName());
}

// The filter counts only if "Remove" exists, can be read as a bool and is true. A failed read
// yields false, so in doubt the object stays in the tree.
bool IsRemovalFilter(const CHierarchyObject& object, const OptimizedClasses& classes) {
    if (!IsKind(object, classes.platformFilter))
        return false;
    const std::shared_ptr<IProperty> remove = object.FindProperty("Remove", "");
    bool on = false;
    return remove && remove->GetBool(on) && on;
}

// A missing property and an empty one both come back as an empty string; CollectItemTextures
// relies on that to drop incomplete items.
std::string PropertyText(const CHierarchyObject& object, const std::string& name) {
    const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
    return property ? property->GetText() : std::string();
}

} // namespace

SOptimizeTotals GetOptimizeTotals() {
    // OptimizeAndReport holds the same lock for its whole run, so this waits for a running pass to
    // end and the two counters in the copy belong together.
    ScopedLock lock(HierarchyCreationLock());
    return runningTotals;
}

// With 30 removed, 70 left and totals of 50 out of 400, the bracket reads "[TOTAL: 50 from 400,
// 12%]": 5000 / 400 is 12.5 and integer division cuts it. The total's second number counts
// examined objects, while left counts survivors only.
std::string FormatRemovedObjectsLine(std::int32_t removed, std::int32_t left, const SOptimizeTotals& totals) {
    // 64 bits: the totals times 100 would overflow long before the totals do.
    const std::int64_t percent =
        totals.objects == 0 ? 0 : std::int64_t{totals.removed} * 100 / std::int64_t{totals.objects};
    return FormatString(" Removed objects: %d form %d, [TOTAL: %d from %d, %lld%%]", removed, left, totals.removed,
                        totals.objects, static_cast<long long>(percent));
}

// The order of the passes matters: removals come first, then actions left childless, then group
// flattening, then the hooks on what remains. A null report skips only the text; the tree is still
// changed and the totals still grow.
void CHierarchy::OptimizeAndReport(const std::shared_ptr<IStreamWriter>& report) {
    ScopedLock lock(HierarchyCreationLock());
    const OptimizedClasses classes;
    IOptimizeHooks* hooks = GetOptimizeHooks();

    // The tree is listed once before anything is deleted, so no walk runs over a tree that is
    // changing. Weak pointers let deleted objects really go away, and the size of the list later
    // serves as the examined count.
    std::vector<std::weak_ptr<CHierarchyObject>> objects;
    for (CHierarchyTreeWalk walk(GetRoot()); auto object = walk.Current(); walk.Next())
        objects.push_back(object);
    const auto eachLiving = [&objects](auto&& visit) {
        // The lock fails for freed objects, and IsInHierarchy drops those that left the tree but
        // are still owned elsewhere. The local shared pointer keeps the object alive while visit
        // deletes it.
        for (const auto& entry : objects) {
            if (const std::shared_ptr<CHierarchyObject> object = entry.lock(); object && object->IsInHierarchy())
                visit(object);
        }
    };

    eachLiving([&](const std::shared_ptr<CHierarchyObject>& object) {
        if (object->IsHidden() && IsExactly(*object, classes.group)) {
            // A hidden group goes if it is empty, or if its parent has no group property of that
            // name. The returns keep a deleted object from reaching the filter test below and
            // being deleted twice.
            if (object->GetChildCount() == 0) {
                DeleteObjectByGuid(object->GetGuid());
                return;
            }
            const CHierarchyObject* parent = object->GetParentObject();
            if (parent != nullptr && !HasGroupField(*parent, object->GetName())) {
                DeleteObjectByGuid(object->GetGuid());
                return;
            }
        }
        if (IsRemovalFilter(*object, classes))
            DeleteObjectByGuid(object->GetGuid());
    });

    eachLiving([&](const std::shared_ptr<CHierarchyObject>& object) {
        // Runs after the first pass so that an action whose last child was just removed, say a
        // platform filter, is seen as childless here.
        if (object->GetChildCount() == 0 &&
            (IsExactly(*object, classes.delayAction) || IsExactly(*object, classes.groupAction)))
            DeleteObjectByGuid(object->GetGuid());
    });

    eachLiving([&](const std::shared_ptr<CHierarchyObject>& group) {
        // Tested at visit time, so a group that an earlier visit renamed or moved is judged by its
        // present name and parent.
        if (!IsFlattenableGroup(*group, classes))
            return;
        const std::shared_ptr<CHierarchyObject> parent = group->GetParent();
        const std::string prefix = group->GetName() + "_";
        // Each successful move takes the child out of the group, so index 0 is the next one and
        // the loop ends when the list is empty. A child "Key" of group "Items" becomes
        // "Items_Key".
        while (group->GetChildCount() > 0) {
            const std::shared_ptr<CHierarchyObject> child = group->GetChild(0);
            // A name free in both lists, so neither the rename nor the move
            // can be refused; the prefix keeps the child in the named group.
            std::string name = prefix + child->GetName();
            // MakeUniqueName is given only the parent, so its result has to be tested against the
            // group again. The child already bearing the name is no clash.
            while (HasChildNamed(parent, name) || (group->FindChild(name) && group->FindChild(name) != child))
                name = MakeUniqueName(parent.get(), name);
            // Giving up here leaves the group in place with its remaining children; going on would
            // either loop forever on the same child or delete the group with children inside.
            if (!child->Rename(name) || !child->Reparent(parent, false))
                return;
        }
        DeleteObjectByGuid(group->GetGuid());
    });

    if (hooks != nullptr) {
        eachLiving([&](const std::shared_ptr<CHierarchyObject>& object) {
            // The hook is called for tracks only, and its true result means that the track itself
            // is to be deleted.
            if (IsKind(*object, classes.track) && hooks->OptimizeTrackKeys(*object))
                DeleteObjectByGuid(object->GetGuid());
        });
        eachLiving([&](const std::shared_ptr<CHierarchyObject>& object) {
            if (IsKind(*object, classes.lipsyncMajor) || IsKind(*object, classes.lipsync))
                hooks->HandOverLipsyncText(*object);
        });
    }

    std::int32_t left = 0;
    eachLiving([&](const std::shared_ptr<CHierarchyObject>&) { ++left; });
    const auto examined = static_cast<std::int32_t>(objects.size());
    // Derived from the survivors, not counted at each delete, so objects that vanished together
    // with a parent are included: 100 examined and 70 left give 30.
    const std::int32_t removed = examined - left;
    // Updated before the report is written, so the total in the report's line includes this pass,
    // and passes without a report count too.
    runningTotals.objects += examined;
    runningTotals.removed += removed;
    if (!report)
        return;

    report->WriteRaw("<font size=\"4\">Objects: " + std::to_string(left) +
                     HtmlEscape(FormatRemovedObjectsLine(removed, left, runningTotals)) + "</font>");
    std::int32_t panels = 0;
    std::int32_t emptyPanels = 0;
    std::int32_t panelFamily = 0;
    std::int32_t actions = 0;
    std::int32_t conditions = 0;
    std::int32_t keys = 0;
    eachLiving([&](const std::shared_ptr<CHierarchyObject>& object) {
        if (IsExactly(*object, classes.panel)) {
            ++panels;
            // Without hooks no texture name can be asked for, and the empty count stays 0.
            if (hooks != nullptr && hooks->GetPanelTextureName(*object).empty())
                ++emptyPanels;
        } else if (IsKind(*object, classes.action)) {
            ++actions;
        } else if (IsKind(*object, classes.condition)) {
            ++conditions;
        } else if (IsKind(*object, classes.key)) {
            ++keys;
        }
        // Stands outside the chain above because it counts exact panels as well as derived ones.
        // The report subtracts: 12 in the family with 9 exact panels gives 3 derived.
        if (IsKind(*object, classes.panel))
            ++panelFamily;
    });
    report->WriteRaw("<ul><li>Panels: " + std::to_string(panels) + "( empty: " + std::to_string(emptyPanels) +
                     ")</li>");
    report->WriteRaw("<li>Derived from panel: " + std::to_string(panelFamily - panels) + "</li>");
    report->WriteRaw("<li>Actions: " + std::to_string(actions) + "</li>");
    report->WriteRaw("<li>Conditions: " + std::to_string(conditions) + "</li>");
    report->WriteRaw("<li>Keys: " + std::to_string(keys) + "</li></ul></br>");
}

void CHierarchy::CollectSoundAndTextUsage(std::vector<std::string>& soundFiles, std::vector<std::string>& textKeys,
                                          std::vector<std::string>& missingTexts,
                                          std::vector<SMissingResource>* missing) {
    std::vector<SNamedResource> names;
    CollectResourceNames(names);
    AddSoundAndTextUsage(GetEngineCoreLink(), names, soundFiles, textKeys, missingTexts, missing);
}

// Only gathers and appends names, without checking that anything exists; that is left to
// AddSoundAndTextUsage, which needs no tree.
void CHierarchy::CollectResourceNames(std::vector<SNamedResource>& names) {
    std::vector<std::string> codeSounds;
    std::vector<std::string> codeKeys;
    for (CHierarchyTreeWalk walk(GetRoot()); auto object = walk.Current(); walk.Next()) {
        if (!object->GetClassTypeInfo())
            continue;
        std::string path;
        const auto add = [&](const std::string& field, const std::string& name, bool textKey) {
            // The full path is built at the object's first name and reused for the rest, so
            // objects without resources never pay for it.
            if (path.empty())
                path = object->GetFullPath();
            names.push_back({path, field, name, textKey});
        };
        ForEachTextKey(*object, [&](const CClassField& field, const std::string& key) {
            add(field.GetQualifiedName(), key, true);
        });
        ForEachNamedSound(*object, [&](const CClassField& field, const std::string& name) {
            add(field.GetQualifiedName(), name, false);
        });
        // The vectors are shared by all objects to reuse their memory; without clearing, earlier
        // names would be listed again under this object's path.
        codeSounds.clear();
        codeKeys.clear();
        object->CollectCodeResourceNames(codeSounds, codeKeys);
        // Names that come from code have no field, which the empty field string records.
        for (const std::string& sound : codeSounds)
            add("", sound, false);
        for (const std::string& key : codeKeys)
            add("", key, true);
    }
}

// Appends to the output lists without removing duplicates. With a null core no file and no text is
// found, so every non-empty name ends up as missing. An absent voice-over is not reported.
void CHierarchy::AddSoundAndTextUsage(IKyve* core, const std::vector<SNamedResource>& names,
                                      std::vector<std::string>& soundFiles, std::vector<std::string>& textKeys,
                                      std::vector<std::string>& missingTexts, std::vector<SMissingResource>* missing) {
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    const std::shared_ptr<IFileSystem> files = core ? core->GetFileSystem() : nullptr;
    const auto exists = [&](const std::string& path) { return files && files->Exists(path); };
    // A sound script adds its samples before itself; any other file plays as it is.
    const auto addSound = [&](const std::string& path) {
        // The core is used unchecked because both callers test exists first, which is true only
        // when a file system came from a non-null core.
        core->GetSoundFileReferences(path, soundFiles);
        soundFiles.push_back(path);
    };
    for (const SNamedResource& named : names) {
        if (!named.textKey) {
            if (named.name.empty())
                continue;
            if (exists(named.name))
                addSound(named.name);
            else if (missing)
                missing->push_back({"", named.objectPath, named.field, named.name, true});
            continue;
        }
        const std::string& key = named.name;
        // Recorded whether or not the text exists, and even when empty; only the missing-text
        // check skips empty keys.
        textKeys.push_back(key);
        if (!key.empty() && !(locale && locale->TextExists(key))) {
            // This list holds ready HTML, hence the escaping, while the entry for missing keeps
            // the raw key and path.
            missingTexts.push_back("<b>" + HtmlEscape(key) + "</b> (" + HtmlEscape(named.objectPath) + ")</br>");
            if (missing)
                missing->push_back({"", named.objectPath, named.field, key, false});
        }
        // A text's voice-over is the sound named after its key.
        if (key.size() < kLongestSoundKey && exists(key + ".snd"))
            addSound(key + ".snd");
    }
}

// The two lists run in parallel: names[i] belongs to textures[i]. Each class gets its own walk, so
// entries come grouped by class, not in tree order.
void CHierarchy::CollectItemTextures(std::vector<std::string>& names, std::vector<std::string>& textures) {
    const auto eachOfClass = [this](const char* className, auto&& visit) {
        const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className);
        if (!classInfo)
            return;
        for (CHierarchyTreeWalk walk(GetRoot()); auto object = walk.Current(); walk.Next()) {
            if (object->IsKindOf(classInfo.get()))
                visit(*object);
        }
    };
    // Adds both strings or neither, which keeps the lists aligned.
    const auto add = [&](const std::string& name, const std::string& texture) {
        if (name.empty() || texture.empty())
            return;
        names.push_back(name);
        textures.push_back(texture);
    };
    eachOfClass("CHOItem", [&](const CHierarchyObject& item) {
        add(PropertyText(item, "HO Item name"), PropertyText(item, "Texture Name"));
    });
    eachOfClass("CItem", [&](const CHierarchyObject& item) {
        const std::string texture = PropertyText(item, "Texture Name");
        add(PropertyText(item, "Item name"), texture);
        // An item with both names yields two entries with the same texture; if this name is empty,
        // only the first remains.
        add(PropertyText(item, "Item name (multiple instances)"), texture);
    });
    eachOfClass("CItemV2Def", [&](const CHierarchyObject& item) {
        // The property names differ between the classes even in capitals, and a misspelt one gives
        // empty text, so the item would silently drop out.
        add(PropertyText(item, "Item Name"), PropertyText(item, "Default Texture Name"));
    });
}

} // namespace Velto
