/*
 * Turns diary objectives into pairs of labels and flows them over pages made of generation areas.
 * AddObjective builds an entry, checks that some area can hold it, lists it and lays the pages
 * out; CompleteObjective restyles the entry and lays out again. The ordered list entries_ is the
 * source and pages_ is derived from it: Relayout drops the pages, Layout refills them, and
 * ShowPage switches visibility and fires the tab's page events. On load, ReadCustomBytes parks the
 * records in savedEntries_; OnLoaded then takes them over, collects the areas and lays out, in
 * that order.
 */
#include "game/diary/diary_page_generator.h"

#include "core/kyve_interface.h"
#include "game/diary/diary_objective.h"
#include "game/diary/diary_page_generation_area.h"
#include "game/objects/game_services.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/cursor.h"
#include "io/locale_system.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/guid_replacer.h"
#include "reflection/image_file_filter.h"
#include "reflection/object_record.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/named_class.h"
#include "widgets/label.h"

#include <cstring>
#include <utility>

namespace Velto {

VELTO_RTTI_CLASS(CDiaryPageGenerator, CPanel, "CDiaryPageGenerator", 0);

namespace {

// Stride of one reference in a saved record: five references fill bytes 0 to 79, and the four
// bytes of the extra space follow at 80.
constexpr std::uint32_t kGuidBytes = 16;

// The GUID part of a reference as the saved record holds it: Data1, Data2, Data3
// little-endian, then the eight Data4 bytes.
void EncodeGuidPart(const KYVE_GUID& guid, std::uint8_t* out) {
    // Shifting fixes the byte order whatever the host uses: a Data1 of 0x11223344 is stored as 44
    // 33 22 11.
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
    // Must start zeroed, because the loop below only ORs bytes into Data1.
    KYVE_GUID guid{};
    for (int i = 0; i < 4; ++i)
        guid.guid.Data1 |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    guid.guid.Data2 = static_cast<std::uint16_t>(in[4] | (in[5] << 8));
    guid.guid.Data3 = static_cast<std::uint16_t>(in[6] | (in[7] << 8));
    std::memcpy(guid.guid.Data4, in + 8, 8);
    return guid;
}

// Gives an empty string when the engine core or its locale system is absent, so callers can join
// the result without a check.
std::string LocalText(const std::string& key) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ILocaleSystem> locale = core != nullptr ? core->GetLocaleSystem() : nullptr;
    return locale ? locale->GetText(key.c_str()) : std::string();
}

std::shared_ptr<ICursor> EngineCursor() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

// On false outFont is left untouched, so callers may use it only after true.
bool FontOf(const std::shared_ptr<CBaseLabel>& label, std::string& outFont) {
    if (!label)
        return false;
    outFont = label->GetFontName();
    return true;
}

// Whole pixels, halved rounding down, as the icon's placement counts them.
float HalfPixels(float size) { return static_cast<float>(static_cast<std::int32_t>(size) / 2); }

} // namespace

// Entries.

CObjective::CObjective(const std::shared_ptr<CDiaryObjective>& objective,
                       const std::shared_ptr<CDiaryPageGenerator>& generator, bool withStateIcon) {
    // Both references are stored before the generator is checked, so an entry built without a
    // generator still knows its objective but has no labels.
    objective_.AssignShared(objective);
    generator_.AssignShared(generator);
    if (!generator)
        return;
    const std::string name = objective ? objective->GetName() : std::string();
    // The hierarchy makes each name unique among the siblings, so two objectives of one name
    // still get two pairs of labels.
    titleLabel_.AssignShared(DynamicCast<CLabel>(generator->CreateChild("CLabel", "title_" + name)));
    descriptionLabel_.AssignShared(DynamicCast<CLabel>(generator->CreateChild("CLabel", "desc_" + name)));
    // The icon panel is created below the title, so it moves with the title and is deleted with
    // it. Without an icon the reference stays empty, and PlaceStatePanel then does nothing.
    const std::shared_ptr<CLabel> title = titleLabel_.Lock();
    if (withStateIcon && title)
        statePanel_.AssignShared(DynamicCast<CPanel>(title->CreateChild("CPanel", "state_" + name)));
}

