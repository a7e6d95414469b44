#include "game/diary/diary_page_generator.h"

#include "game/diary/diary_objective.h"
#include "game/diary/diary_page_generation_area.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/guid_replacer.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/targets/diary.h"
#include "widgets/label.h"

#include <cstring>

namespace Velto {

VELTO_RTTI_CLASS(CDiaryPageGenerator, CPanel, "CDiaryPageGenerator", 0);

namespace {

constexpr std::uint32_t kGuidBytes = 16;

// The GUID part of a reference as the saved record holds it: Data1, Data2, Data3
// little-endian, then the eight Data4 bytes.
void EncodeGuidPart(const KYVE_GUID& guid, std::uint8_t* out) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(guid.guid.Data1 >> (8 * i));
    for (int i = 0; i < 2; ++i) {
        out[4 + i] = static_cast<std::uint8_t>(guid.guid.Data2 >> (8 * i));
        out[6 + i] = static_cast<std::uint8_t>(guid.guid.Data3 >> (8 * i));
    }
    std::memcpy(out + 8, guid.guid.Data4, 8);
}

// The trailing word is not stored: it reads back as 0.
KYVE_GUID DecodeGuidPart(const std::uint8_t* in) {
    KYVE_GUID guid{};
    for (int i = 0; i < 4; ++i)
        guid.guid.Data1 |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    guid.guid.Data2 = static_cast<std::uint16_t>(in[4] | (in[5] << 8));
    guid.guid.Data3 = static_cast<std::uint16_t>(in[6] | (in[7] << 8));
    std::memcpy(guid.guid.Data4, in + 8, 8);
    return guid;
}

} // namespace

// Entries.

CObjective::CObjective(const std::shared_ptr<CDiaryObjective>& objective,
                       const std::shared_ptr<CDiaryPageGenerator>& generator, bool withStateIcon) {
    objective_.AssignShared(objective);
    generator_.AssignShared(generator);
    if (!generator)
        return;
    const std::string name = objective ? objective->GetName() : std::string();
    // The hierarchy makes each name unique among the siblings, so two objectives of one name
    // still get two pairs of labels.
    titleLabel_.AssignShared(DynamicCast<CLabel>(generator->CreateChild("CLabel", "title_" + name)));
    descriptionLabel_.AssignShared(DynamicCast<CLabel>(generator->CreateChild("CLabel", "desc_" + name)));
    const std::shared_ptr<CLabel> title = titleLabel_.Lock();
    if (withStateIcon && title)
        statePanel_.AssignShared(DynamicCast<CPanel>(title->CreateChild("CPanel", "state_" + name)));
}

bool CObjective::Read(IStreamReader& reader, const CGuidReplacer* replacer) {
    std::uint8_t bytes[kRecordSize];
    if (reader.Read(bytes, kRecordSize) != kRecordSize)
        return false;
    const auto guidAt = [&](std::uint32_t index) {
        const KYVE_GUID guid = DecodeGuidPart(bytes + index * kGuidBytes);
        return replacer != nullptr && !IsNullGuid(guid) ? replacer->Map(guid) : guid;
    };
    titleLabel_.SetGuid(guidAt(0));
    descriptionLabel_.SetGuid(guidAt(1));
    objective_.SetGuid(guidAt(2));
    generator_.SetGuid(guidAt(3));
    statePanel_.SetGuid(guidAt(4));
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(bytes[80 + i]) << (8 * i);
    std::memcpy(&extraSpace_, &bits, sizeof(bits));
    return true;
}

bool CObjective::Write(IStreamWriter& writer) const {
    std::uint8_t bytes[kRecordSize] = {};
    EncodeGuidPart(titleLabel_.GetGuid(), bytes);
    EncodeGuidPart(descriptionLabel_.GetGuid(), bytes + kGuidBytes);
    EncodeGuidPart(objective_.GetGuid(), bytes + 2 * kGuidBytes);
    EncodeGuidPart(generator_.GetGuid(), bytes + 3 * kGuidBytes);
    // The panel only while it exists; the other four as stored.
    if (const std::shared_ptr<CPanel> panel = statePanel_.Lock())
        EncodeGuidPart(panel->GetGuid(), bytes + 4 * kGuidBytes);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &extraSpace_, sizeof(bits));
    for (int i = 0; i < 4; ++i)
        bytes[80 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return writer.Write(bytes, kRecordSize) == kRecordSize;
}

