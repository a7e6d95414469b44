/*
 * Watches a list of blocks and runs an event when the whole list comes to be on target, and
 * another when that ends. The last result is remembered, so repeated calls to UpdateState with an
 * unchanged result run nothing.
 */
#include "minigames/shapes_fit/shapes_fit2_block_set.h"

#include "minigames/shapes_fit/shapes_fit2_block.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CShapesFit2BlockSet, CMinigameObject, "CShapesFit2BlockSet", 0);

bool CShapesFit2BlockSet::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CShapesFit2BlockSet;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceVectorField<CShapesFit2Block>("", "Set of blocks",
                                                                              VELTO_FIELD_OFFSET(C, blocks_))) != nullptr;
    for (const char* event : {"OnSetValid", "OnSetInvalid"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CShapesFit2BlockSet::CShapesFit2BlockSet() = default;
CShapesFit2BlockSet::~CShapesFit2BlockSet() = default;

void CShapesFit2BlockSet::UpdateState() {
    if (blocks_.empty())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    for (const reference_ptr<CShapesFit2Block>& entry : blocks_) {
        const std::shared_ptr<CShapesFit2Block> block = entry.Lock();
        // The first block off target settles the result, and the blocks after it are not asked.
        if (block && block->IsOnTarget())
            continue;
        if (valid_) {
            // The flag changes before the event runs, so an action that leads back into
            // UpdateState does not fire the same event again.
            valid_ = false;
            RunEventActions("OnSetInvalid");
        }
        return;
    }
    if (!valid_) {
        valid_ = true;
        RunEventActions("OnSetValid");
    }
}

} // namespace Velto
