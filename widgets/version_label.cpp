/*
 * Composes a label's text from a prefix, the project's edition and version, and the build date.
 * BuildVersionText makes the whole string and picks among an editor placeholder, an error text, an
 * iOS form and the usual form. It runs on creation, after loading and again in LayoutText, so the
 * text is rebuilt each time the label is laid out. The same parts are listed by CharacterSets for
 * the font reports.
 */
#include "widgets/version_label.h"

#include "core/host_project.h"
#include "core/kyve_interface.h"
#include "io/json_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/typed_field.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace Velto {

VELTO_RTTI_CLASS(CVersionLabel, CBaseLabel, "CVersionLabel", 0);

namespace {

// Three letters a month without separators, so the offset of a name divided by 3 is its index from
// 0.
constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr std::int32_t kPlatformIos = 2;

} // namespace

// Example: "Jul  4 2031" finds "Jul" at offset 18, 18 / 3 + 1 is month 7, and the result is
// "20310704". Text that does not give a word and two numbers returns an empty string.
std::string FormatBuildDate(const char* compilerDate) {
    char month[8] = {};
    int day = 0;
    int year = 0;
    if (std::sscanf(compilerDate, "%7s %d %d", month, &day, &year) != 3)
        return std::string();
    // The length test comes first because strstr would also find a shorter piece such as "J".
    const char* found = std::strlen(month) == 3 ? std::strstr(kMonths, month) : nullptr;
    const int monthNumber = found ? static_cast<int>(found - kMonths) / 3 + 1 : 0;
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, monthNumber, day);
    return text;
}

std::string GetBuildDateText() {
#ifdef VELTO_SOURCE_DATE_EPOCH
    // Reproducible builds give their date as seconds since 1970 (UTC).
    const std::chrono::sys_days days =
        std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(VELTO_SOURCE_DATE_EPOCH)));
    // The count was floored to whole days, so any second of a UTC day gives the same date: 86399
    // is still 19700101.
    const std::chrono::year_month_day date(days);
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
#else
    return FormatBuildDate(__DATE__);
#endif
}

bool CVersionLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CVersionLabel;
    ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Version label prefix", VELTO_FIELD_OFFSET(C, prefix_))),
                    kFieldFlagStringEditor14);
    SetFieldDescription(
        classInfo->AddField(CreateBoolField("", "Append build date", VELTO_FIELD_OFFSET(C, appendBuildDate_))),
        "When selected, build date will be appended to Version Label");
    return true;
}

void CVersionLabel::BuildVersionText(std::string& outText) const {
    outText.clear();
    IKyve* core = GetEngineCore();
    // With editor listeners present the text is a fixed placeholder, and neither project nor
    // version is looked up.
    if (core != nullptr && core->HasEditorModeListeners()) {
        outText = "(Runtime generated value)";
        return;
    }
    // Two forms of the date: the error text below shows it even when "Append build date" is off,
    // while the other texts use datePart, which is then empty.
    const std::string date = GetBuildDateText();
    const std::string datePart = appendBuildDate_ ? date : std::string();
    // This reference keeps the owner alive while the raw project pointer from the cast is in use.
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    auto* project = dynamic_cast<IHostProject*>(owner.get());
    if (project == nullptr) {
        outText = prefix_ + " (error: no project) " + date;
        return;
    }
    // On iOS the version is read from the JSON manager instead of the project's "Version"
    // property, and the edition is left out.
    if (core != nullptr && core->GetPlatformIndex() == kPlatformIos) {
        const std::shared_ptr<IJSONManager> json = core->GetJSONManager();
        const std::string version = json ? json->GetString("version") : std::string();
        outText = prefix_ + " " + version + "  " + datePart;
        return;
    }
    std::string version;
    if (const std::shared_ptr<IProperty> property = owner->FindProperty("Version", ""))
        property->GetString(version);
    // With the prefix "Build ", version 1.4 and a CE project this gives "Build CE_1.4_20310704".
    // The separators stay when version or date is empty.
    outText = prefix_ + (project->IsCE() ? "CE" : "SE") + "_" + version + "_" + datePart;
}

std::vector<std::string> CVersionLabel::CharacterSets() const {
    std::vector<std::string> sets{kMonths, "(error: no project)", "0123456789", "+-. /_!:;=@*[]()#%^&vVeErRsion",
                                  "SE", "CE"};
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    // The version is added only when the owner is a project, the same condition under which
    // BuildVersionText reads the property.
    if (dynamic_cast<IHostProject*>(owner.get()) != nullptr) {
        std::string version;
        if (const std::shared_ptr<IProperty> property = owner->FindProperty("Version", ""))
            property->GetString(version);
        sets.push_back(version);
    }
    return sets;
}

bool CVersionLabel::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                          std::vector<std::string>& list, const std::string& characters) {
    // For the prefix field the answer is the label's font name, since the prefix is drawn in that
    // font; other properties go to the base class.
    if (propertyName != "Version label prefix")
        return CBaseLabel::CollectPropertyValues(propertyName, index, list, characters);
    list.push_back(fontName_);
    return true;
}

void CVersionLabel::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CBaseLabel::CollectPropertyPairs(list);
    for (std::string& characters : CharacterSets())
        list.emplace_back(fontName_, std::move(characters));
}

void CVersionLabel::OnCreated(bool createdWhileLoading) {
    CBaseLabel::OnCreated(createdWhileLoading);
    // During loading the text is left to OnLoaded, which composes it after the base class has
    // finished its own loading step.
    if (!createdWhileLoading)
        BuildVersionText(text_);
}

void CVersionLabel::OnLoaded() {
    CBaseLabel::OnLoaded();
    BuildVersionText(text_);
}

// Composes nothing itself: the layout this asks for goes through LayoutText, which rebuilds the
// text.
void CVersionLabel::RefreshTexts() { MarkLayout(); }

void CVersionLabel::LayoutText() {
    // Must come before the base layout, which would otherwise lay out the previous text.
    BuildVersionText(text_);
    CBaseLabel::LayoutText();
}

} // namespace Velto
