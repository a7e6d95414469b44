#pragma once
// The evidence suites' kit: the game kit with a board of 800 x 600 in full mode as the live
// board, two deductions on it ("Boots" at (100, 100) and "Letter" at (400, 100), 200 x 150
// each), the footprint piece in the boots (local (20, 20), 60 x 40) with two pins, and the
// letter's two halves in the letter. Pieces are loaded (they list themselves in their
// deductions) and shown, as if collected. The road kit adds SDL mouse events on SDL's
// offscreen driver through the window procedure, the input service and the widgets input
// manager.
#include "game/deduction/deduction.h"
#include "game/deduction/evidence.h"
#include "game/deduction/evidence_pin.h"
#include "game/deduction/mosaic.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "support/game_kit.h"
#include "support/input_road.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

class EvidenceKit : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        CMosaic::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
    }

    // The board alone, the live one since it is made in a play hierarchy, in full mode.
    void MakeBoard() {
        board = Make<CMosaic>("Board");
        ASSERT_TRUE(board);
        ASSERT_EQ(GetMosaic(), board);
        board->SetSimpleMode(false);
        board->SetWidth(800.0f);
        board->SetHeight(600.0f);
    }
    std::shared_ptr<CDeduction> MakeDeduction(const std::string& name, const vec2& position,
                                              const std::shared_ptr<CHierarchyObject>& parent) {
        auto deduction = Make<CDeduction>(name, parent);
        EXPECT_TRUE(deduction);
        if (!deduction)
            return nullptr;
        deduction->SetPosition(position);
        deduction->SetWidth(200.0f);
        deduction->SetHeight(150.0f);
        return deduction;
    }
    std::shared_ptr<CEvidence> MakePiece(const std::string& name, const vec2& position,
                                         const std::shared_ptr<CHierarchyObject>& parent) {
        auto piece = Make<CEvidence>(name, parent);
        EXPECT_TRUE(piece);
        if (!piece)
            return nullptr;
        piece->SetPosition(position);
        piece->SetWidth(60.0f);
        piece->SetHeight(40.0f);
        piece->SetTexture(name + ".png");
        return piece;
    }
    // The whole board of the demo's notice board.
    void MakeNoticeBoard() {
        ASSERT_NO_FATAL_FAILURE(MakeBoard());
        boots = MakeDeduction("Boots", {100.0f, 100.0f}, board);
        letter = MakeDeduction("Letter", {400.0f, 100.0f}, board);
        footprint = MakePiece("Footprint", {20.0f, 20.0f}, boots);
        letterTop = MakePiece("LetterTop", {20.0f, 20.0f}, letter);
        letterBottom = MakePiece("LetterBottom", {100.0f, 80.0f}, letter);
        ASSERT_TRUE(boots && letter && footprint && letterTop && letterBottom);
        for (const char* name : {"PinLeft", "PinRight"}) {
            auto pin = Make<CEvidencePin>(name, footprint);
            ASSERT_TRUE(pin);
            pins.push_back(pin);
        }
        for (const auto& piece : {footprint, letterTop, letterBottom})
            piece->OnLoaded();
    }
    int Count(const std::vector<std::string>& names, const std::string& name) const {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    std::shared_ptr<CMosaic> board;
    std::shared_ptr<CDeduction> boots;
    std::shared_ptr<CDeduction> letter;
    std::shared_ptr<CEvidence> footprint;
    std::shared_ptr<CEvidence> letterTop;
    std::shared_ptr<CEvidence> letterBottom;
    std::vector<std::shared_ptr<CEvidencePin>> pins;
};

class EvidenceRoadKit : public EvidenceKit {
protected:
    void SetUp() override {
        EvidenceKit::SetUp();
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy));
    }
    void TearDown() override {
        road.Close(hierarchy.get());
        EvidenceKit::TearDown();
    }
    void Frame() { road.Frame(hierarchy, kFrameTime); }
    void Move(int x, int y) {
        ASSERT_TRUE(road.Move(x, y));
        Frame();
    }
    // A press and its release in one frame.
    void Click(int x, int y, int button = 1) {
        ASSERT_TRUE(road.Move(x, y));
        ASSERT_TRUE(road.Press(x, y, button));
        ASSERT_TRUE(road.Release(x, y, button));
        Frame();
    }
    void Settle(int frames = 80) {
        for (int frame = 0; frame < frames; ++frame)
            Frame();
    }

    InputRoad road;
};

} // namespace Velto::Test
