#include "game/diary/diary.h"

#include "game/diary/diary_page.h"
#include "game/diary/diary_page_number.h"
#include "game/diary/diary_tab.h"
#include "game/inventory/inventory.h"
#include "core/event_reporter_interface.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CDiary, CPanel, "CDiary", 0);

namespace {

std::weak_ptr<CDiary> g_currentDiary;

} // namespace

std::shared_ptr<CDiary> GetDiary() { return g_currentDiary.lock(); }

bool CDiary::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDiary;
    bool ok = ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "unread_content", VELTO_FIELD_OFFSET(C, unreadContent_))),
                              kFieldFlagReported) != nullptr;
    ok = SetFieldDescription(classInfo->AddField(CreateReferenceField<CHierarchyObject>(
                                 "", "Diary button", VELTO_FIELD_OFFSET(C, diaryButton_))),
                             "Select a DiaryButton object which will open the Diary.") != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "GameInitialized", VELTO_FIELD_OFFSET(C, gameInitialized_))),
                         kFieldFlagReported) != nullptr &&
         ok;
    return ok;
}

CDiary::~CDiary() = default;

std::shared_ptr<CHierarchyObject> CDiary::GetDiaryButton() {
    std::shared_ptr<CHierarchyObject> button = DynamicCast<CHierarchyObject>(diaryButton_.Lock());
    return button && kDiaryButtonClass.IsClassOf(*button) ? button : nullptr;
}

IDiaryButtonTarget* CDiary::ButtonTarget(std::shared_ptr<CHierarchyObject>& keep) {
    keep = GetDiaryButton();
    return dynamic_cast<IDiaryButtonTarget*>(keep.get());
}

void CDiary::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    if (createdWhileLoading)
        return;
    SetAlpha(0.5f);
    SetPositionAbsolute(vec2{0.0f, 0.0f});
    SetWidth(1024.0f);
    SetHeight(768.0f);
    SetAlphaBlendMode(1);
    SetTexture("_blackTex.png");
}

void CDiary::OnLoaded() {
    CPanel::OnLoaded();
    g_currentDiary = DynamicCast<CDiary>(GetSelf());
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (gameInitialized_ || hierarchy == nullptr || hierarchy->IsResourceScan())
        return;
    SetVisible(false);
    gameInitialized_ = true;
}

void CDiary::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Diary button") {
        std::shared_ptr<CHierarchyObject> keep;
        if (IDiaryButtonTarget* button = ButtonTarget(keep))
            button->SetDiary(GetSelf());
    } else if (name == "Visible") {
        if (IsVisible()) {
            MarkContentRead();
            return;
        }
        const std::shared_ptr<CHierarchyObject> button = GetDiaryButton();
        if (!button)
            return;
        if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance()) {
            inventory->RemoveBlocker(button);
            inventory->Close();
        }
    }
}

void CDiary::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    if (button != 0 && button != 3)
        return;
    std::shared_ptr<CHierarchyObject> keep;
    if (IDiaryButtonTarget* target = ButtonTarget(keep))
        target->CloseDiary();
}

void CDiary::AddContent(const std::shared_ptr<CDiaryTab>& tab, const std::shared_ptr<CDiaryPage>& page) {
    if (tab && page) {
        tab->GoToPage(page);
        ShowTab(tab);
    }
    std::shared_ptr<CHierarchyObject> keep;
    if (IDiaryButtonTarget* button = ButtonTarget(keep))
        button->QueueContentChangedScenario(tab);
    if (!unreadContent_)
        unreadContent_ = true;
}

void CDiary::MarkContentRead() {
    if (!unreadContent_)
        return;
    unreadContent_ = false;
    RunEventActions("OnContentRead");
    std::shared_ptr<CHierarchyObject> keep;
    if (IDiaryButtonTarget* button = ButtonTarget(keep))
        button->OnContentRead();
}

void CDiary::SetDiaryButton(const std::shared_ptr<CHierarchyObject>& button) {
    diaryButton_.AssignObject(button);
    if (!GetDiaryButton())
        return;
    // Through the property, so that the change handling tells the button its diary; the
    // property only notifies a change, so the field is emptied first.
    const KYVE_GUID guid = button->GetGuid();
    diaryButton_ = reference_ptr<CHierarchyObject>();
    if (const std::shared_ptr<IProperty> property = FindProperty("Diary button", ""))
        property->SetGuid(guid);
}

void CDiary::ShowTab(const std::shared_ptr<CHierarchyObject>& tab) {
    // A copy: showing a tab may run actions that change the children.
    const std::vector<CHierarchyObject*> children = GetChildren();
    for (CHierarchyObject* child : children) {
        auto* each = dynamic_cast<CDiaryTab*>(child);
        if (each == nullptr)
            continue;
        if (tab && GuidEquals(each->GetGuid(), tab->GetGuid())) {
            each->SetVisible(true);
            each->ShowTemplatePage();
            each->SetAlpha(1.0f);
        } else {
            each->SetVisible(false);
        }
    }
}

bool CDiary::IsFullyShown() const { return IsVisible() && GetColorAbsolute().a >= 1.0f; }

bool CDiary::IsShowing() const { return IsVisible() && GetColorAbsolute().a > 0.01f; }

void CDiary::OnOpened() {
    if (const auto labels = CollectDescendantsOfClass(CDiaryPageNumber::StaticClassInfo()))
        for (const std::shared_ptr<CHierarchyObject>& object : labels->GetObjects())
            if (auto* label = dynamic_cast<CDiaryPageNumber*>(object.get()))
                label->Refresh();
    const std::shared_ptr<IEventReporter> reporter = GetCoreEventReporter();
    if (!reporter)
        return;
    const std::string path = GetFullPath();
    reporter->ReportOpenDiary(path.substr(0, path.find('.')).c_str());
}

} // namespace Velto