bool CObjective::IsFor(const std::shared_ptr<CDiaryObjective>& objective) const {
    return objective && GetObjective() == objective;
}

std::shared_ptr<CDiaryObjective> CObjective::GetObjective() const { return objective_.Lock(); }

std::shared_ptr<CDiaryPageGenerator> CObjective::GetGenerator() const { return generator_.Lock(); }

std::shared_ptr<CLabel> CObjective::GetTitleLabel() const { return titleLabel_.Lock(); }

std::shared_ptr<CLabel> CObjective::GetDescriptionLabel() const { return descriptionLabel_.Lock(); }

std::shared_ptr<CPanel> CObjective::GetStatePanel() const { return statePanel_.Lock(); }

std::string CObjective::GetTitleText() const {
    const std::shared_ptr<CLabel> title = GetTitleLabel();
    return title ? title->GetText() : std::string();
}

void CObjective::ApplyStyle(const std::shared_ptr<CLabel>& label, const std::shared_ptr<CDiaryObjectiveStyle>& style,
                            bool title) {
    if (!label || !style)
        return;
    label->SetFontName(style->GetFontName());
    if (const std::shared_ptr<CDiaryObjective> objective = GetObjective())
        label->SetText(title ? objective->GetTitle() : objective->GetDescription());
    label->SetColor(style->GetColor());
}

void CObjective::ApplyTitleStyle(const std::shared_ptr<CDiaryObjectiveStyle>& style) {
    ApplyStyle(GetTitleLabel(), style, true);
}

void CObjective::ApplyDescriptionStyle(const std::shared_ptr<CDiaryObjectiveStyle>& style) {
    ApplyStyle(GetDescriptionLabel(), style, false);
}

void CObjective::SetWidth(float width) {
    const std::shared_ptr<CLabel> title = GetTitleLabel();
    const std::shared_ptr<CLabel> description = GetDescriptionLabel();
    if (!title || !description)
        return;
    title->SetWidth(width);
    description->SetWidth(width);
}

float CObjective::GetHeight() const {
    const std::shared_ptr<CLabel> title = GetTitleLabel();
    const std::shared_ptr<CLabel> description = GetDescriptionLabel();
    return title && description ? title->GetHeight() + description->GetHeight() : 0.0f;
}

void CObjective::SetPosition(const vec2& position) {
    const std::shared_ptr<CLabel> title = GetTitleLabel();
    const std::shared_ptr<CLabel> description = GetDescriptionLabel();
    if (!title || !description)
        return;
    title->SetPosition(position);
    description->SetPosition({position.x, position.y + title->GetHeight()});
}

void CObjective::AttachTo(const std::shared_ptr<CDiaryPageGenerationArea>& area) {
    const std::shared_ptr<CLabel> title = GetTitleLabel();
    const std::shared_ptr<CLabel> description = GetDescriptionLabel();
    if (!area || !title || !description)
        return;
    area->SetPivot({0.0f, 0.0f});
    title->Reparent(area, false);
    description->Reparent(area, false);
    SetWidth(area->GetWidth());
}

// Whatever label is left takes part, so that no lone label stays on every page.
void CObjective::SetLabelsVisible(bool visible) {
    if (const std::shared_ptr<CLabel> title = GetTitleLabel())
        title->SetVisible(visible);
    if (const std::shared_ptr<CLabel> description = GetDescriptionLabel())
        description->SetVisible(visible);
}

void CObjective::Show() { SetLabelsVisible(true); }

void CObjective::Hide() { SetLabelsVisible(false); }

// Pages.

bool CDiaryPageGenerator::page_area::TryAdd(const std::shared_ptr<CObjective>& entry) {
    const std::shared_ptr<CDiaryPageGenerationArea> target = area.Lock();
    if (!target || !entry)
        return false;
    const float height = target->GetHeight();
    float remaining = height;
    for (const std::shared_ptr<CObjective>& placed : entries)
        remaining = static_cast<float>(static_cast<double>(remaining) -
                                       (static_cast<double>(placed->GetHeight()) + placed->GetExtraSpace()));
    entry->SetWidth(target->GetWidth());
    if (!(entry->GetHeight() <= remaining))
        return false;
    entries.push_back(entry);
    entry->AttachTo(target);
    entry->SetPosition({0.0f, height - remaining});
    return true;
}