// The whole record goes into a local buffer first, so a short read returns false with the entry's
// fields unchanged.
bool CObjective::Read(IStreamReader& reader, const CGuidReplacer* replacer) {
    std::uint8_t bytes[kRecordSize];
    if (reader.Read(bytes, kRecordSize) != kRecordSize)
        return false;
    // Index 2, for example, starts at byte 32. A null GUID stands for no object and is passed
    // through unmapped, as is any GUID when no replacer is given.
    const auto guidAt = [&](std::uint32_t index) {
        const KYVE_GUID guid = DecodeGuidPart(bytes + index * kGuidBytes);
        return replacer != nullptr && !IsNullGuid(guid) ? replacer->Map(guid) : guid;
    };
    titleLabel_.SetGuid(guidAt(0));
    descriptionLabel_.SetGuid(guidAt(1));
    objective_.SetGuid(guidAt(2));
    generator_.SetGuid(guidAt(3));
    statePanel_.SetGuid(guidAt(4));
    // The float travels as its bit pattern in little-endian order, and memcpy moves the bits
    // without an aliasing violation, so the value comes back exactly.
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(bytes[80 + i]) << (8 * i);
    std::memcpy(&extraSpace_, &bits, sizeof(bits));
    return true;
}

bool CObjective::Write(IStreamWriter& writer) const {
    // Zero-filled so that the last reference slot reads back as a null GUID when there is no state
    // panel.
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

// The null test matters: an entry whose objective no longer resolves also yields null, and without
// the test it would match a null argument.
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
    // Without a style the label keeps its font, text and colour. With a style but no resolvable
    // objective, font and colour change and the old text stays.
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

// Both labels change or neither does, so a pair keeps one common width. Callers set the width
// before asking for the height, so that the height is measured for the area in question.
void CObjective::SetWidth(float width) {
    const std::shared_ptr<CLabel> title = GetTitleLabel();
    const std::shared_ptr<CLabel> description = GetDescriptionLabel();
    if (!title || !description)
        return;
    title->SetWidth(width);
    description->SetWidth(width);
}

// Leaves out the extra space, which page_area::TryAdd adds for the entries already placed. The
// result is 0 when either label is gone.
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
    // The description starts where the title ends: a title 20 high at y 50 puts it at y 70. The
    // title's height must therefore be settled before this call.
    description->SetPosition({position.x, position.y + title->GetHeight()});
}

void CObjective::AttachTo(const std::shared_ptr<CDiaryPageGenerationArea>& area) {
    const std::shared_ptr<CLabel> title = GetTitleLabel();
    const std::shared_ptr<CLabel> description = GetDescriptionLabel();
    if (!area || !title || !description)
        return;
    // With the pivot in the corner, positions inside the area count from 0, which is what TryAdd
    // relies on when it places the entry.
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
    // Space is used from the top down. In an area 300 high, one placed entry 100 high with an
    // extra space of 10 leaves 190; a new entry 190 high still fits and goes to y 110. Its own
    // extra space is not part of the test, so the last entry may end flush with the bottom.
    float remaining = height;
    for (const std::shared_ptr<CObjective>& placed : entries)
        remaining = static_cast<float>(static_cast<double>(remaining) -
                                       (static_cast<double>(placed->GetHeight()) + placed->GetExtraSpace()));
    // Comes before the height test because the labels are measured at this area's width. A refused
    // entry keeps this width until the next area tried sets its own.
    entry->SetWidth(target->GetWidth());
    // Written as a negated comparison so that a NaN height is refused as well.
    if (!(entry->GetHeight() <= remaining))
        return false;
    entries.push_back(entry);
    // Attached first, because the position that follows is meant in the area's own space.
    entry->AttachTo(target);
    entry->SetPosition({0.0f, height - remaining});
    return true;
}

