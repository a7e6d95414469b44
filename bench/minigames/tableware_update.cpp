// The tableware's per-frame update with 24 cutlery pairs in five sets and eight pieces whose
// active elements are gone, in µs per frame: the eight partner look-ups of the waiting pieces,
// the solved test and the five set checks over the pieces' own textures. The reference, in the
// same run, does the same eight look-ups and five checks over keys and sets worked out before
// the loop, and its answers are checked against the minigame's. Prints the ratio and the
// allocations per frame, which should be 0.
#include "core/value_text.h"
#include "game/objects/active_element.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_b/pack_b_classes.h"
#include "minigames/pack_b/tableware_minigame.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "support/null_engine_core.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// Times a table on which nothing is left to change: the game's Update and a plain model answer the
// same questions again in each iteration. The scene is wired through property text, activated and
// given one untimed frame. Only then are the pieces copied into SPlainPiece records, because their
// visibility and textures must be those the loop will see. After the loop the model's last answers
// are checked, and a mismatch marks the run as failed.
constexpr int kPairs = 24;
constexpr int kSets = 5;
// The waiting pieces are every third good one, so 3 * (kWaiting - 1) must stay below kPairs: here
// 21 < 24.
constexpr int kWaiting = 8;
// One plate and one bowl for each set, so this goes together with kSets.
constexpr int kPlaces = 5;

// A piece as the reference keeps it: its key and set worked out once.
struct SPlainPiece {
    std::string key;
    int set = -1;
    bool visible = false;
    bool textured = false;
};

// Sets a property by name from its text form. The object must have a property of that name, since
// the result of the look-up is used at once.
void SetField(const std::shared_ptr<CHierarchyObject>& object, const std::string& name, const std::string& text) {
    object->FindProperty(name, "")->SetText(text);
}