void CDiaryPageGenerator::page_area::SetVisible(bool visible) {
    for (const std::shared_ptr<CObjective>& entry : entries) {
        if (visible)
            entry->Show();
        else
            entry->Hide();
    }
}

bool CDiaryPageGenerator::single_page::TryAdd(
    const std::shared_ptr<CObjective>& entry,
    const std::vector<reference_ptr<CDiaryPageGenerationArea>>& generatorAreas) {
    if (!areas.empty() && areas.back().TryAdd(entry))
        return true;
    // Every area not yet opened is offered in turn, so an entry that only a later, larger
    // area takes still finds its place, as admission promised it would.
    while (areas.size() < generatorAreas.size()) {
        areas.push_back(page_area{generatorAreas[areas.size()], {}});
        if (areas.back().TryAdd(entry))
            return true;
    }
    return false;
}

void CDiaryPageGenerator::single_page::SetVisible(bool visible) {
    for (page_area& area : areas)
        area.SetVisible(visible);
}

// The generator.

bool CDiaryPageGenerator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDiaryPageGenerator;
    CClassTypeInfo::BeginGroup("");
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        ok = field != nullptr && ok;
        return field;
    };
    const auto style = [&](const char* name, std::uint16_t offset) {
        add(classInfo->AddField(CreateReferenceField<CDiaryObjectiveStyle>("", name, offset)));
    };
    const auto key = [&](const char* name, std::uint16_t offset) {
        add(ApplyFieldFlags(classInfo->AddField(CreateStringField("", name, offset)), kFieldFlagStringEditor14));
    };
    const auto image = [&](const char* name, std::uint16_t offset) {
        add(SetFieldSecondText(
            ApplyFieldFlags(classInfo->AddField(CreateStringField("", name, offset)), kFieldFlagFileName),
            kImageFileFilter));
    };
    style("Active title font style", VELTO_FIELD_OFFSET(C, activeTitleStyle_));
    style("Inactive title font style", VELTO_FIELD_OFFSET(C, inactiveTitleStyle_));
    style("Active desc font style", VELTO_FIELD_OFFSET(C, activeDescStyle_));
    style("Inactive desc font style", VELTO_FIELD_OFFSET(C, inactiveDescStyle_));
    add(classInfo->AddField(CreateReferenceField<CLabel>("", "Completed objective label",
                                                         VELTO_FIELD_OFFSET(C, completedObjectiveLabel_))));
    key("Completed objective label prefix", VELTO_FIELD_OFFSET(C, completedObjectiveLabelPrefix_));
    add(classInfo->AddField(
        CreateReferenceField<CLabel>("", "Added objective label", VELTO_FIELD_OFFSET(C, addedObjectiveLabel_))));
    key("Added objective label prefix", VELTO_FIELD_OFFSET(C, addedObjectiveLabelPrefix_));
    add(classInfo->AddField(
        CreateReferenceField<CWidget>("", "Change to notes control", VELTO_FIELD_OFFSET(C, changeToNotesControl_))));
    image("Objective accomplished image", VELTO_FIELD_OFFSET(C, objectiveAccomplishedImage_));
    image("Objective not accomplished image", VELTO_FIELD_OFFSET(C, objectiveNotAccomplishedImage_));
    key("Objective title hint", VELTO_FIELD_OFFSET(C, objectiveTitleHint_));
    add(classInfo->AddField(
        CreateColorField("", "Objective title hint color", VELTO_FIELD_OFFSET(C, objectiveTitleHintColor_))));
    image("Objective title hint background texture", VELTO_FIELD_OFFSET(C, objectiveTitleHintBackgroundTexture_));
    // Chosen from the cursor types; 0 shows none.
    add(ApplyFieldFlags(
        classInfo->AddField(CreateIntField("", "Objective title cursor", VELTO_FIELD_OFFSET(C, objectiveTitleCursor_))),
        kFieldFlag40));
    add(SetFieldDescription(
        classInfo->AddField(CreateBoolField("", "Sort objectives", VELTO_FIELD_OFFSET(C, sortObjectives_))),
        "When checked new objectives are inserted on first page and uncompleted always precede completed "
        "objectives"));
    add(SetFieldDescription(classInfo->AddField(CreateBoolField("", "Description also switches",
                                                                VELTO_FIELD_OFFSET(C, descriptionAlsoSwitches_))),
                            "When checked, description label also switches to notes tab like title label"));
    add(SetFieldDescription(
        classInfo->AddField(CreateFloatField("", "Entry extra space", VELTO_FIELD_OFFSET(C, entryExtraSpace_))),
        "Space added after each entry"));
    return ok;
}