void CDiaryPageGenerator::page_area::SetVisible(bool visible) {
    // The labels are switched one entry at a time, not the area widget, because the same areas
    // serve every page and hiding one would hide the entries of the page being shown.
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
    // Only the area opened last is tried again. Earlier ones are not revisited, even with room
    // left, so the entries keep their list order down the page.
    if (!areas.empty() && areas.back().TryAdd(entry))
        return true;
    // Every area not yet opened is offered in turn, so an entry that only a later, larger
    // area takes still finds its place, as admission promised it would.
    while (areas.size() < generatorAreas.size()) {
        // The number of areas already open is also the index of the next one: with one open,
        // generatorAreas[1] follows. An area that refuses the entry stays open and empty, and the
        // search moves on.
        areas.push_back(page_area{generatorAreas[areas.size()], {}});
        if (areas.back().TryAdd(entry))
            return true;
    }
    // Reached once all areas have been opened and have refused; the caller then tries a fresh
    // page.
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
    // Records a failure in "ok" and carries on, so one field that could not be added does not keep
    // the later ones from being registered.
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
    // CollectPropertyValues compares against this name and the one for the added label, so a
    // renamed field must be changed there too.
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
    // RunEventActions is called with these same names when an objective is added or completed.
    for (const char* event : {"OnObjectiveAdded", "OnObjectiveCompleted"})
        add(AddActionGroupField(classInfo, "Events", event));
    const auto function = [&](std::shared_ptr<CFunctionDef> definition) {
        ok = classInfo->AddFunction(std::move(definition)) != nullptr && ok;
    };
    // BindEntryEvents finds these three functions by the same strings, so the names must stay in
    // step.
    function(MakeFunctionDef("OnObjectiveClicked", &C::OnObjectiveClicked));
    function(MakeFunctionDef("OnHintHide", &C::OnHintHide));
    function(MakeFunctionDef("OnHintShow", &C::OnHintShow));
    return ok;
}

CDiaryPageGenerator::CDiaryPageGenerator() = default;

CDiaryPageGenerator::~CDiaryPageGenerator() = default;

void CDiaryPageGenerator::Destroy() {
    // The base class goes first, then the generator's own lists. Both entries_ and pages_ must be
    // cleared, since the pages share ownership of the entries they hold.
    CPanel::Destroy();
    entries_.clear();
    savedEntries_.clear();
    pages_.clear();
    tab_ = reference_ptr<CHierarchyObject>();
}

// Showing and completing.

std::shared_ptr<CObjective> CDiaryPageGenerator::FindEntry(const std::shared_ptr<CDiaryObjective>& objective) const {
    // Serves as the duplicate test for AddObjective and TakeSavedEntries. A null objective matches
    // no entry.
    for (const std::shared_ptr<CObjective>& entry : entries_) {
        if (entry->IsFor(objective))
            return entry;
    }
    return nullptr;
}

void CDiaryPageGenerator::DiscardEntry(const std::shared_ptr<CObjective>& entry) {
    // The panel goes with the title, its parent.
    for (const std::shared_ptr<CHierarchyObject>& object :
         {std::static_pointer_cast<CHierarchyObject>(entry->GetTitleLabel()),
          std::static_pointer_cast<CHierarchyObject>(entry->GetDescriptionLabel()),
          std::static_pointer_cast<CHierarchyObject>(entry->GetStatePanel())}) {
        if (!object)
            continue;
        // The list above holds all three objects before the first deletion, so the panel's pointer
        // is still valid after its title has gone. An object that no longer belongs to a hierarchy
        // is passed over.
        if (CHierarchy* hierarchy = object->GetOwningHierarchy())
            hierarchy->DeleteObject(object);
    }
}

void CDiaryPageGenerator::Relayout(std::int32_t previousPageCount) {
    // Layout continues on the last existing page, so without this clearing the entries would be
    // placed a second time behind themselves.
    pages_.clear();
    Layout();
    const std::int32_t count = GetPageCount();
    // Steps back when the viewed page has vanished: index 2 with only two pages left becomes page
    // 1. While the index is still valid, Layout has already set the visibility and no page events
    // run.
    if (count > 0 && currentPageIndex_ >= count)
        ShowPage(count - 1, previousPageCount);
}

