#include "support/diary_target_doubles.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/typed_field.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CDiaryDouble, CWidget, "CDiary", 0);
VELTO_RTTI_CLASS(CDiaryButtonDouble, CWidget, "CDiaryButton", 0);
VELTO_RTTI_CLASS(CDiaryTabDouble, CWidget, "CDiaryTab", 0);
VELTO_RTTI_CLASS(CDiaryPageContentDouble, CWidget, "CDiaryPageContent", 0);

bool CDiaryDouble::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(CreateReferenceField<CHierarchyObject>(
               "", "Diary button", VELTO_FIELD_OFFSET(CDiaryDouble, diaryButton))) != nullptr;
}

std::shared_ptr<CHierarchyObject> CDiaryDouble::GetDiaryButton() {
    std::shared_ptr<CHierarchyObject> button = diaryButton.Lock();
    return button && kDiaryButtonClass.IsClassOf(*button) ? button : nullptr;
}

void CDiaryDouble::ShowTab(const std::shared_ptr<CHierarchyObject>& tab) {
    calls.push_back("show tab " + (tab ? tab->GetName() : std::string("(none)")));
    for (CHierarchyObject* child : GetChildren()) {
        auto* each = dynamic_cast<CDiaryTabDouble*>(child);
        if (each == nullptr)
            continue;
        const bool shown = tab && GuidEquals(each->GetGuid(), tab->GetGuid());
        each->SetVisible(shown);
        if (shown)
            each->SetAlpha(1.0f);
    }
}

bool CDiaryButtonDouble::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

void CDiaryButtonDouble::OpenDiary() {
    calls.push_back("open");
    open = true;
}

void CDiaryButtonDouble::CloseDiary() {
    calls.push_back(open ? "close" : "close (already closed)");
    open = false;
}

void CDiaryButtonDouble::QueueContentChangedScenario(const std::shared_ptr<CHierarchyObject>& tab) {
    calls.push_back("content changed " + (tab ? tab->GetName() : std::string("(none)")));
}

void CDiaryButtonDouble::SetDiary(const std::shared_ptr<CHierarchyObject>& diary) {
    calls.push_back("diary " + (diary ? diary->GetName() : std::string("(none)")));
}

bool CDiaryTabDouble::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(
               CreateReferenceField<CHierarchyObject>("", "Diary", VELTO_FIELD_OFFSET(CDiaryTabDouble, diary))) !=
           nullptr;
}

void CDiaryTabDouble::ShowNextPage() {
    calls.push_back("next page");
    ++page;
}

void CDiaryTabDouble::ShowPreviousPage() {
    calls.push_back("previous page");
    --page;
}

std::shared_ptr<CHierarchyObject> CDiaryTabDouble::GetDiary() {
    if (diary.IsNull()) {
        for (CHierarchyObject* parent = GetParentObject(); parent != nullptr; parent = parent->GetParentObject()) {
            if (kDiaryClass.IsClassOf(*parent)) {
                diary.AssignObject(parent->GetSelf());
                break;
            }
        }
    }
    return diary.Lock();
}

bool CDiaryPageContentDouble::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddField(
               CreateBoolField("", "unlocked", VELTO_FIELD_OFFSET(CDiaryPageContentDouble, unlocked))) != nullptr;
}

void CDiaryPageContentDouble::Unlock() {
    if (const std::shared_ptr<IProperty> property = FindProperty("unlocked", ""))
        property->SetBool(true);
    calls.push_back("refresh");
}

void RegisterDiaryTargetDoubles() {
    CDiaryDouble::StaticClassInfo();
    CDiaryButtonDouble::StaticClassInfo();
    CDiaryTabDouble::StaticClassInfo();
    CDiaryPageContentDouble::StaticClassInfo();
}

} // namespace Velto::Test