CDiaryPageGenerator::CDiaryPageGenerator() = default;

CDiaryPageGenerator::~CDiaryPageGenerator() = default;

void CDiaryPageGenerator::Destroy() {
    CPanel::Destroy();
    entries_.clear();
    pages_.clear();
    tab_ = reference_ptr<CHierarchyObject>();
}

void CDiaryPageGenerator::CollectAreas() {
    const std::shared_ptr<CHierarchyObjectCollection> found =
        CollectDescendantsOfClass(CDiaryPageGenerationArea::StaticClassInfo());
    if (!found)
        return;
    for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
        areas_.emplace_back(DynamicCast<CDiaryPageGenerationArea>(object));
}

std::shared_ptr<CHierarchyObject> CDiaryPageGenerator::FindTab() {
    if (std::shared_ptr<CHierarchyObject> tab = ResolveNamedClass(tab_, kDiaryTabClass))
        return tab;
    for (CHierarchyObject* parent = GetParentObject(); parent != nullptr; parent = parent->GetParentObject()) {
        if (kDiaryTabClass.IsClassOf(*parent)) {
            std::shared_ptr<CHierarchyObject> tab = parent->GetSelf();
            tab_.AssignObject(tab);
            return tab;
        }
    }
    return nullptr;
}

void CDiaryPageGenerator::SortEntries() {
    std::vector<std::shared_ptr<CObjective>> sorted;
    sorted.reserve(entries_.size());
    for (const bool completed : {false, true}) {
        for (const std::shared_ptr<CObjective>& entry : entries_) {
            const std::shared_ptr<CDiaryObjective> objective = entry->GetObjective();
            if (objective && (objective->GetState() == CDiaryObjective::kCompleted) == completed)
                sorted.push_back(entry);
        }
    }
    // A dropped entry's labels would otherwise stay wherever they were last shown.
    for (const std::shared_ptr<CObjective>& entry : entries_) {
        if (!entry->GetObjective())
            entry->Hide();
    }
    entries_ = std::move(sorted);
}

void CDiaryPageGenerator::Layout() {
    if (entries_.empty() || areas_.empty())
        return;
    if (sortObjectives_)
        SortEntries();
    if (pages_.empty())
        pages_.push_back(std::make_shared<single_page>());
    for (const std::shared_ptr<CObjective>& entry : entries_) {
        if (pages_.back()->TryAdd(entry, areas_))
            continue;
        auto fresh = std::make_shared<single_page>();
        if (fresh->TryAdd(entry, areas_)) {
            pages_.push_back(std::move(fresh));
            continue;
        }
        // No area takes it even on an empty page: it is shown on no page, and no page is
        // left empty for it.
        entry->Hide();
    }
    for (std::size_t index = 0; index < pages_.size(); ++index)
        pages_[index]->SetVisible(static_cast<std::int32_t>(index) == currentPageIndex_);
}

void CDiaryPageGenerator::ShowPage(std::int32_t index, std::int32_t previousPageCount) {
    const std::int32_t count = GetPageCount();
    if (count == 0) {
        if (const std::shared_ptr<CHierarchyObject> tab = FindTab()) {
            tab->RunEventActions("OnFirstPageReached");
            tab->RunEventActions("OnLastPageReached");
        }
        return;
    }
    if (index < 0 || index >= count)
        return;
    const std::int32_t previous = currentPageIndex_;
    for (std::int32_t page = 0; page < count; ++page)
        pages_[static_cast<std::size_t>(page)]->SetVisible(page == index);
    currentPageIndex_ = index;
    requestedPageIndex_ = index;
    const std::shared_ptr<CHierarchyObject> tab = FindTab();
    if (!tab)
        return;
    const std::int32_t last = count - 1;
    const std::int32_t lastBefore = previousPageCount >= 0 ? previousPageCount - 1 : last;
    // The stored event names, kept as projects spell them.
    if ((previous == last || previous == lastBefore) && index != last)
        tab->RunEventActions("OnLastPageLeaved");
    if (previous == 0 && index != 0)
        tab->RunEventActions("OnFirstPageLeaved");
    if (index == 0)
        tab->RunEventActions("OnFirstPageReached");
    if (index == last)
        tab->RunEventActions("OnLastPageReached");
}

} // namespace Velto