void CDiaryPageGenerator::PlaceStatePanel(const std::shared_ptr<CObjective>& entry, const std::string& image) const {
    const std::shared_ptr<CPanel> panel = entry->GetStatePanel();
    if (!panel)
        return;
    // The size must be fitted to the new image before the pivot and the position are worked out
    // from it.
    panel->SetTexture(image);
    panel->FitSizeToTexture();
    // For a panel 33 wide and 21 high on a title 40 high, the pivot becomes (16, 10) and the
    // position (-16, 20), level with the middle of the title.
    const float halfWidth = HalfPixels(panel->GetWidth());
    panel->SetPivot({halfWidth, HalfPixels(panel->GetHeight())});
    const std::shared_ptr<CLabel> title = entry->GetTitleLabel();
    panel->SetPosition({-halfWidth, title ? HalfPixels(title->GetHeight()) : 0.0f});
}

namespace {

// A loaded label comes with the connections it was saved with, their targets renumbered only
// after the generator's load: one to this class's function already counts as bound.
void BindOnce(CLabel& label, const char* trigger, const std::shared_ptr<CHierarchyObject>& generator,
              const char* function) {
    // When the function is not found there is nothing to compare with, so the existing connections
    // are not searched and ConnectTrigger is called directly.
    const std::shared_ptr<CFunctionDef> definition = generator->FindFunction(function);
    if (const std::shared_ptr<CTrigger> existing = label.FindTrigger(trigger); existing && definition) {
        for (int i = 0; i < existing->GetConnectionCount(); ++i) {
            if (existing->GetConnection(i)->GetFunctionDefinition() == definition)
                return;
        }
    }
    label.ConnectTrigger(trigger, generator, function, false);
}

} // namespace

void CDiaryPageGenerator::BindEntryEvents(const std::shared_ptr<CObjective>& entry) {
    // The generator itself is the target of every connection, so without an owning pointer to it
    // nothing can be bound.
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (!self)
        return;
    if (const std::shared_ptr<CLabel> title = entry->GetTitleLabel()) {
        BindOnce(*title, "OnClick", self, "OnObjectiveClicked");
        BindOnce(*title, "OnMouseEnter", self, "OnHintShow");
        BindOnce(*title, "OnMouseLeave", self, "OnHintHide");
    }
    // The option is read at binding time, so changing it later does not affect entries already
    // bound. The description gets only the click; hint and cursor belong to the title.
    if (descriptionAlsoSwitches_) {
        if (const std::shared_ptr<CLabel> description = entry->GetDescriptionLabel())
            BindOnce(*description, "OnClick", self, "OnObjectiveClicked");
    }
}

void CDiaryPageGenerator::Announce(const reference_ptr<CLabel>& label, const std::string& prefix,
                                   const std::shared_ptr<CObjective>& entry) const {
    const std::shared_ptr<CLabel> target = label.Lock();
    if (!target)
        return;
    // The title label's text is itself used as a key here, so prefix and title are both looked up
    // in the current language before they are joined.
    target->SetText(LocalText(prefix) + LocalText(entry->GetTitleText()));
}

