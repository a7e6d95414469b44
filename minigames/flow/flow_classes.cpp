/*
 * Adds the circuit and pipes classes to the minigame class table as rows of class name and type
 * info getter.
 */
#include "minigames/flow/flow_classes.h"

#include "minigames/flow/circuit_connector.h"
#include "minigames/flow/circuit_fragment.h"
#include "minigames/flow/circuit_minigame.h"
#include "minigames/flow/pipes_element.h"
#include "minigames/flow/pipes_minigame.h"
#include "minigames/framework/minigames_objects_library.h"

namespace Velto {

void AddFlowClassRows() {
    // The rows keep the getter's address, so building them does not itself create any type info.
    AddMinigameClassRows({
        {"CCircuitFragment", &CCircuitFragment::StaticClassInfo},
        {"CCircuitConnector", &CCircuitConnector::StaticClassInfo},
        {"CCircuitMinigame", &CCircuitMinigame::StaticClassInfo},
        {"CPipesElement", &CPipesElement::StaticClassInfo},
        {"CPipesMinigame", &CPipesMinigame::StaticClassInfo},
    });
}

} // namespace Velto
