// The combination dial's solution texts over any bytes: five texts cut from the input (a zero
// byte ends each) are loaded, which derives each entry's expected step change, then the
// solution is forced. Every change stays within a turn of the dial, the forced entries never
// pass the fifth, and five entries lock the dial.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "minigames/locks/new_safe_lock_minigame.h"
#include "reflection/field_property.h"
#include "puzzle_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::PuzzleWorld();
    Velto::Fuzz::PlayerHierarchy scene;
    const auto dial = Velto::DynamicCast<Velto::CNewSafeLockMinigame>(
        scene->NewObjectOfClass("Dial", Velto::CNewSafeLockMinigame::StaticClassInfo(), nullptr));
    if (!dial)
        std::abort();
    std::size_t at = 0;
    int entries = 0;
    for (int k = 1; k <= Velto::CNewSafeLockMinigame::kEntries; ++k) {
        std::string text;
        while (at < size && data[at] != 0)
            text.push_back(static_cast<char>(data[at++]));
        ++at;
        if (text.size() == 2)
            ++entries;
        const auto property = dial->FindProperty("Solution" + std::to_string(k), "");
        if (!property || !property->SetText(text))
            std::abort();
    }
    dial->OnLoaded();
    for (std::size_t k = 0; k < Velto::CNewSafeLockMinigame::kEntries; ++k) {
        // The second character may be any byte: its distance from "0" is not bounded by a digit.
        const std::int32_t change = dial->GetExpectedChange(k);
        if (change < -255 - 9 || change > 255 + 9)
            std::abort();
    }
    dial->ForceSolve();
    if (dial->GetEnteredLength() != entries)
        std::abort();
    if (dial->IsLocked() != (entries == Velto::CNewSafeLockMinigame::kEntries))
        std::abort();
    if (dial->GetCurrentStep() != 0 || dial->GetRotation() != 0.0f)
        std::abort();
    return 0;
}
