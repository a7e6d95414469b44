/*
 * Renders the class registry, joined with the purpose, meaning and action-group tables included
 * from the .inc files, as one Markdown text, and collects beside it what those tables lack or hold
 * wrongly. WriteClassReference drives it: it sorts the classes by name, indexes the tables, writes
 * a section for each class, then goes over the tables again for entries that matched nothing. The
 * helpers render one cell or answer one question about a field. IsGroup and GroupKind read a map
 * shared through GroupLists, so FindGroupLists has to run before them. A gap is recorded and the
 * writing goes on.
 */
#include "app/reports/class_reference.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include "hierarchy/data_check.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/drop_down_list.h"
#include "reflection/function_def.h"
#include "reflection/rtti_class.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger_def.h"
#include "reflection/type_info.h"

namespace Velto {
namespace {

// What each class is for, in one line: the registry holds no text of a class's own. What does not
// fit the line goes in a second paragraph below it.
struct SClassPurpose {
    const char* className;
    const char* purpose;
    // An entry may give just the first two values. The writer tests the first character, so this
    // must stay an empty string and not become null.
    const char* more = "";
};
#include "app/reports/class_purposes.inc"

// What each field a data file may set does, for a game maker; one table of entries for each range of
// class names, sorted by class then in the class's field order.
struct SFieldMeaning {
    const char* className;  // as the "## " heading of docs/classes.md
    const char* field;      // the field's name exactly as in the table's first column, without backticks
    const char* meaning;    // one line for a game maker: what the field does
    const char* values;     // "" unless the field takes one of a set of values; then each value by its
                            // number (or the name the reader takes) and meaning: "0: none; 1: additive; 2: ..."
};
// The entries live as long as the program, so WriteClassReference keeps pointers to them and uses
// an entry's address as its identity.
constexpr SFieldMeaning kFieldMeanings[] = {
#include "app/reports/field_meanings_a_d.inc"
#include "app/reports/field_meanings_e_j.inc"
#include "app/reports/field_meanings_k_p.inc"
#include "app/reports/field_meanings_q_z.inc"
};

// What each action group runs and when, for a game maker: the names an action's name may start with.
struct SActionGroup {
    const char* className;  // the class that registers the group
    const char* group;      // the group's name; an action named "<group>_..." belongs to it
    const char* when;       // when the group's actions run, or what its conditions decide
};
constexpr SActionGroup kActionGroups[] = {
#include "app/reports/action_groups.inc"
};

// Past this a purpose no longer reads as one line of the reference.
constexpr std::size_t kLineBound = 150;

// Both names must match exactly, case included. The result points into kFieldMeanings, or is null
// when the table has no entry for the field.
const SFieldMeaning* FindMeaning(const std::map<std::pair<std::string_view, std::string_view>, const SFieldMeaning*>& meanings,
                                 const std::string& className, const std::string& field) {
    const auto found = meanings.find({className, field});
    return found != meanings.end() ? found->second : nullptr;
}

// A field the registry offers a fixed set of values for: a class-name list, or an int field whose
// own name says it picks one of a set (a type, a mode, an align, a blend mode, a cursor, a direction).
bool IsEnumerated(const CClassField& field) {
    if (field.GetClassListBuilder() != nullptr)
        return true;
    const std::shared_ptr<CTypeInfo> type = field.GetValueType();
    const std::int32_t kind = type ? type->GetValueKind() : kValueNone;
    // Relies on the integer kinds standing in one unbroken run of the enumeration. A list of
    // integers is not asked for its values, while a field with a class list has already been
    // accepted above, whatever its type.
    if (field.IsVector() || (kind < kValueInt16 || kind > kValueUInt32))
        return false;
    std::string name = field.GetName();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for bytes past ASCII.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The words are sought anywhere in the lowered name: "BlendMode" matches on "mode", and so
    // would "Prototype" on "type". A match makes WriteClassReference demand a values text for the
    // field.
    for (const std::string_view word : {"type", "mode", "align", "blend", "cursor", "direction"})
        if (name.find(word) != std::string::npos)
            return true;
    return false;
}

// The registry marks the angle fields (shown in degrees, kept as the code keeps them): their line
// must say which.
bool SaysAngleUnit(const SFieldMeaning& entry) {
    // The unit may stand in either text. The space between them keeps a word from forming across
    // the seam, and the search is case-sensitive, so the unit has to be written in lower case.
    const std::string text = std::string(entry.meaning) + " " + entry.values;
    return text.find("degree") != std::string::npos || text.find("radian") != std::string::npos;
}

// A pipe would start a new table cell and a line break would end the row or list item.
bool HoldsBreak(std::string_view text) { return text.find_first_of("|\r\n") != std::string_view::npos; }

// The groups of a class whose members join by name ("<group>_..."): valueless fields the editor offers
// actions or conditions under (the class list of an action or condition class), or registered as
// event groups.
enum class EGroupKind { kNone, kActions, kConditions };

// The class lists that offer actions or conditions: those of the classes derived from the action
// and condition bases.
std::map<ClassListBuilder, EGroupKind>& GroupLists() {
    // One map for the whole process, filled by FindGroupLists and read by GroupKind. Nothing locks
    // it, so references must be written one at a time.
    static std::map<ClassListBuilder, EGroupKind> lists;
    return lists;
}

void FindGroupLists(const std::map<std::string, std::shared_ptr<CClassTypeInfo>>& classes) {
    // Without this, lists found by an earlier call would still count as group lists.
    GroupLists().clear();
    for (const auto& [name, info] : classes) {
        // A null builder must not become a key: GroupKind looks up whatever builder a field has,
        // and a valueless field without a class list would then be taken for a group.
        const ClassListBuilder builder = FindClassListProvider(name);
        if (builder == nullptr)
            continue;
        // The walk starts at the class itself and goes up, so the two bases count as well as their
        // descendants, and the nearer of them decides the kind.
        for (std::shared_ptr<CClassTypeInfo> base = info; base; base = base->GetBaseClass()) {
            if (base->GetName() == "CActionLogic" || base->GetName() == "CCondition") {
                // Where several classes share one builder, the last of them in name order sets its
                // kind.
                GroupLists()[builder] = base->GetName() == "CCondition" ? EGroupKind::kConditions : EGroupKind::kActions;
                break;
            }
        }
    }
}

EGroupKind GroupKind(const CClassField& field) {
    // A field that holds a value is no group, even when its class list offers actions: a field
    // that stores the name of an action class stays an ordinary field.
    if (field.GetValueType())
        return EGroupKind::kNone;
    if (const auto list = GroupLists().find(field.GetClassListBuilder()); list != GroupLists().end())
        return list->second;
    // Reached when the field's list is not one of the action or condition lists. Groups registered
    // under the "Events" prefix run actions.
    return field.GetGroupPrefix() == "Events" ? EGroupKind::kActions : EGroupKind::kNone;
}

bool IsGroup(const CClassField& field) { return GroupKind(field) != EGroupKind::kNone; }

// Fields whose default decides how a game starts: a project that leaves them out starts otherwise
// than its maker may expect.
struct SStartingField {
    const char* className;
    const char* field;
    // Written between "`field`: " and a full stop, so the text starts in lower case and has no
    // stop of its own.
    const char* note;
};
constexpr SStartingField kStartingFields[] = {
    {"CProject", "is_ce",
     "its default 1 starts the game as the collector's edition (its content, achievements and profile folder "
     "\"<game name>/CE\"); a standard edition sets 0"},
};

const SStartingField* StartingField(const std::string& className, const std::string& field) {
    for (const SStartingField& entry : kStartingFields)
        if (className == entry.className && field == entry.field)
            return &entry;
    return nullptr;
}

// Keeps a text inside one table cell: "a|b" becomes "a\|b", and each carriage return or line feed
// becomes a space, so a "\r\n" pair gives two.
std::string Cell(std::string text) {
    std::string out;
    for (const char c : text) {
        if (c == '|')
            out += "\\|";
        else if (c == '\n' || c == '\r')
            out += ' ';
        else
            out += c;
    }
    return out;
}

// Has to give the same id that a Markdown viewer derives from the class's heading, or the links
// lead nowhere. ASCII letters are lowered, digits, '_' and '-' are kept and the rest is dropped:
// "CZoom_Scene" gives "czoom_scene".
std::string Anchor(const std::string& className) {
    std::string anchor;
    for (const char c : className)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
            anchor += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return anchor;
}

// A class that has no section in the document is written as plain code, as a link to it would have
// no heading to reach. A listed "CItem" becomes "[`CItem`](#citem)".
std::string ClassLink(const std::string& className, const std::set<std::string>& listed) {
    return listed.count(className) != 0 ? "[`" + className + "`](#" + Anchor(className) + ")" : "`" + className + "`";
}

std::string TypeName(const CClassField& field) {
    const std::shared_ptr<CTypeInfo> type = field.GetValueType();
    std::string name = type ? type->GetName() : std::string("?");
    // Tested before the other forms, so a bit field reads "flag" whatever its value type is.
    if (field.GetFlags() & kFieldFlagBitField)
        return "flag";
    // The class of the object is not lost here: Takes names it, with a link, in its own column.
    if (field.GetValueTypeRef().qualifiers & kQualifierObjectReference)
        name = "reference";
    return field.IsVector() ? "list of " + name : name;
}

// The tests are independent, so a field may collect several parts, joined with "; ", as in "a text
// key; a class name". A field that passes none of them gets an empty cell.
std::string Takes(const CClassField& field, const std::set<std::string>& listed) {
    std::vector<std::string> parts;
    if (field.GetValueTypeRef().qualifiers & kQualifierObjectReference) {
        const std::shared_ptr<CTypeInfo> type = field.GetValueType();
        parts.push_back(std::string(field.IsVector() ? "objects of " : "an object of ") +
                        (type ? ClassLink(type->GetName(), listed) : std::string("any class")));
    }
    // The vector bit is masked off so that a list of file names is recognised as well as a single
    // one.
    if ((field.GetEditorKind() & ~kEditorKindVectorBit) == kEditorKindFileName)
        parts.push_back(field.GetSecondText().empty() ? "a file" : "a file: " + field.GetSecondText());
    if (FieldNamesTextKey(field))
        parts.push_back("a text key");
    if (field.NamesSound())
        parts.push_back(field.PlaysSoundFiles() ? "a sound script or an audio file" : "a sound script");
    if (field.GetClassListBuilder() != nullptr)
        parts.push_back("a class name");
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : "; ") + part;
    return out;
}

// The results tell different cases apart: a blank cell means there is no object to ask or the
// field gives no text, "empty" a list without elements, "none" a reference to nothing, and a pair
// of quotes an empty string.
std::string DefaultText(const CClassField& field, const CRttiClass* object) {
    if (object == nullptr)
        return "";
    if (field.IsVector()) {
        const std::size_t count = field.GetCount(object);
        if (count == 0)
            return "empty";
        std::string out;
        for (std::size_t index = 0; index < count; ++index) {
            std::string element;
            field.ElementToString(object, index, element);
            out += (index == 0 ? "" : ", ") + element;
        }
        return out;
    }
    std::string text;
    if (!field.ToString(object, text))
        return "";
    if (field.GetValueTypeRef().qualifiers & kQualifierObjectReference) {
        // A reference whose text has nothing but zeros and colons, such as "0:0", points at no
        // object. One other character, as in "0:1", makes it a real default that is shown as it
        // is.
        if (text.empty() || text.find_first_not_of("0:") == std::string::npos)
            return "none";
    }
    return text.empty() ? "\"\"" : text;
}

// Signatures as the registry writes them, without the qualifier words ("0.void Use()" reads
// "void Use()").
std::string SignatureText(const std::string& signature) {
    std::string out;
    for (std::size_t i = 0; i < signature.size(); ++i) {
        // Digits count as a qualifier only at the start of a word, so those inside a name such as
        // "Vec3" stay. "1.int Add(0.int a,0.int b)" becomes "int Add(int a,int b)".
        const bool wordStart = i == 0 || signature[i - 1] == '(' || signature[i - 1] == ' ' || signature[i - 1] == ',';
        if (wordStart && std::isdigit(static_cast<unsigned char>(signature[i]))) {
            std::size_t end = i;
            while (end < signature.size() && std::isdigit(static_cast<unsigned char>(signature[end])))
                ++end;
            // Without the dot the digits are ordinary text: the first is appended below, and the
            // following ones no longer stand at a word start.
            if (end < signature.size() && signature[end] == '.') {
                // Leaves i on the dot, which the loop's own increment then steps over. Setting it
                // past the dot would lose the first letter of the word.
                i = end;
                continue;
            }
        }
        out += signature[i];
    }
    return out;
}

// Gives the members the base does not have, in registry order. Members are compared by address,
// not by name: an inherited one is the same object in both classes, while one registered anew
// under an old name counts as the class's own. Without a base all members are own. Null entries
// are skipped.
template <class Item, class Count, class Get>
std::vector<Item> OwnMembers(const CClassTypeInfo& info, const CClassTypeInfo* base, Count count, Get get) {
    std::set<const void*> inherited;
    if (base != nullptr)
        for (std::size_t index = 0; index < (base->*count)(); ++index)
            if (const Item member = (base->*get)(index))
                inherited.insert(member.get());
    std::vector<Item> own;
    for (std::size_t index = 0; index < (info.*count)(); ++index)
        if (const Item member = (info.*get)(index); member && inherited.count(member.get()) == 0)
            own.push_back(member);
    return own;
}

} // namespace