void CDiaryPageGenerator::AddObjective(const std::shared_ptr<CDiaryObjective>& objective) {
    // An objective already listed is ignored, so a repeated unlock adds no second entry, fires no
    // event and leaves the shown page alone.
    if (!objective || FindEntry(objective))
        return;
    // Either image is enough, because the panel is only created together with the entry and
    // completion later needs it for the accomplished image.
    const bool withIcon = !objectiveNotAccomplishedImage_.empty() || !objectiveAccomplishedImage_.empty();
    const std::shared_ptr<CDiaryPageGenerator> self = DynamicCast<CDiaryPageGenerator>(GetSelf());
    auto entry = std::make_shared<CObjective>(objective, self, withIcon);
    // Font and text have to be in place before the admission test below, which compares label
    // heights.
    entry->ApplyTitleStyle(activeTitleStyle_.Lock());
    entry->ApplyDescriptionStyle(activeDescStyle_.Lock());
    // Copied into the entry and saved with it, so a later change of the generator's setting does
    // not move entries already made.
    entry->SetExtraSpace(entryExtraSpace_);

    // Admission is stricter than placement: an entry exactly as tall as an area is refused.
    bool admitted = false;
    for (const reference_ptr<CDiaryPageGenerationArea>& reference : areas_) {
        const std::shared_ptr<CDiaryPageGenerationArea> area = reference.Lock();
        if (!area)
            continue;
        // Each area is judged at its own width, since the entry's height can differ between them.
        // One area that takes it is enough, and with no areas collected every entry is refused.
        entry->SetWidth(area->GetWidth());
        if (entry->GetHeight() < area->GetHeight()) {
            admitted = true;
            break;
        }
    }
    if (!admitted) {
        // Left in place, the refused labels would be saved with the scene at every retry.
        DiscardEntry(entry);
        return;
    }

    // Taken before Relayout rebuilds the pages, so that ShowPage can tell whether the viewer was
    // on what used to be the last page.
    const std::int32_t previousPageCount = GetPageCount();
    // SortEntries keeps the order within each group, so inserting at the front makes the newest
    // objective lead the uncompleted ones.
    if (sortObjectives_)
        entries_.insert(entries_.begin(), entry);
    else
        entries_.push_back(entry);
    Relayout(previousPageCount);
    // Placed after the layout, when the title has the width of its final area, so the icon is
    // centred on the title's laid-out height.
    if (entry->GetStatePanel()) {
        PlaceStatePanel(entry, objectiveNotAccomplishedImage_);
        entry->GetStatePanel()->SetAlphaBlendMode(1);
    }
    if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile())
        profile->AddLastObjective(objective);
    BindEntryEvents(entry);
    // Turns to the page with the new entry: the first when sorting has put it in front, otherwise
    // the last, where appended entries end up.
    ShowPage(sortObjectives_ ? 0 : GetPageCount() - 1, previousPageCount);
    if (const std::shared_ptr<CHierarchyObject> tab = FindTab()) {
        // FindTab returns a plain hierarchy object, so the tab is reached through its interface.
        // No page object stands for a generated entry, hence the null argument.
        if (auto* target = dynamic_cast<IDiaryTabTarget*>(tab.get()))
            target->OnContentChanged(nullptr);
    }
    Announce(addedObjectiveLabel_, addedObjectiveLabelPrefix_, entry);
    objective->BecomeUnlocked();
    // Runs last, so the event's actions find the entry laid out, its page shown and the
    // announcement made.
    RunEventActions("OnObjectiveAdded");
}

void CDiaryPageGenerator::CompleteObjective(const std::shared_ptr<CDiaryObjective>& objective) {
    // An objective that was not added here, or a null one, has no entry, and the call then changes
    // nothing.
    const std::shared_ptr<CObjective> entry = FindEntry(objective);
    if (!entry)
        return;
    entry->ApplyTitleStyle(inactiveTitleStyle_.Lock());
    entry->ApplyDescriptionStyle(inactiveDescStyle_.Lock());
    Announce(completedObjectiveLabel_, completedObjectiveLabelPrefix_, entry);
    PlaceStatePanel(entry, objectiveAccomplishedImage_);
    RunEventActions("OnObjectiveCompleted");
    // Must come before Relayout, because SortEntries groups the entries by the objective's state
    // and would otherwise work from the old one.
    objective->BecomeCompleted();
    if (const std::shared_ptr<CProfile> profile = ActivePlayerProfile())
        profile->RemoveLastObjective(objective);
    // The count is evaluated before the call, so it is still that of the old pages.
    Relayout(GetPageCount());
}

void CDiaryPageGenerator::UnlockObjective(const std::shared_ptr<CHierarchyObject>& objective) {
    // An object of another class casts to null, which AddObjective ignores.
    AddObjective(DynamicCast<CDiaryObjective>(objective));
}

void CDiaryPageGenerator::CompleteObjective(const std::shared_ptr<CHierarchyObject>& objective) {
    CompleteObjective(DynamicCast<CDiaryObjective>(objective));
}

