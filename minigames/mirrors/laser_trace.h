#pragma once
// The lasers of a move-mirrors board traced on fields, apart from the pieces: a board view
// (each box's field and what it holds, in box-list order) in, one path of fields per laser
// and the boxes' crossed flags out. The runs, the cuts where lasers cross, the counting and
// the resume of a laser whose crossing is gone. The tracer keeps its buffers, so a trace of a
// board it has seen before allocates nothing.
#include "minigames/mirrors/laser_direction.h"

#include <cstdint>
#include <vector>

namespace Velto {

struct SLaserBoxView {
    SBoardField field;
    // A present mirror: in the box and neither carried nor pending.
    bool mirror = false;
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    bool emiter = false;
    bool target = false;
};

struct SLaserBoardView {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<SLaserBoxView> boxes;
    // Per emitter, in list order: the index of its box, or -1 for none.
    std::vector<std::int32_t> emiterBoxes;
};

struct SLaserPath {
    std::int32_t emiter = 0;
    std::vector<SBoardField> fields;
};

bool MirrorReflectsFrom(const SLaserBoxView& box, LaserDirection direction);
LaserDirection MirrorExitDirection(const SLaserBoxView& box, LaserDirection direction);

class CLaserTracer {
public:
    // Paths in emitter order, one for every emitter that has a box.
    void Trace(const SLaserBoardView& board);

    std::size_t GetPathCount() const { return pathCount_; }
    const SLaserPath& GetPath(std::size_t index) const { return paths_[index]; }
    bool IsCrossed(std::size_t box) const { return crossed_[box] != 0; }
    // The first box of the list at the field, or -1.
    std::int32_t BoxAt(const SBoardField& field) const;
    // Laser passes over the field, an end counting as one; 0 outside the board.
    std::int32_t CountAt(const SBoardField& field) const;

private:
    struct SRun {
        SBoardField stop;
        bool goesOn = false;
        LaserDirection direction = LaserDirection::None;
    };
    void IndexBoxes();
    SRun TraceRun(SBoardField from, LaserDirection direction);
    // Runs from the last field until the laser stops, appending each stop.
    void Continue(SLaserPath& path, SBoardField from, LaserDirection direction);
    void CutCrossings();
    void Count();
    void Resume();

    const SLaserBoardView* board_ = nullptr;
    std::vector<SLaserPath> paths_;
    std::size_t pathCount_ = 0;
    std::vector<std::uint8_t> crossed_;
    // Per box, the directions in which the current laser entered it at a turn (bit per code).
    std::vector<std::uint8_t> entered_;
    std::vector<std::int32_t> touched_;
    std::vector<std::int32_t> counts_;
    // Field to first box over the boxes' bounding rectangle; empty when that is too large.
    std::vector<std::int32_t> index_;
    SBoardField indexOrigin_;
    std::int32_t indexWidth_ = 0;
    std::int32_t indexHeight_ = 0;
};

} // namespace Velto
