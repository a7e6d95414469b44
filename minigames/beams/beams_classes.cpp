/*
 * Hands the minigame class table one row for each light-beam class, pairing its name with the
 * function that returns its type information. The rows hold the functions' addresses, not their
 * results, so building the list calls none of them.
 */
#include "minigames/beams/beams_classes.h"

#include "minigames/beams/beams_beam.h"
#include "minigames/beams/beams_bounding_box.h"
#include "minigames/beams/beams_element.h"
#include "minigames/beams/beams_minigame.h"
#include "minigames/framework/minigames_objects_library.h"

namespace Velto {

void AddBeamsClassRows() {
    AddMinigameClassRows({
        {"CBeamsMinigame", &CBeamsMinigame::StaticClassInfo},
        {"CBeamsMGBoundingBox", &CBeamsMGBoundingBox::StaticClassInfo},
        {"CBeamsMGElement", &CBeamsMGElement::StaticClassInfo},
        {"CBeamsMGSource", &CBeamsMGSource::StaticClassInfo},
        {"CBeamsMGMirror", &CBeamsMGMirror::StaticClassInfo},
        {"CBeamsMGTarget", &CBeamsMGTarget::StaticClassInfo},
        {"CBeamsMGBeam", &CBeamsMGBeam::StaticClassInfo},
    });
}

} // namespace Velto