void CDiaryPageGenerator::OnObjectiveClicked(const SEventCallInfo& info) {
    const std::shared_ptr<CLabel> sender = DynamicCast<CLabel>(info.sender);
    if (!sender)
        return;
    for (const std::shared_ptr<CObjective>& entry : entries_) {
        // Either label identifies the entry. Clicks from the description arrive only if it was
        // bound when the entry was set up.
        if (entry->GetTitleLabel() != sender && entry->GetDescriptionLabel() != sender)
            continue;
        const std::shared_ptr<CDiaryObjective> objective = entry->GetObjective();
        const std::shared_ptr<CDiaryPage> page = objective ? objective->GetAssociatedPage() : nullptr;
        // Returns instead of searching on, since the sender has already been matched to its entry.
        if (!page)
            return;
        // The page is selected in its tab first, and then the control's click actions run as
        // though it had been pressed.
        page->ShowInTab();
        if (const std::shared_ptr<CWidget> control = changeToNotesControl_.Lock())
            control->RunEventActions("OnClick");
        return;
    }
}

void CDiaryPageGenerator::OnHintShow() {
    // Hint text and cursor are independent: either can be used alone, and an empty hint or a
    // cursor of 0 switches that part off.
    if (!objectiveTitleHint_.empty()) {
        if (IGameHud* hud = GetGameHud())
            hud->ShowCursorText(objectiveTitleHint_, objectiveTitleHintColor_, objectiveTitleHintBackgroundTexture_);
    }
    if (objectiveTitleCursor_ != 0) {
        if (const std::shared_ptr<ICursor> cursor = EngineCursor())
            cursor->SetCursor(kTitleCursorLayer, GetCursorTypeName(objectiveTitleCursor_));
    }
}

void CDiaryPageGenerator::OnHintHide() {
    // Tests the same settings as OnHintShow, so only what that call put up is taken down, and
    // other cursor text is left alone.
    if (!objectiveTitleHint_.empty()) {
        if (IGameHud* hud = GetGameHud())
            hud->HideCursorText();
    }
    if (objectiveTitleCursor_ != 0) {
        if (const std::shared_ptr<ICursor> cursor = EngineCursor())
            cursor->RemoveLayer(kTitleCursorLayer);
    }
}

// Fonts for the localisation tools.

bool CDiaryPageGenerator::GetActiveTitleFont(std::string& outFont) const {
    return FontOf(activeTitleStyle_.Lock(), outFont);
}

bool CDiaryPageGenerator::GetInactiveTitleFont(std::string& outFont) const {
    return FontOf(inactiveTitleStyle_.Lock(), outFont);
}

bool CDiaryPageGenerator::GetActiveDescriptionFont(std::string& outFont) const {
    return FontOf(activeDescStyle_.Lock(), outFont);
}

bool CDiaryPageGenerator::GetInactiveDescriptionFont(std::string& outFont) const {
    return FontOf(inactiveDescStyle_.Lock(), outFont);
}

bool CDiaryPageGenerator::GetAddedLabelFont(std::string& outFont) const {
    return FontOf(addedObjectiveLabel_.Lock(), outFont);
}

bool CDiaryPageGenerator::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                                std::vector<std::string>& list, const std::string& characters) {
    // A prefix is displayed in its label, so the font reported for it is that label's. Other
    // property names go to the base class.
    const reference_ptr<CLabel>* label = propertyName == "Completed objective label prefix" ? &completedObjectiveLabel_
                                         : propertyName == "Added objective label prefix"   ? &addedObjectiveLabel_
                                                                                            : nullptr;
    if (label == nullptr)
        return CPanel::CollectPropertyValues(propertyName, index, list, characters);
    std::string font;
    // An unset label ends the query with false; the base class is not asked for these two names.
    if (!FontOf(label->Lock(), font))
        return false;
    list.push_back(font);
    return true;
}

