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
#include "reflection/function_def.h"
#include "reflection/rtti_class.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger_def.h"

namespace Velto {
namespace {

// What each class is for, in one line: the registry holds no text of a class's own.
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
[[maybe_unused]] constexpr SFieldMeaning kFieldMeanings[] = {
#include "app/reports/field_meanings_a_d.inc"
#include "app/reports/field_meanings_e_j.inc"
#include "app/reports/field_meanings_k_p.inc"
#include "app/reports/field_meanings_q_z.inc"
};

// Fields whose default decides how a game starts: a project that leaves them out starts otherwise
// than its maker may expect.
struct SStartingField {
    const char* className;
    const char* field;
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

std::string Anchor(const std::string& className) {
    std::string anchor;
    for (const char c : className)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
            anchor += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return anchor;
}

std::string ClassLink(const std::string& className, const std::set<std::string>& listed) {
    return listed.count(className) != 0 ? "[`" + className + "`](#" + Anchor(className) + ")" : "`" + className + "`";
}

std::string TypeName(const CClassField& field) {
    const std::shared_ptr<CTypeInfo> type = field.GetValueType();
    std::string name = type ? type->GetName() : std::string("?");
    if (field.GetFlags() & kFieldFlagBitField)
        return "flag";
    if (field.GetValueTypeRef().qualifiers & kQualifierObjectReference)
        name = "reference";
    return field.IsVector() ? "list of " + name : name;
}

std::string Takes(const CClassField& field, const std::set<std::string>& listed) {
    std::vector<std::string> parts;
    if (field.GetValueTypeRef().qualifiers & kQualifierObjectReference) {
        const std::shared_ptr<CTypeInfo> type = field.GetValueType();
        parts.push_back(std::string(field.IsVector() ? "objects of " : "an object of ") +
                        (type ? ClassLink(type->GetName(), listed) : std::string("any class")));
    }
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
        const bool wordStart = i == 0 || signature[i - 1] == '(' || signature[i - 1] == ' ' || signature[i - 1] == ',';
        if (wordStart && std::isdigit(static_cast<unsigned char>(signature[i]))) {
            std::size_t end = i;
            while (end < signature.size() && std::isdigit(static_cast<unsigned char>(signature[end])))
                ++end;
            if (end < signature.size() && signature[end] == '.') {
                i = end;
                continue;
            }
        }
        out += signature[i];
    }
    return out;
}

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
    std::map<std::string, std::shared_ptr<CClassTypeInfo>> classes;
    for (const std::shared_ptr<CClassTypeInfo>& info : ListAllClasses())
        if (info)
            classes.emplace(info->GetName(), info);
    std::set<std::string> listed;
    for (const auto& [name, info] : classes)
        listed.insert(name);
    std::map<std::string_view, std::string_view> purposes;
    for (const auto& [name, purpose] : kClassPurposes)
        purposes.emplace(name, purpose);

    SClassReference reference;
    reference.classCount = classes.size();
    std::string& out = reference.markdown;
    out += "# Classes\n\n"
           "Every class a data file may name (`CLASSNAME` in a scene, a project or a template), as the engine "
           "registers it. Written by `velto_reports --classes docs/classes.md`; a test fails when this file "
           "differs from what the engine gives, so it is written again after a change to a class's fields, "
           "events or functions.\n\n"
           "For each class: what it is for, its base class (whose fields, events and functions it has too), and "
           "its own fields, each by its name as written in data (`<PROPERTY NAME=\"...\">`), its type, its "
           "default (what an object holds when the data leaves the field out) and what it takes: a file (with "
           "the editor's filter), a text key, a sound, a class name, or an object of a class (a reference, by "
           "GUID). Fields the data cannot set are left out. Then the events it fires (the triggers an event "
           "connection names) and the functions scripts and connections may call.\n\n"
           "Fields marked **starts the game** change how a game starts when left at their default.\n\n";
    out += std::to_string(classes.size()) + " classes.\n";
    for (const auto& [name, info] : classes) {
        out += "\n## " + name + "\n\n";
        const std::shared_ptr<CClassTypeInfo> base = info->GetBaseClass();
        if (const auto purpose = purposes.find(name); purpose != purposes.end())
            out += std::string(purpose->second) + "\n\n";
        else
            reference.undescribed.push_back(name);
        out += "Base: " + (base ? ClassLink(base->GetName(), listed) : std::string("none")) + ".";
        if (!info->IsCreatable())
            out += " Not made by name: only its derived classes are.";
        out += "\n";
        const CRttiClass* object = info->IsCreatable() ? info->GetDefaultObject() : nullptr;
        std::vector<std::shared_ptr<CClassField>> fields = OwnMembers<std::shared_ptr<CClassField>>(
            *info, base.get(), &CClassTypeInfo::GetFieldCount, &CClassTypeInfo::GetField);
        std::erase_if(fields, [](const std::shared_ptr<CClassField>& field) {
            return (field->GetFlags() & (kFieldFlagNotSavedNotReadFromXml | kFieldFlagNotReadFromXml)) != 0;
        });
        std::vector<std::string> notes;
        if (!fields.empty()) {
            out += "\n| field | type | default | takes |\n|---|---|---|---|\n";
            for (const std::shared_ptr<CClassField>& field : fields) {
                const SStartingField* starting = StartingField(name, field->GetQualifiedName());
                out += "| `" + Cell(field->GetQualifiedName()) + "`" + (starting ? " **starts the game**" : "") +
                       " | " + Cell(TypeName(*field)) + " | " + Cell(object ? DefaultText(*field, object) : "") +
                       " | " + Cell(Takes(*field, listed)) + " |\n";
                if (starting)
                    notes.push_back("`" + field->GetQualifiedName() + "`: " + starting->note + ".");
            }
        }
        for (const std::string& note : notes)
            out += "\n" + note + "\n";
        const std::vector<std::shared_ptr<CTriggerDef>> events = OwnMembers<std::shared_ptr<CTriggerDef>>(
            *info, base.get(), &CClassTypeInfo::GetTriggerCount, &CClassTypeInfo::GetTriggerDef);
        if (!events.empty()) {
            out += "\nEvents:";
            for (std::size_t index = 0; index < events.size(); ++index)
                out += std::string(index == 0 ? " " : ", ") + "`" + events[index]->GetName() + "`";
            out += ".\n";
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
    return reference;
}

} // namespace Velto
