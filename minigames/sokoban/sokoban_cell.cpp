/*
 * Publishes a cell's four designer flags to the reflection system and adds what a cell does beyond
 * the shared piece code: its fixed start, the release of its occupant and the neighbour test. The
 * walkable flag and the occupant are not registered here, so they change only through code.
 */
#include "minigames/sokoban/sokoban_cell.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

#include <cstdlib>

namespace Velto {

VELTO_RTTI_CLASS(CSokobanCell, CSokobanObject, "CSokobanCell", 0);

bool CSokobanCell::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSokobanCell;
    bool ok = true;
    const auto add = [&](const char* name, std::uint16_t offset, const char* description) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(CreateBoolField("", name, offset));
        // AddField has already run by now, so a flag that fails to register does not keep the
        // later ones from being added.
        ok = added != nullptr && ok;
        if (added)
            SetFieldDescription(added, description);
    };
    CClassTypeInfo::BeginGroup("");
    add("Is Final", VELTO_FIELD_OFFSET(C, final_), "If checked, player will go to this cell after solving the board.");
    add("Is Player Target", VELTO_FIELD_OFFSET(C, playerTarget_),
        "If checked, cell will be considered as player target position.");
    add("Is Block Target", VELTO_FIELD_OFFSET(C, blockTarget_),
        "If checked, cell has to have object in order to solve board.");
    add("Is Protected", VELTO_FIELD_OFFSET(C, protected_), "If checked, player cannot move to this cell manually.");
    return ok;
}

CSokobanCell::CSokobanCell() = default;
CSokobanCell::~CSokobanCell() = default;

void CSokobanCell::OnCreated(bool createdWhileLoading) {
    CSokobanObject::OnCreated(createdWhileLoading);
    // A loaded cell keeps the "Is Movable" value it came with.
    if (!createdWhileLoading)
        SetMovable(false);
}

void CSokobanCell::Destroy() {
    // Gives up this cell's shared reference only; a piece that something else still owns lives on.
    occupant_.reset();
    CSokobanObject::Destroy();
}

// Widened to 64 bits so that the difference of two extreme coordinates cannot overflow. From
// (2,3), the cell (3,3) gives 1 and is adjacent; the diagonal (3,4) gives 2 and the cell itself 0,
// so neither counts.
bool CSokobanCell::IsAdjacentTo(const CSokobanCell& other) const {
    const std::int64_t columns = std::llabs(static_cast<std::int64_t>(GetColumn()) - other.GetColumn());
    const std::int64_t rows = std::llabs(static_cast<std::int64_t>(GetRow()) - other.GetRow());
    return columns + rows == 1;
}

} // namespace Velto