void CDiaryPageGenerator::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CPanel::CollectPropertyPairs(list);
    // One string is shared by the three checks. It is read only after a call that has just
    // reported success, so no font is carried over from an earlier one.
    std::string font;
    if (FontOf(completedObjectiveLabel_.Lock(), font))
        list.emplace_back(font, completedObjectiveLabelPrefix_);
    if (FontOf(addedObjectiveLabel_.Lock(), font))
        list.emplace_back(font, addedObjectiveLabelPrefix_);
    // The hint has no label of its own here, so its font comes from the HUD's cursor label.
    if (IGameHud* hud = GetGameHud(); hud != nullptr && hud->GetCursorLabelFont(font))
        list.emplace_back(font, objectiveTitleHint_);
}

// Loading and the saved entry list.

void CDiaryPageGenerator::OnLoaded() {
    CPanel::OnLoaded();
    // Done before the resource scan check, so the saved entries are in the list during a scan too;
    // areas, layout and page events are left out there.
    TakeSavedEntries();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsResourceScan())
        return;
    // Run-time only: a second load must not list the areas twice.
    areas_.clear();
    CollectAreas();
    Relayout(-1);
    // Opens on the last page. With no pages the index is -1, but ShowPage handles a count of zero
    // before it tests the index. The -1 for the previous count means there was none to compare
    // with.
    ShowPage(GetPageCount() - 1, -1);
}

bool CDiaryPageGenerator::WriteCustomBytes(IStreamWriter& writer) const {
    CPanel::WriteCustomBytes(writer);
    // Without entries no block is written, and ReadCustomBytes accepts a block size of 0 as an
    // empty list.
    if (entries_.empty())
        return true;
    // The payload size is not known yet, so the header is written first and patched afterwards.
    // Two entries written in full give 4 + 2 * kRecordSize, the same sum ReadEntries checks.
    const std::uint32_t header = WriteBlockHeader(writer, kStateBlockTag);
    std::uint32_t size = writer.Write32(static_cast<std::uint32_t>(entries_.size()));
    for (const std::shared_ptr<CObjective>& entry : entries_)
        size += entry->Write(writer) ? CObjective::kRecordSize : 0;
    PatchBlockSize(writer, header, size);
    return true;
}

bool CDiaryPageGenerator::ReadEntries(IStreamReader& reader, std::uint32_t size, CGuidReplacer& replacer) {
    // The size check below is done in 64 bits, because a large count times the record size could
    // wrap in 32 bits and match by accident.
    std::uint32_t count = 0;
    if (size < 4 || reader.ReadU32(count) != 4)
        return false;
    // The count must be what the payload holds, so a damaged save can neither run past its
    // block nor make the list grow beyond the bytes that are there.
    if (static_cast<std::uint64_t>(size) != 4 + static_cast<std::uint64_t>(count) * CObjective::kRecordSize)
        return false;
    // Collected in a local list, so a record that fails halfway leaves savedEntries_ as it was.
    std::vector<std::shared_ptr<CObjective>> read;
    read.reserve(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        auto entry = std::make_shared<CObjective>();
        if (!entry->Read(reader, &replacer))
            return false;
        read.push_back(std::move(entry));
    }
    savedEntries_ = std::move(read);
    return true;
}

void CDiaryPageGenerator::TakeSavedEntries() {
    // Takes the list and leaves it empty, so a second OnLoaded does not process the same records
    // again.
    std::vector<std::shared_ptr<CObjective>> saved = std::exchange(savedEntries_, {});
    if (saved.empty())
        return;
    // No more records than objectives below could fill: more is a damaged block, skipped whole.
    const std::shared_ptr<CHierarchyObjectCollection> objectives =
        CollectDescendantsOfClass(CDiaryObjective::StaticClassInfo());
    // For example, three records above two objectives are all dropped, not just the third.
    if (saved.size() > (objectives ? objectives->GetObjects().size() : 0))
        return;
    for (const std::shared_ptr<CObjective>& entry : saved) {
        // A record that names no objective or no labels of this scene shows nothing.
        if (!entry->GetObjective() || !entry->GetTitleLabel() || !entry->GetDescriptionLabel() || FindEntry(entry->GetObjective()))
            continue;
        // The saved order is kept. The labels already exist in the scene, so only their event
        // connections need attention.
        entries_.push_back(entry);
        BindEntryEvents(entry);
    }
}