void BM_TablewareUpdate(benchmark::State& state) {
    Test::NullEngineCore core;
    SetEngineCore(&core);
    RegisterClassesUpToGame();
    RegisterMinigameFamily(&AddPackBClassRows);
    {
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        const auto game = DynamicCast<CTableWareMinigame>(
            hierarchy->NewObject("Table", "CTableWareMinigame", hierarchy->GetRoot()));
        // Makes a widget under the game and writes its GUID into the named field, so the game gets
        // its folders as references in text, as it would from saved properties.
        const auto folder = [&](const char* name, const char* field) {
            const auto made = hierarchy->NewObject(name, "CWidget", game);
            SetField(game, field, FormatGuid(made->GetGuid()));
            return made;
        };
        const auto wrongFolder = folder("Wrong", "Wrong cutlery");
        const auto goodFolder = folder("Good", "Good cutlery");
        const auto platesFolder = folder("Plates", "Plates");
        const auto bowlsFolder = folder("Bowls", "Bowls");
        const auto piece = [&](const std::shared_ptr<CHierarchyObject>& parent, const std::string& name,
                               const std::string& texture) {
            const auto made = DynamicCast<CMinigameObject>(hierarchy->NewObject(name, "CMinigameObject", parent));
            made->SetTexture(texture);
            return made;
        };
        std::vector<std::shared_ptr<CMinigameObject>> wrong, good;
        for (int i = 0; i < kPairs; ++i) {
            // The file name carries both the pair and the set. For i = 7 the names are
            // cutlery_piece_7_wrong_3.png and cutlery_piece_7_good_3.png, as 7 % 5 + 1 = 3. Sets 1
            // to 4 get five pairs each and set 5 gets four.
            const std::string stem = "cutlery_piece_" + std::to_string(i) + "_";
            const std::string set = std::to_string(i % kSets + 1) + ".png";
            wrong.push_back(piece(wrongFolder, "W" + std::to_string(i), stem + "wrong_" + set));
            good.push_back(piece(goodFolder, "G" + std::to_string(i), stem + "good_" + set));
        }
        for (int i = 0; i < kPlaces; ++i) {
            piece(platesFolder, "P" + std::to_string(i), "table_plate_" + std::to_string(i + 1) + ".png");
            piece(bowlsFolder, "B" + std::to_string(i), "table_bowl_" + std::to_string(i + 1) + ".png");
        }
        for (int n = 0; n < kWaiting; ++n) {
            // Objects count from 0 but the game's fields from 1: for n = 2, AE2 goes into "Cutlery
            // AE3" and good[6] into "Cutlery to turn on3".
            const auto element = hierarchy->NewObject("AE" + std::to_string(n), "CActiveElement", game);
            SetField(game, "Cutlery AE" + std::to_string(n + 1), FormatGuid(element->GetGuid()));
            SetField(game, "Cutlery to turn on" + std::to_string(n + 1), FormatGuid(good[3 * n]->GetGuid()));
            // Hidden before Activate, so that the first Update already finds the element gone.
            DynamicCast<CGameObject>(element)->Hide();
        }
        game->Activate();
        // The first frame brings the waiting pieces back; from then on each frame only looks.
        game->Update(0.0f);
        if (game->IsFinished()) {
            state.SkipWithError("the bare table finished");
            return;
        }

        std::vector<SPlainPiece> plainWrong, plainGood, plainTable;
        // The key and the set come from the minigame's own static functions, so both sides read a
        // texture name by the same rules; the reference just does it once, ahead of the loop. Key
        // and set use the effective texture, while textured looks at the texture name.
        const auto plain = [](const CMinigameObject& object) {
            const std::string& texture = object.GetEffectiveTexture();
            return SPlainPiece{CTableWareMinigame::CutleryKey(texture), CTableWareMinigame::SetOfTexture(texture),
                               object.IsVisible(), !object.GetTextureName().empty()};
        };
        // Both lists keep the order of the pairs, so plainGood[i] describes good[i] and the index
        // 3 * n below finds the same pieces as above.
        for (int i = 0; i < kPairs; ++i) {
            plainWrong.push_back(plain(*wrong[static_cast<std::size_t>(i)]));
            plainGood.push_back(plain(*good[static_cast<std::size_t>(i)]));
        }
        // Plates and bowls share one list because the set check treats them alike. The children
        // come as plain pointers, and GetSelf supplies what DynamicCast takes.
        for (CHierarchyObject* child : platesFolder->GetChildren())
            plainTable.push_back(plain(*DynamicCast<CMinigameObject>(child->GetSelf())));
        for (CHierarchyObject* child : bowlsFolder->GetChildren())
            plainTable.push_back(plain(*DynamicCast<CMinigameObject>(child->GetSelf())));
        // These point into plainGood, which must not grow from here on, or they would dangle.
        std::vector<const SPlainPiece*> waiting;
        for (int n = 0; n < kWaiting; ++n)
            waiting.push_back(&plainGood[static_cast<std::size_t>(3 * n)]);

        double oursSeconds = 0.0;
        double theirsSeconds = 0.0;
        long long frames = 0;
        long long allocations = 0;
        int found = 0;
        bool complete[kSets] = {};
        for (auto _ : state) {
            const long long before = AllocationCount();
            auto start = std::chrono::steady_clock::now();
            game->Update(0.0f);
            oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            allocations += AllocationCount() - before;

            start = std::chrono::steady_clock::now();
            // Reset in each iteration, so the check after the loop sees the count of the last
            // frame only.
            found = 0;
            for (const SPlainPiece* piece : waiting) {
                // The first match wins, with the wrong pieces searched before the good ones. A
                // piece has its own key, so it is excluded by address. The loops run on after a
                // match, but then skip the string comparison.
                const SPlainPiece* partner = nullptr;
                for (const auto* list : {&plainWrong, &plainGood})
                    for (const SPlainPiece& other : *list)
                        if (partner == nullptr && &other != piece && other.key == piece->key)
                            partner = &other;
                found += partner != nullptr && partner->textured ? 1 : 0;
            }
            // A set is complete when each good piece, plate and bowl with its number is visible
            // and textured; the wrong cutlery does not count. For set 5 these are good pieces 4,
            // 9, 14 and 19, plate P4 and bowl B4.
            for (int k = 1; k <= kSets; ++k) {
                bool all = true;
                for (const auto* list : {&plainGood, &plainTable})
                    for (const SPlainPiece& other : *list)
                        if (other.set == k && !(other.visible && other.textured))
                            all = false;
                complete[k - 1] = all;
            }
            // Keeps the compiler from dropping the look-ups and checks, whose results are
            // otherwise read only after the loop.
            benchmark::DoNotOptimize(found);
            benchmark::DoNotOptimize(complete);
            theirsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        // All eight waiting pieces must have found a textured partner, which also shows that the
        // keys of a pair match.
        if (found != kWaiting)
            state.SkipWithError("the reference missed a partner");
        // Sets are numbered from 1 in the game and stored from 0 in complete.
        for (int k = 1; k <= kSets; ++k)
            if (complete[k - 1] != game->IsSetComplete(k))
                state.SkipWithError("the reference and the minigame differ on a set");
        // The figures are meant for a table still in play, so a finished one fails the run.
        if (game->IsFinished())
            state.SkipWithError("the board finished");
        state.counters["us_per_frame"] = oursSeconds / static_cast<double>(frames) * 1e6;
        state.counters["reference_us_per_frame"] = theirsSeconds / static_cast<double>(frames) * 1e6;
        state.counters["ours_over_reference"] = oursSeconds / theirsSeconds;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        // Cleared inside the block, while the engine core is still set.
        hierarchy->Clear();
    }
    SetEngineCore(nullptr);
}

BENCHMARK(BM_TablewareUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
