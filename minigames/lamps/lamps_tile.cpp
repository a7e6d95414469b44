/*
 * Registers the tile's four flags with the class's reflection data, each bound to its member by
 * offset; the light count is left out, so it has to be counted again from the lanterns.
 */
#include "minigames/lamps/lamps_tile.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CLampsTile, CPanel, "CLampsTile", 0);

bool CLampsTile::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLampsTile;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description, std::uint32_t flags) {
        std::shared_ptr<CClassField> added = classInfo->AddField(field);
        if (added && *description != '\0')
            added = SetFieldDescription(added, description);
        if (added && flags != 0)
            added = ApplyFieldFlags(added, flags);
        // One failed step leaves ok false for good, even when later fields succeed, and the
        // remaining fields are still added.
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateBoolField("", "Is solution", VELTO_FIELD_OFFSET(C, solution_)), "Mark the tile as solution", 0);
    add(CreateBoolField("", "Is initially occupied", VELTO_FIELD_OFFSET(C, initiallyOccupied_)),
        "Mark the tile as occupied on start", 0);
    add(CreateBoolField("", "Is disabled", VELTO_FIELD_OFFSET(C, disabled_)),
        "Select this field to disallow placing Lanterns on the tile", 0);
    // The empty description makes add skip SetFieldDescription; only the flag is applied here.
    add(CreateBoolField("", "Is occupied", VELTO_FIELD_OFFSET(C, occupied_)), "", kFieldFlagReported);
    return ok;
}

CLampsTile::CLampsTile() = default;
CLampsTile::~CLampsTile() = default;

} // namespace Velto
