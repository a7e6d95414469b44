/*
 * Supplies the minigame class table with one row per class of the colour-mixing puzzle, pairing a
 * class name with the function that returns its type information. The rows hold function
 * addresses, so building the table calls none of those functions.
 */
#include "minigames/colours/colours_classes.h"

#include "minigames/colours/mix_colors_cleaner.h"
#include "minigames/colours/mix_colors_clear_state_action.h"
#include "minigames/colours/mix_colors_color_descriptor.h"
#include "minigames/colours/mix_colors_condition.h"
#include "minigames/colours/mix_colors_measure.h"
#include "minigames/colours/mix_colors_minigame.h"
#include "minigames/colours/mix_colors_mixer.h"
#include "minigames/colours/mix_colors_source.h"
#include "minigames/framework/minigames_objects_library.h"

namespace Velto {

void AddColoursClassRows() {
    // Row names repeat the text given to VELTO_RTTI_CLASS, and the two editor drop-downs pass the
    // same text to FillClassDropDown, so renaming a class means changing it in all of these
    // places.
    AddMinigameClassRows({
        {"CMixColorsMinigame", &CMixColorsMinigame::StaticClassInfo},
        {"CMixColorsMGColorDescriptor", &CMixColorsMGColorDescriptor::StaticClassInfo},
        {"CMixColorsMGCompoundColor", &CMixColorsMGCompoundColor::StaticClassInfo},
        {"CMixColorsMGObject", &CMixColorsMGObject::StaticClassInfo},
        {"CMixColorsMGColorSource", &CMixColorsMGColorSource::StaticClassInfo},
        {"CMixColorsMGColorMixer", &CMixColorsMGColorMixer::StaticClassInfo},
        {"CMixColorsMGMeasure", &CMixColorsMGMeasure::StaticClassInfo},
        {"CMixColorsMGConditionObject", &CMixColorsMGConditionObject::StaticClassInfo},
        {"CMixColorsMGCleaner", &CMixColorsMGCleaner::StaticClassInfo},
        {"CMixColorsMinigameClearStateAction", &CMixColorsMinigameClearStateAction::StaticClassInfo},
    });
}

} // namespace Velto