bool CDiaryPageGenerator::ReadCustomBytes(IStreamReader& reader, CGuidReplacer& replacer) {
    CPanel::ReadCustomBytes(reader, replacer);
    const std::uint32_t size = ReadBlockHeader(reader, kStateBlockTag);
    if (size == 0)
        return true;
    // The reader is moved to the end of the block however much ReadEntries consumed, so rejected
    // records do not shift the data that follows.
    const std::uint32_t start = reader.Tell();
    ReadEntries(reader, size, replacer);
    reader.Seek(start + size);
    return true;
}

void CDiaryPageGenerator::CollectAreas() {
    const std::shared_ptr<CHierarchyObjectCollection> found =
        CollectDescendantsOfClass(CDiaryPageGenerationArea::StaticClassInfo());
    if (!found)
        return;
    // The order found here is the order in which every page fills its areas, because
    // single_page::TryAdd opens them by index.
    for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
        areas_.emplace_back(DynamicCast<CDiaryPageGenerationArea>(object));
}

std::shared_ptr<CHierarchyObject> CDiaryPageGenerator::FindTab() {
    // The stored reference is tried first. Only when it gives no tab are the parents searched, and
    // the nearest tab found is then remembered in tab_.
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
    // Two passes make a stable split: with A completed and B and C not, the order A, B, C becomes
    // B, C, A. An entry whose objective no longer resolves is taken by neither pass and so leaves
    // the list.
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
    // Leaves pages_ as it is, so after the clearing in Relayout the page count is 0 and ShowPage
    // takes its branch for no pages.
    if (entries_.empty() || areas_.empty())
        return;
    if (sortObjectives_)
        SortEntries();
    if (pages_.empty())
        pages_.push_back(std::make_shared<single_page>());
    for (const std::shared_ptr<CObjective>& entry : entries_) {
        // Only the last page is offered the entry. Earlier pages are not reopened, so entries run
        // through the pages in list order.
        if (pages_.back()->TryAdd(entry, areas_))
            continue;
        auto fresh = std::make_shared<single_page>();
        // The fresh page joins the list only after it has taken the entry.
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
    // With nothing to show, the tab is told it stands at both ends at once.
    if (count == 0) {
        if (const std::shared_ptr<CHierarchyObject> tab = FindTab()) {
            tab->RunEventActions("OnFirstPageReached");
            tab->RunEventActions("OnLastPageReached");
        }
        return;
    }
    // An index out of range changes neither the shown page nor the stored index, and no event
    // runs.
    if (index < 0 || index >= count)
        return;
    // Kept before currentPageIndex_ is overwritten, since the leave events below depend on the
    // page being left.
    const std::int32_t previous = currentPageIndex_;
    for (std::int32_t page = 0; page < count; ++page)
        pages_[static_cast<std::size_t>(page)]->SetVisible(page == index);
    // Stored before any event actions run, so actions that ask for the current page get the new
    // one.
    currentPageIndex_ = index;
    requestedPageIndex_ = index;
    const std::shared_ptr<CHierarchyObject> tab = FindTab();
    if (!tab)
        return;
    const std::int32_t last = count - 1;
    // The last page may have moved since it was shown. On page 1 of two, a new objective can make
    // three pages and turn to page 0: last is 2, lastBefore is 1, so leaving page 1 still counts
    // as leaving the last page.
    const std::int32_t lastBefore = previousPageCount >= 0 ? previousPageCount - 1 : last;
    // The stored event names, kept as projects spell them.
    if ((previous == last || previous == lastBefore) && index != last)
        tab->RunEventActions("OnLastPageLeaved");
    if (previous == 0 && index != 0)
        tab->RunEventActions("OnFirstPageLeaved");
    // These run even when the index has not changed, and a single page is both first and last, so
    // both events fire for it. They follow the leave events.
    if (index == 0)
        tab->RunEventActions("OnFirstPageReached");
    if (index == last)
        tab->RunEventActions("OnLastPageReached");
}

} // namespace Velto
