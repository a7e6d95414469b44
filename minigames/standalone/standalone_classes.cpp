/*
 * Hands the standalone minigames and their pieces to the minigames object library as one table of
 * class names and type-info getters. The table is the single place here that ties the separate
 * class headers together, and it holds no state of its own.
 */
#include "minigames/standalone/standalone_classes.h"

#include "minigames/framework/minigames_objects_library.h"
#include "minigames/standalone/check_conditions_minigame.h"
#include "minigames/standalone/gears_labyrinth_minigame.h"
#include "minigames/standalone/gears_labyrinth_pieces.h"
#include "minigames/standalone/letters_minigame.h"
#include "minigames/standalone/linked_sliders_minigame.h"
#include "minigames/standalone/move_tokens_minigame.h"
#include "minigames/standalone/rotate_two_parts_minigame.h"
#include "minigames/standalone/shooting_range_minigame.h"
#include "minigames/standalone/switchable_field.h"
#include "minigames/standalone/toggle_linked_buttons_minigame.h"

namespace Velto {

// Each row pairs a name with the address of a StaticClassInfo function; the function isn't called
// while the table is built. The compiler can't check that a string belongs to the getter beside
// it, so a mismatched pair would still build. For the shooting gallery, the strings equal those
// given to VELTO_RTTI_CLASS. A further class needs both its header above and a row here, and
// pieces such as CCowboy have rows of their own beside their minigame.
void AddStandaloneClassRows() {
    AddMinigameClassRows({
        {"CShootingArea", &CShootingArea::StaticClassInfo},
        {"CCowboyRow", &CCowboyRow::StaticClassInfo},
        {"CCowboy", &CCowboy::StaticClassInfo},
        {"CShootingRangeMinigame", &CShootingRangeMinigame::StaticClassInfo},
        {"CToggleLinkedButtonsMinigame", &CToggleLinkedButtonsMinigame::StaticClassInfo},
        {"CLinkedToggleButton", &CLinkedToggleButton::StaticClassInfo},
        {"CGLPathpoint", &CGLPathpoint::StaticClassInfo},
        {"CGearsLabyrinthGear", &CGearsLabyrinthGear::StaticClassInfo},
        {"CGearsLabyrinthHandle", &CGearsLabyrinthHandle::StaticClassInfo},
        {"CGearsLabyrinthMinigame", &CGearsLabyrinthMinigame::StaticClassInfo},
        {"CLinkedSlider", &CLinkedSlider::StaticClassInfo},
        {"CLinkedSlidersMinigame", &CLinkedSlidersMinigame::StaticClassInfo},
        {"CMoveTokensMGSlot", &CMoveTokensMGSlot::StaticClassInfo},
        {"CMoveTokensMGToken", &CMoveTokensMGToken::StaticClassInfo},
        {"CMoveTokensMinigame", &CMoveTokensMinigame::StaticClassInfo},
        {"CLetterItemBox", &CLetterItemBox::StaticClassInfo},
        {"CLetterItem", &CLetterItem::StaticClassInfo},
        {"CLettersMinigame", &CLettersMinigame::StaticClassInfo},
        {"CCheckConditionsMinigame", &CCheckConditionsMinigame::StaticClassInfo},
        {"CSwitchableField", &CSwitchableField::StaticClassInfo},
        {"CRotatingPart", &CRotatingPart::StaticClassInfo},
        {"CRotateTwoPartsMinigame", &CRotateTwoPartsMinigame::StaticClassInfo},
    });
}

} // namespace Velto
