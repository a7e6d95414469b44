/*
 * Gives the three item doubles their runtime class info and registers them by asking each one for
 * it through StaticClassInfo.
 */
#include "support/item_doubles.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CRecordingInventory, CInventory, "CTestRecordingInventory", 0);
VELTO_RTTI_CLASS(CTestItemSlot, CWidget, "CTestItemSlot", 0);
VELTO_RTTI_CLASS(CTestItemHolder, CWidget, "CTestItemHolder", 0);

void RegisterItemDoubles() {
    CRecordingInventory::StaticClassInfo();
    CTestItemSlot::StaticClassInfo();
    CTestItemHolder::StaticClassInfo();
}

} // namespace Velto::Test
