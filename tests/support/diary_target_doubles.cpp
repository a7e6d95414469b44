/*
 * Test subclasses of four diary classes that write the calls they receive into a calls list.
 * ShowTab, SetDiary and Unlock record the call and then run the real method; the other recorded
 * calls stop at the list and a plain field or two, so the real opening, closing and page turning
 * do not run.
 */
#include "support/diary_target_doubles.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/typed_field.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CDiaryDouble, CDiary, "CTestDiary", 0);
VELTO_RTTI_CLASS(CDiaryButtonDouble, CDiaryButton, "CTestDiaryButton", 0);
VELTO_RTTI_CLASS(CDiaryTabDouble, CDiaryTab, "CTestDiaryTab", 0);
VELTO_RTTI_CLASS(CDiaryPageContentDouble, CDiaryPageContent, "CTestDiaryPageContent", 0);

bool CDiaryDouble::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

void CDiaryDouble::ShowTab(const std::shared_ptr<CHierarchyObject>& tab) {
    calls.push_back("show tab " + (tab ? tab->GetName() : std::string("(none)")));
    CDiary::ShowTab(tab);
}

// Sets the link by the object's GUID through the reflected property. A null object writes an empty
// GUID, and nothing happens if the property is not found.
void CDiaryDouble::PointButtonAt(const std::shared_ptr<CHierarchyObject>& object) {
    if (const std::shared_ptr<IProperty> property = FindProperty("Diary button", ""))
        property->SetGuid(object ? object->GetGuid() : KYVE_GUID{});
}

bool CDiaryButtonDouble::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

void CDiaryButtonDouble::OpenDiary() {
    calls.push_back("open");
    open = true;
}

// The entry depends on the state before the call: open, close, close records "open", "close",
// "close (already closed)".
void CDiaryButtonDouble::CloseDiary() {
    calls.push_back(open ? "close" : "close (already closed)");
    open = false;
}

void CDiaryButtonDouble::QueueContentChangedScenario(const std::shared_ptr<CHierarchyObject>& tab) {
    calls.push_back("content changed " + (tab ? tab->GetName() : std::string("(none)")));
}

void CDiaryButtonDouble::SetDiary(const std::shared_ptr<CHierarchyObject>& diary) {
    calls.push_back("diary " + (diary ? diary->GetName() : std::string("(none)")));
    CDiaryButton::SetDiary(diary);
}

bool CDiaryTabDouble::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

// No limit is applied in either direction, so page shows only next calls minus previous ones.
void CDiaryTabDouble::ShowNextPage() {
    calls.push_back("next page");
    ++page;
}

void CDiaryTabDouble::ShowPreviousPage() {
    calls.push_back("previous page");
    --page;
}

bool CDiaryPageContentDouble::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

void CDiaryPageContentDouble::Unlock() {
    calls.push_back("unlock");
    CDiaryPageContent::Unlock();
}

// The returned infos are dropped; the calls are made so that each class's type info exists.
void RegisterDiaryTargetDoubles() {
    CDiaryDouble::StaticClassInfo();
    CDiaryButtonDouble::StaticClassInfo();
    CDiaryTabDouble::StaticClassInfo();
    CDiaryPageContentDouble::StaticClassInfo();
}

} // namespace Velto::Test