SClassReference WriteClassReference() {
    // The map's name order makes the output the same from run to run, which the comparison with
    // the stored document needs. Of two classes with one name the first listed is kept.
    std::map<std::string, std::shared_ptr<CClassTypeInfo>> classes;
    for (const std::shared_ptr<CClassTypeInfo>& info : ListAllClasses())
        if (info)
            classes.emplace(info->GetName(), info);
    std::set<std::string> listed;
    for (const auto& [name, info] : classes)
        listed.insert(name);
    // Has to come before the first IsGroup call, which is in the collection of groupNames below;
    // with an empty map only the "Events" groups would be recognised.
    FindGroupLists(classes);
    // The keys are views into the table's own strings, so nothing is copied. The first entry for a
    // class wins.
    std::map<std::string_view, const SClassPurpose*> purposes;
    for (const SClassPurpose& entry : kClassPurposes)
        purposes.emplace(entry.className, &entry);

    SClassReference reference;
    // Each entry's key once: a second entry for one field (two tables merged) is named as such.
    std::map<std::pair<std::string_view, std::string_view>, const SFieldMeaning*> meanings;
    // Entries that some table row has used, by address; the pass after the sections reports the
    // others.
    std::set<const SFieldMeaning*> used;
    for (const SFieldMeaning& entry : kFieldMeanings) {
        if (!meanings.emplace(std::pair<std::string_view, std::string_view>(entry.className, entry.field), &entry).second)
            reference.fieldGaps.push_back(std::string(entry.className) + " \"" + entry.field + "\": a second entry");
        // Checked for a second entry too, so one entry can give two gaps. Cell would still escape
        // the text; the gap asks for the table itself to be mended.
        if (HoldsBreak(entry.meaning) || HoldsBreak(entry.values))
            reference.fieldGaps.push_back(std::string(entry.className) + " \"" + entry.field +
                                          "\": a '|' or a line break in its line");
    }
    std::map<std::pair<std::string_view, std::string_view>, const SActionGroup*> groupTimes;
    for (const SActionGroup& entry : kActionGroups)
        groupTimes.emplace(std::pair<std::string_view, std::string_view>(entry.className, entry.group), &entry);
    // The group names of all classes together, so that an event can be told apart from a group of
    // the same name in some other class.
    std::set<std::string> groupNames;
    for (const auto& [name, info] : classes)
        for (std::size_t index = 0; index < info->GetFieldCount(); ++index)
            if (const std::shared_ptr<CClassField> field = info->GetField(index); field && IsGroup(*field))
                groupNames.insert(field->GetName());

    reference.classCount = classes.size();
    std::string& out = reference.markdown;
    out += "# Classes\n\n"
           "Every class a data file may name (`CLASSNAME` in a scene, a project or a template), as the engine "
           "registers it. Written by `velto_reports --classes docs/classes.md`; a test fails when this file "
           "differs from what the engine gives, so it is written again after a change to a class's fields, "
           "events or functions.\n\n"
           "For each class: what it is for, its base class (whose fields, events, groups and functions it has "
           "too), and its own fields, each by its name as written in data (`<PROPERTY NAME=\"...\">`), its type, "
           "its default (what an object holds when the data leaves the field out), what it takes (a file, with "
           "the editor's filter; a text key; a sound; a class name; or an object of a class, a reference by "
           "GUID) and what it does, with the values it takes where it takes one of a set. Fields the data "
           "cannot set are left out. Then its events, its action groups and the functions scripts and "
           "connections may call.\n\n"
           "Events and action groups are two ways of making something happen, and they do not mix. An "
           "**event** (a trigger) is fired by the object's code; an event connection of the data names the "
           "event and the function it calls. An **action group** is a name an action's name starts with: an "
           "action (or a condition) placed under the object and named `<group>_<anything>` (as "
           "`OnFinished_ShowDoor`) belongs to the group and runs when the object runs the group; an action "
           "whose name starts with no group of its object's class never runs, and the data check warns of "
           "it. An event's name never makes an action run, even where it looks like a group's: where a "
           "class's event has the name of a group (its own or another class's), it is said beside it.\n\n"
           "Fields marked **starts the game** change how a game starts when left at their default.\n\n";
    out += std::to_string(classes.size()) + " classes.\n";
    for (const auto& [name, info] : classes) {
        out += "\n## " + name + "\n\n";
        const std::shared_ptr<CClassTypeInfo> base = info->GetBaseClass();
        if (const auto purpose = purposes.find(name); purpose != purposes.end()) {
            out += std::string(purpose->second->purpose) + "\n\n";
            if (purpose->second->more[0] != '\0')
                out += std::string(purpose->second->more) + "\n\n";
            // Counts bytes, not characters, so a letter outside ASCII weighs more than one.
            // Exactly 150 still passes.
            if (std::string_view(purpose->second->purpose).size() > kLineBound)
                reference.longPurposes.push_back(name);
        } else {
            reference.undescribed.push_back(name);
        }
        out += "Base: " + (base ? ClassLink(base->GetName(), listed) : std::string("none")) + ".";
        if (!info->IsCreatable())
            out += " Not made by name: only its derived classes are.";
        out += "\n";
        // A class that cannot be created has no object to read defaults from, and its default
        // column stays blank.
        const CRttiClass* object = info->IsCreatable() ? info->GetDefaultObject() : nullptr;
        const std::vector<std::shared_ptr<CClassField>> members = OwnMembers<std::shared_ptr<CClassField>>(
            *info, base.get(), &CClassTypeInfo::GetFieldCount, &CClassTypeInfo::GetField);
        // The table works on a copy, because the action groups are later drawn from the full
        // member list, including those that data cannot set.
        std::vector<std::shared_ptr<CClassField>> fields = members;
        std::erase_if(fields, [](const std::shared_ptr<CClassField>& field) {
            return (field->GetFlags() & (kFieldFlagNotSavedNotReadFromXml | kFieldFlagNotReadFromXml)) != 0;
        });
        std::vector<std::string> notes;
        if (!fields.empty()) {
            out += "\n| field | type | default | takes | meaning |\n|---|---|---|---|---|\n";
            for (const std::shared_ptr<CClassField>& field : fields) {
                // Meanings and starting fields are looked up by the qualified name, while groups
                // and events go by the plain one.
                const std::string fieldName = field->GetQualifiedName();
                const SStartingField* starting = StartingField(name, fieldName);
                const SFieldMeaning* meaning = FindMeaning(meanings, name, fieldName);
                std::string meaningText;
                const std::string place = name + " \"" + fieldName + "\"";
                // A field without an entry gives this one gap; the checks on values and angle unit
                // apply only where there is an entry to judge.
                if (meaning == nullptr) {
                    reference.fieldGaps.push_back(place + ": no line on what it does");
                } else {
                    used.insert(meaning);
                    meaningText = meaning->meaning;
                    // With the meaning "How it blends" and the values "0: none; 1: additive" the
                    // cell reads "How it blends Values: 0: none; 1: additive". With an empty
                    // meaning it starts at "Values:".
                    if (meaning->values[0] != '\0')
                        meaningText += std::string(meaningText.empty() ? "" : " ") + "Values: " + meaning->values;
                    if (std::string_view(meaning->meaning).empty())
                        reference.fieldGaps.push_back(place + ": an empty line");
                    if (meaning->values[0] == '\0' && IsEnumerated(*field))
                        reference.fieldGaps.push_back(place + ": takes one of a set of values, and its values are not said");
                    if ((field->GetFlags() & kFieldFlagAngle) != 0 && !SaysAngleUnit(*meaning))
                        reference.fieldGaps.push_back(place + ": an angle whose unit (degrees or radians) is not said");
                }
                // Types, defaults and file filters come from the registry and may hold a pipe, so
                // each cell's text passes through Cell before it joins the row.
                out += "| `" + Cell(fieldName) + "`" + (starting ? " **starts the game**" : "") + " | " +
                       Cell(TypeName(*field)) + " | " + Cell(object ? DefaultText(*field, object) : "") + " | " +
                       Cell(Takes(*field, listed)) + " | " + Cell(meaningText) + " |\n";
                if (starting)
                    notes.push_back("`" + fieldName + "`: " + starting->note + ".");
            }
        }
        // Held back until the table is complete, as a paragraph between two rows would end it.
        for (const std::string& note : notes)
            out += "\n" + note + "\n";
        // Taken from the class's full field list and not only its own members, so an event that
        // shares its name with an inherited group is recognised as both.
        std::set<std::string> ownGroupNames;
        for (std::size_t index = 0; index < info->GetFieldCount(); ++index)
            if (const std::shared_ptr<CClassField> field = info->GetField(index); field && IsGroup(*field))
                ownGroupNames.insert(field->GetName());
        // A group registered twice under one name is one group to the name look-up.
        std::vector<std::shared_ptr<CClassField>> groups = members;
        std::set<std::string> seenGroups;
        // Keeps the first group of each name. The order of the tests matters: a field that is no
        // group must not enter its name, or a later group of that name would be dropped. The set
        // is captured by reference because the algorithm may copy the predicate.
        std::erase_if(groups, [&seenGroups](const std::shared_ptr<CClassField>& field) {
            return !IsGroup(*field) || !seenGroups.insert(field->GetName()).second;
        });
        const bool hasOwnGroups = !groups.empty();
        const std::vector<std::shared_ptr<CTriggerDef>> events = OwnMembers<std::shared_ptr<CTriggerDef>>(
            *info, base.get(), &CClassTypeInfo::GetTriggerCount, &CClassTypeInfo::GetTriggerDef);
        if (!events.empty()) {
            out += "\nEvents:";
            std::vector<std::string> eventNotes;
            for (std::size_t index = 0; index < events.size(); ++index) {
                const std::string& event = events[index]->GetName();
                out += std::string(index == 0 ? " " : ", ") + "`" + event + "`";
                // Three cases: the name is also a group of this class, so both ways work; it is a
                // group only elsewhere, or this class has groups of its own, so a reader could
                // mistake the event for one; or neither, and no note is needed.
                if (ownGroupNames.count(event) != 0)
                    eventNotes.push_back("`" + event + "` is both an event and an action group of this class: "
                                         "connect a function to the event, or name actions `" + event +
                                         "_...`; the group runs as its line below says.");
                else if (groupNames.count(event) != 0 || hasOwnGroups)
                    eventNotes.push_back("`" + event + "` is an event only: an action named `" + event +
                                         "_...` under this class never runs; connect a function to the event.");
            }
            out += ".\n";
            for (const std::string& note : eventNotes)
                out += "\n" + note + "\n";
        }
        if (hasOwnGroups) {
            out += "\nAction groups (a child named `<group>_...` belongs to the group):\n\n";
            for (const std::shared_ptr<CClassField>& group : groups) {
                // Looked up under the class being written. An inherited group is not repeated
                // here; it is listed in the section of the class that brings it in.
                const auto time = groupTimes.find({name, group->GetName()});
                out += "- `" + group->GetName() + "` (" +
                       (GroupKind(*group) == EGroupKind::kConditions ? "conditions" : "actions") + "): ";
                if (time != groupTimes.end()) {
                    out += std::string(time->second->when) + "\n";
                } else {
                    // Ends the list item even without a text, so that the next group starts on its
                    // own line.
                    out += "\n";
                    reference.groupGaps.push_back(name + " \"" + group->GetName() + "\"");
                }
            }
        }
        const std::vector<std::shared_ptr<CFunctionDef>> functions = OwnMembers<std::shared_ptr<CFunctionDef>>(
            *info, base.get(), &CClassTypeInfo::GetFunctionCount, &CClassTypeInfo::GetFunction);
        if (!functions.empty()) {
            out += "\nFunctions:";
            for (std::size_t index = 0; index < functions.size(); ++index)
                out += std::string(index == 0 ? " " : ", ") + "`" + SignatureText(functions[index]->GetSignatureText()) + "`";
            out += ".\n";
        }
    }
    // The comparison with the map leaves out a second entry for the same field, which was already
    // reported. The at() cannot throw, since each entry's key was put in the map or was there
    // before it. An entry for a field that data cannot set is reported here too, as no row used
    // it.
    for (const SFieldMeaning& entry : kFieldMeanings)
        if (used.count(&entry) == 0 && meanings.at({entry.className, entry.field}) == &entry)
            reference.fieldGaps.push_back(std::string(entry.className) + " \"" + entry.field +
                                          "\": an entry naming no field of its class");
    for (const SActionGroup& entry : kActionGroups) {
        // Unlike the field meanings, this text is written without passing through Cell, so a line
        // break in it would really split the list item.
        if (HoldsBreak(entry.when) || std::string_view(entry.when).empty())
            reference.groupGaps.push_back(std::string(entry.className) + " \"" + entry.group +
                                          "\": an empty line, or a '|' or a line break in it");
        // An entry whose class is not registered leaves named false and is reported like one with
        // a wrong group name.
        const auto found = classes.find(entry.className);
        bool named = false;
        // The loop must stop at the first match: named is assigned anew for each field, and the
        // next one would set it back to false.
        if (found != classes.end())
            for (std::size_t index = 0; index < found->second->GetFieldCount() && !named; ++index)
                if (const std::shared_ptr<CClassField> field = found->second->GetField(index))
                    named = IsGroup(*field) && field->GetName() == entry.group;
        if (!named)
            reference.groupGaps.push_back(std::string(entry.className) + " \"" + entry.group + "\": no group of its class");
    }
    return reference;
}

} // namespace Velto
