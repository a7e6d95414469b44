#pragma once
// The slider suites' kit: boards and blocks made as the editor makes them (created, then their
// properties set through the property views, which notify), a picture of which block covers
// which cell, and drag records for the board's drag operations.
#include "minigames/framework/minigame_fixture.h"

#include "input/gesture_event_info.h"
#include "minigames/slider/slider_block.h"
#include "minigames/slider/slider_board.h"
#include "minigames/slider/slider_minigame.h"
#include "reflection/field_property.h"

#include <string>

namespace Velto::Test {

class SliderKit : public MinigameKit {
protected:
    void SetUp() override {
        CSliderBlock::StaticClassInfo();
        CSliderBoard::StaticClassInfo();
        CSliderMinigame::StaticClassInfo();
        MinigameKit::SetUp();
    }

    static void Set(const std::shared_ptr<CHierarchyObject>& object, const std::string& property,
                    const std::string& text) {
        const auto found = object->FindProperty(property, "");
        ASSERT_TRUE(found) << property;
        ASSERT_TRUE(found->SetText(text)) << property;
    }
    static std::string Get(const std::shared_ptr<CHierarchyObject>& object, const std::string& property) {
        const auto found = object->FindProperty(property, "");
        return found ? found->GetText() : std::string("missing");
    }

    // A board of that layout, its cells cellSize wide and high, its corner at the origin.
    std::shared_ptr<CSliderBoard> MakeBoard(const std::string& layout, std::int32_t columns, std::int32_t rows,
                                            float cellSize = 100.0f,
                                            const std::shared_ptr<CHierarchyObject>& parent = nullptr,
                                            const std::string& name = "Board") {
        auto board = Make<CSliderBoard>(name, parent);
        Set(board, "Board Layout", layout);
        board->SetWidth(cellSize * static_cast<float>(columns));
        board->SetHeight(cellSize * static_cast<float>(rows));
        for (const char* event : {"OnSlideBegin", "OnSlideEnd", "OnReset", "OnSolved"})
            LogEvent(board, event)->label = name + " " + event;
        return board;
    }
    std::shared_ptr<CSliderBlock> MakeBlock(const std::shared_ptr<CSliderBoard>& board, const std::string& name,
                                            const std::string& layout, int x, int y, int type = 3, int targetX = -1,
                                            int targetY = -1) {
        auto block = Make<CSliderBlock>(name, board);
        Set(block, "Block Layout", layout);
        Set(block, "Block Type", std::to_string(type));
        Set(block, "Target grid position (X)", std::to_string(targetX));
        Set(block, "Target grid position (Y)", std::to_string(targetY));
        Set(block, "Initial grid position (X)", std::to_string(x));
        Set(block, "Initial grid position (Y)", std::to_string(y));
        for (const char* event : {"OnSlideBegin", "OnSlideEnd"})
            LogEvent(block, event)->label = name + " " + event;
        return block;
    }
    // Row by row, the first letter of the covering block's name or "." for an empty cell.
    static std::string Cover(const CSliderBoard& board) {
        std::string picture;
        for (std::int32_t y = 0; y < board.GetRows(); ++y) {
            if (y > 0)
                picture += "/";
            for (std::int32_t x = 0; x < board.GetColumns(); ++x) {
                const auto cell = board.GetCell(x, y);
                picture += cell && cell->block ? cell->block->GetName().substr(0, 1) : ".";
            }
        }
        return picture;
    }
    static std::string GridOf(const CSliderBlock& block) {
        return std::to_string(block.GetCurrentX()) + "," + std::to_string(block.GetCurrentY());
    }

    static SDragGestureEventInfo DragAt(float x, float y, float dx = 0.0f, float dy = 0.0f) {
        SDragGestureEventInfo info;
        info.kind = kGestureDrag;
        info.position = {x, y};
        info.translation = {dx, dy};
        return info;
    }
    // Frames until no block of the board flies.
    void Land(const CSliderBoard& board) {
        for (int frame = 0; frame < 1000; ++frame) {
            bool flying = false;
            for (const auto& block : board.GetBlocks())
                flying = flying || block->IsFlightActive();
            if (!flying)
                return;
            RunFrames(1);
        }
        ADD_FAILURE() << "a block is still flying";
    }
};

} // namespace Velto::Test
