/*
 * Turns an object's reflected fields and triggers into child nodes and back. Writing walks the
 * class table, asks a field for its text, escapes it and stores it under the qualified name.
 * Reading goes child by child: the text is chosen, unescaped, then offered to the current field of
 * that name, next to a legacy field, and at last to ApplyUnknownProperty. The checks along the way
 * log what the lenient reader makes of doubtful text and change no value. The number check runs
 * after the value is set, because it reports that value back from the object.
 */
#include "reflection/xml_object_form.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/porting_manager_interface.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "io/xml_node.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/guid_replacer.h"
#include "reflection/hierarchy_hook.h"
#include "reflection/rtti_class.h"
#include "reflection/trigger.h"

namespace Velto {
namespace {

// Pairs a character with its full entity, the leading '&' and the closing ';' included, so a match
// cannot succeed on an entity that was cut short.
struct Entity {
    char character;
    std::string_view text;
};
// In the order a reader tries them.
constexpr Entity kEntities[] = {
    {'"', "&quot;"}, {'\'', "&apos;"}, {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"},
};

// Either flag of a mask is enough to keep a field out, as the masks are tested with a plain '&'.
// Writing and reading have separate masks, so a field can be written and still be ignored when
// read.
constexpr std::uint32_t kNotWrittenToXml = kFieldFlagNotSavedNotWrittenToXml | kFieldFlagNotWrittenToXml;
constexpr std::uint32_t kNotReadFromXml = kFieldFlagNotSavedNotReadFromXml | kFieldFlagNotReadFromXml;

// Building a std::string from a null pointer is undefined, so a missing attribute or text becomes
// the empty string here.
std::string Text(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// Among the "VALUE" children: the one the device's groups select, else the
// last one without a group, else the empty text.
std::string SelectMultivaluedText(const IXMLNode& property) {
    // The two lists run in parallel: the index chosen from groups has to name the same entry of
    // grouped, so both are pushed together.
    std::vector<std::shared_ptr<IXMLNode>> grouped;
    std::vector<const char*> groups;
    std::string fallback;
    for (int i = 0; i < property.GetChildCount(); ++i) {
        const std::shared_ptr<IXMLNode> child = property.GetChild(i);
        if (!child || !child->NameIs("VALUE"))
            continue;
        const char* group = child->GetAttribute("GROUP");
        // An empty GROUP attribute counts as no group, so its value becomes the fallback instead
        // of a candidate.
        if (group != nullptr && group[0] != '\0') {
            grouped.push_back(child);
            groups.push_back(group);
        } else {
            fallback = Text(child->GetText());
        }
    }
    // Stays -1 without an engine core or a porting manager, which leads to the fallback below, as
    // does an index past the end of the list.
    std::int32_t index = -1;
    if (IKyve* core = GetEngineCore()) {
        if (const std::shared_ptr<IPortingManager> porting = core->GetPortingManager())
            index = porting->SelectGroupIndex(groups);
    }
    if (index >= 0 && static_cast<std::size_t>(index) < grouped.size())
        return Text(grouped[static_cast<std::size_t>(index)]->GetText());
    return fallback;
}

} // namespace

// The Velto:: prefix is needed: inside the member, the plain name finds the member itself and
// hides the free function that does the work.
void CRttiClass::ReadTriggersXml(const IXMLNode& triggers) {
    Velto::ReadTriggersXml(*this, triggers, GuidTagOf(*this));
}

void CheckGuidText(const CRttiClass& object, const std::string& by, const std::string& text, std::uint32_t line) {
    // Steps from one '|' to the next. "A|B" gives the pieces "A" and "B"; "A|" gives just "A", as
    // the start then equals the size; empty text gives no piece and so no message.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('|', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(start, end - start);
        KYVE_GUID read{};
        if (!ParseGuidInRange(piece.c_str(), read))
            VELTO_LOG(LogError, "%s: %s %s: %s; it is read as %s", DataPlaceOf(object, line).c_str(),
                      Quoted(by).c_str(),
                      Quoted(piece).c_str(), kGuidRangesText, FormatGuidAsWritten(read).c_str());
        start = end + 1;
    }
}

namespace {

// A negative number in an unsigned field reads as the same bits; only -1 is what the engine
// writes there itself (4294967295), and -0 is 0.
bool IsNegativeUIntText(const std::string& text) {
    // Leading blanks are skipped, so " -5" is judged like "-5".
    const std::size_t sign = text.find_first_not_of(" \t\r\n");
    if (sign == std::string::npos || text[sign] != '-')
        return false;
    const std::uint32_t read = StringToUInt(text);
    return read != 0 && read != 0xFFFFFFFFu;
}

// A warning where a number field's text holds more than its number (or a point's parts do), or
// a number its field cannot hold, with what the lenient reader made of it.
void CheckNumberText(const CRttiClass& object, const CClassField& field, const std::string& text, std::uint32_t line) {
    if (field.IsVector() || text.empty())
        return;
    // The number of ':'-joined parts the kind needs. A vec3 expects three, such as 1:2.5:3, while
    // the integer kinds expect one whole number. Kinds not listed, such as strings, leave without
    // a check.
    int count = 1;
    bool integer = false;
    switch (field.GetValueKind()) {
    case kValueInt16:
    case kValueUInt16:
    case kValueInt32:
    case kValueUInt32:
        integer = true;
        break;
    case kValueFloat:
    case kValueDouble:
        break;
    case kValueVec2:
        count = 2;
        break;
    case kValueVec3:
        count = 3;
        break;
    case kValueColor:
        count = 4;
        break;
    default:
        return;
    }
    // The form is tested before the range, so the range tests see text already accepted as a whole
    // number.
    std::string what;
    if (!IsNumberText(text, count, integer))
        what = count == 1 ? std::string("a number") : std::to_string(count) + " numbers joined by ':'";
    else if (field.GetValueKind() == kValueInt32 && !IsIntTextInRange(text))
        what = "a number from -2147483648 to 2147483647";
    else if (field.GetValueKind() == kValueUInt32 && (!IsUIntTextInRange(text) || IsNegativeUIntText(text)))
        what = "a number from 0 to 4294967295";
    else
        return;
    // ToString takes the value out of the object, so the caller must have set the field from this
    // text already; called earlier, the message would show the old value.
    std::string read;
    // An unsigned field's text form is signed (4294967295 is written -1); the maker wrote it
    // unsigned.
    if (field.GetValueKind() == kValueUInt32)
        read = UIntToString(StringToUInt(text));
    else
        field.ToString(&object, read);
    VELTO_LOG(LogWarning, "%s: %s %s is not %s; it is read as %s", DataPlaceOf(object, line).c_str(),
              Quoted(field.GetQualifiedName()).c_str(), Quoted(text).c_str(), what.c_str(), read.c_str());
}

} // namespace

// Makes one pass and does not look at its output again, so the '&' of an inserted entity is not
// escaped twice: a<b&c becomes a&lt;b&amp;c. The output is emptied first, so a buffer can be
// reused, but text must not be a view of out.
void XmlEscape(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (const char character : text) {
        bool replaced = false;
        for (const Entity& entity : kEntities) {
            if (entity.character == character) {
                out.append(entity.text);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out.push_back(character);
    }
}

void XmlUnescape(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Decodes one level: after a match the scan continues behind the entity, so &amp;lt;
        // becomes &lt; and not <. An '&' that starts no entity is copied alone and the scan goes
        // on with the next character. As in XmlEscape, text must not be a view of out.
        if (text[i] == '&') {
            const std::string_view rest = text.substr(i);
            const Entity* match = nullptr;
            for (const Entity& entity : kEntities) {
                if (rest.substr(0, entity.text.size()) == entity.text) {
                    match = &entity;
                    break;
                }
            }
            if (match != nullptr) {
                out.push_back(match->character);
                i += match->text.size();
                continue;
            }
        }
        out.push_back(text[i]);
        ++i;
    }
}

void CRttiClass::WriteXml(IXMLNode& schema) const {
    const std::shared_ptr<CClassTypeInfo>& info = GetClassTypeInfo();
    if (!info)
        return;
    WriteFieldsToXml(schema, *info);
    WriteTriggersXml(*this, schema);
}

void CRttiClass::WriteFieldsToXml(IXMLNode& schema, const CClassTypeInfo& classInfo) const {
    // Only the object's own class or a base of it describes this object's memory.
    if (!IsKindOf(&classInfo))
        return;
    std::string value;
    std::string escaped;
    for (std::size_t i = 0; i < classInfo.GetFieldCount(); ++i) {
        const std::shared_ptr<CClassField> field = classInfo.GetField(i);
        if (!field || (field->GetFlags() & kNotWrittenToXml) || !ShouldWriteField(*field))
            continue;
        value.clear();
        // Asked before the node is made, so a field without a text form leaves no empty PROPERTY
        // behind.
        if (!field->ToString(this, value))
            continue;
        const std::shared_ptr<IXMLNode> property = schema.CreateChild();
        if (!property)
            continue;
        property->SetName("PROPERTY");
        // Reading passes this attribute to FindField first, so the qualified name has to be
        // written, not the short one.
        property->SetAttribute("NAME", field->GetQualifiedName());
        XmlEscape(value, escaped);
        property->SetText(escaped);
    }
}

void CRttiClass::ReadXml(const IXMLNode& schema, const CGuidReplacer& replacer) {
    const std::shared_ptr<CClassTypeInfo>& info = GetClassTypeInfo();
    // Each field's first line: a field given again takes the later value (only an old list
    // name adds to its list). An object has few properties, so a list searched in place; the
    // names are the fields' own, which the class table keeps.
    std::vector<std::pair<std::string_view, std::uint32_t>> given;
    // A negative child count would turn into a huge size_t, so it is raised to 0 before the cast.
    given.reserve(info ? static_cast<std::size_t>(std::max(schema.GetChildCount(), 0)) : 0);
    for (int i = 0; info && i < schema.GetChildCount(); ++i) {
        const std::shared_ptr<IXMLNode> child = schema.GetChild(i);
        if (!child)
            continue;
        if (child->NameIs("PROPERTY")) {
            const char* qualified = child->GetAttribute("NAME");
            const std::shared_ptr<CClassField> field =
                qualified == nullptr || qualified[0] == '\0' ? nullptr : info->FindField(qualified);
            if (field) {
                const std::string_view fieldName = field->GetQualifiedName();
                // The list serves the warning alone: both occurrences still go to
                // ReadFieldsFromXml, and the order in the file makes the later one win.
                const auto first = std::find_if(given.begin(), given.end(),
                                                [&](const auto& entry) { return entry.first == fieldName; });
                const bool added = first == given.end();
                if (added)
                    given.emplace_back(fieldName, child->GetLine());
                else {
                    // As it is read: its entities decoded.
                    std::string later;
                    XmlUnescape(Text(child->GetText()), later);
                    VELTO_LOG(LogWarning, "%s: %s is given twice, first at line %u: the later value %s is the one read",
                              DataPlaceOf(*this, child->GetLine()).c_str(), Quoted(qualified).c_str(),
                              static_cast<unsigned>(first->second), Quoted(later).c_str());
                }
            }
            ReadFieldsFromXml(*info, *child, replacer);
        } else if (child->NameIs("TRIGGERS")) {
            ReadTriggersXml(*child);
        }
    }
    // Set even when the class has no type info and nothing was read.
    SetFlags(kObjectReadFromXml, true);
}

void CRttiClass::ReadFieldsFromXml(const CClassTypeInfo& classInfo, const IXMLNode& property,
                                   const CGuidReplacer& replacer) {
    if (!IsKindOf(&classInfo))
        return;
    const std::string qualified = Text(property.GetAttribute("NAME"));
    // Splits at the last dot, so "A.B.C" has the group "A.B" and the name "C", and a name without
    // a dot has an empty group. "A." has no name and is left alone.
    const std::size_t dot = qualified.rfind('.');
    const std::string group = dot == std::string::npos ? std::string() : qualified.substr(0, dot);
    const std::string name = dot == std::string::npos ? qualified : qualified.substr(dot + 1);
    if (name.empty())
        return;
    const char* multivalued = property.GetAttribute("MULTIVALUED");
    // Unescaping comes after the choice, so a text picked from the VALUE children is decoded just
    // like a plain one.
    const std::string raw = multivalued != nullptr && multivalued[0] == '1' ? SelectMultivaluedText(property)
                                                                             : Text(property.GetText());
    std::string text;
    XmlUnescape(raw, text);
    const std::uint32_t tag = GuidTagOf(*this);

    // A current field ends the search even when its flags forbid reading, so its text reaches
    // neither a legacy field nor ApplyUnknownProperty.
    if (const std::shared_ptr<CClassField> field = classInfo.FindField(qualified)) {
        if (field->GetFlags() & kNotReadFromXml)
            return;
        if (field->IsObjectReference())
            CheckGuidText(*this, field->GetQualifiedName(), text, property.GetLine());
        field->SetFromStringRemapped(this, text, tag, replacer);
        CheckNumberText(*this, *field, text, property.GetLine());
        return;
    }
    bool whole = false;
    const std::shared_ptr<CClassField> legacy = FindLegacyField(name, group, whole);
    // A field of the class's own table, inherited ones included: a base's old names load into
    // objects of every class derived from it.
    if (legacy && (legacy->GetOwnerClass().get() == &classInfo ||
                   classInfo.FindField(legacy->GetQualifiedName()) == legacy)) {
        if (legacy->GetFlags() & kNotReadFromXml)
            return;
        // Under an old name, a vector takes one element from each property unless whole is set, so
        // repeated properties build up the list. Appending gets no replacer, hence the separate
        // remapping once it has succeeded.
        if (!legacy->IsVector() || whole) {
            legacy->SetFromStringRemapped(this, text, tag, replacer);
            CheckNumberText(*this, *legacy, text, property.GetLine());
        } else if (legacy->AppendFromString(this, text)) {
            legacy->RemapReferences(this, replacer);
        }
        return;
    }
    // What no field takes is dropped: the maker hears where, as a misspelt name looks right.
    if (!ApplyUnknownProperty(name, group, text))
        VELTO_LOG(LogWarning, "%s: %s has no property %s; its value is dropped",
                  DataPlaceOf(*this, property.GetLine()).c_str(), GetClassName().c_str(), Quoted(qualified).c_str());
}

} // namespace Velto
