/*
 * Traces a board's lasers from box to box and records where each one bends and ends. Trace indexes
 * the boxes, runs the lasers one after another, then cuts, counts and resumes them; the order
 * matters, since each stage reads the paths, crossed flags or counts left by the one before.
 * Continue strings single runs together until one does not go on. A box crossed by one laser stops
 * a later one, so the emitters' order shapes the first pass.
 */
#include "minigames/mirrors/laser_trace.h"

#include <algorithm>
#include <limits>

namespace Velto {

namespace {

SBoardField Plus(const SBoardField& a, const SBoardField& b) {
    // Wrapping sums: a field beyond the 32-bit range simply has no box.
    const auto add = [](std::int32_t x, std::int32_t y) {
        // Signed overflow is undefined, so the sum is made in unsigned: 2147483647 + 1 comes out
        // as -2147483648.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y));
    };
    return {add(a.column, b.column), add(a.row, b.row)};
}

std::uint8_t DirectionBit(LaserDirection direction) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(direction)); }

// The boxes' bounding rectangle is indexed only while it stays close to the number of boxes.
constexpr std::int64_t kIndexSlack = 4096;

} // namespace

// A laser meets the side that faces it, opposite to its travel: one moving Right arrives at the
// left side, so left must be set.
bool MirrorReflectsFrom(const SLaserBoxView& box, LaserDirection direction) {
    switch (direction) {
    case LaserDirection::Up:
        return box.bottom;
    case LaserDirection::Down:
        return box.top;
    case LaserDirection::Left:
        return box.right;
    case LaserDirection::Right:
        return box.left;
    case LaserDirection::None:
        break;
    }
    return false;
}

// Takes the first set side in the order top, bottom, left, right, leaving out the one the laser
// came in by. With top and left set, a laser moving Right leaves Up and one moving Down leaves
// Left.
LaserDirection MirrorExitDirection(const SLaserBoxView& box, LaserDirection direction) {
    if (box.top && direction != LaserDirection::Down)
        return LaserDirection::Up;
    if (box.bottom && direction != LaserDirection::Up)
        return LaserDirection::Down;
    if (box.left && direction != LaserDirection::Right)
        return LaserDirection::Left;
    if (box.right && direction != LaserDirection::Left)
        return LaserDirection::Right;
    return LaserDirection::None;
}

void CLaserTracer::IndexBoxes() {
    const std::vector<SLaserBoxView>& boxes = board_->boxes;
    index_.clear();
    indexWidth_ = indexHeight_ = 0;
    if (boxes.empty())
        return;
    std::int32_t minC = std::numeric_limits<std::int32_t>::max(), minR = minC;
    std::int32_t maxC = std::numeric_limits<std::int32_t>::min(), maxR = maxC;
    for (const SLaserBoxView& box : boxes) {
        minC = std::min(minC, box.field.column);
        maxC = std::max(maxC, box.field.column);
        minR = std::min(minR, box.field.row);
        maxR = std::max(maxR, box.field.row);
    }
    const std::int64_t w = static_cast<std::int64_t>(maxC) - minC + 1;
    const std::int64_t h = static_cast<std::int64_t>(maxR) - minR + 1;
    // With 100 boxes the limit is 4496 cells: a 50 by 80 rectangle is indexed, a 100 by 50 one is
    // not. The index width then stays 0, which sends BoxAt to its scan of the list.
    if (w * h > 4 * static_cast<std::int64_t>(boxes.size()) + kIndexSlack)
        return;
    indexOrigin_ = {minC, minR};
    indexWidth_ = static_cast<std::int32_t>(w);
    indexHeight_ = static_cast<std::int32_t>(h);
    index_.assign(static_cast<std::size_t>(w * h), -1);
    // Backwards, so the first box of the list at a field is the one left standing.
    for (std::size_t i = boxes.size(); i-- > 0;) {
        const SBoardField& f = boxes[i].field;
        const std::int64_t at = (static_cast<std::int64_t>(f.row) - minR) * w + (static_cast<std::int64_t>(f.column) - minC);
        index_[static_cast<std::size_t>(at)] = static_cast<std::int32_t>(i);
    }
}

std::int32_t CLaserTracer::BoxAt(const SBoardField& field) const {
    if (board_ == nullptr)
        return -1;
    if (indexWidth_ > 0) {
        const std::int64_t c = static_cast<std::int64_t>(field.column) - indexOrigin_.column;
        const std::int64_t r = static_cast<std::int64_t>(field.row) - indexOrigin_.row;
        if (c < 0 || r < 0 || c >= indexWidth_ || r >= indexHeight_)
            return -1;
        return index_[static_cast<std::size_t>(r * indexWidth_ + c)];
    }
    const std::vector<SLaserBoxView>& boxes = board_->boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].field == field)
            return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t CLaserTracer::CountAt(const SBoardField& field) const {
    if (board_ == nullptr || field.column < 0 || field.row < 0 || field.column >= board_->width ||
        field.row >= board_->height)
        return 0;
    return counts_[static_cast<std::size_t>(field.row) * static_cast<std::size_t>(board_->width) +
                   static_cast<std::size_t>(field.column)];
}

// Walks field by field, marking plain boxes as crossed. With no box ahead the run ends on the last
// field reached, which may be the starting one; a crossed box, an emitter or a target ends it on
// that box's own field. Only a mirror with a usable exit lets the laser go on.
CLaserTracer::SRun CLaserTracer::TraceRun(SBoardField from, LaserDirection direction) {
    const SBoardField step = DirectionToStep(direction);
    SBoardField p = from;
    for (;;) {
        const SBoardField next = Plus(p, step);
        const std::int32_t b = BoxAt(next);
        if (b < 0 || (step.column == 0 && step.row == 0))
            return {p, false, LaserDirection::None};
        const SLaserBoxView& box = board_->boxes[static_cast<std::size_t>(b)];
        std::uint8_t& crossed = crossed_[static_cast<std::size_t>(b)];
        if (!box.mirror && crossed == 0 && !box.emiter && !box.target) {
            crossed = 1;
            p = next;
            continue;
        }
        // The first pass flags plain boxes only, but Count also flags the mirrors on a path, so a
        // resumed laser stops at those too.
        if (crossed != 0 || !box.mirror)
            return {next, false, LaserDirection::None};
        const LaserDirection exit = MirrorExitDirection(box, direction);
        // Entered through its only reflecting side: nowhere to go, so the laser ends here.
        if (!MirrorReflectsFrom(box, direction) || exit == LaserDirection::None)
            return {next, false, LaserDirection::None};
        // A turn taken before in the same direction closes a ring: the laser ends on it.
        std::uint8_t& seen = entered_[static_cast<std::size_t>(b)];
        if ((seen & DirectionBit(direction)) != 0)
            return {next, false, LaserDirection::None};
        if (seen == 0)
            touched_.push_back(b);
        seen = static_cast<std::uint8_t>(seen | DirectionBit(direction));
        return {next, true, exit};
    }
}

void CLaserTracer::Continue(SLaserPath& path, SBoardField from, LaserDirection direction) {
    // Entry bits belong to a single call. Left over from another laser, they would pass for a
    // closed ring and end this one early.
    for (std::int32_t b : touched_)
        entered_[static_cast<std::size_t>(b)] = 0;
    touched_.clear();
    const std::int64_t area = static_cast<std::int64_t>(std::max(board_->width, 0)) * std::max(board_->height, 0);
    // Bounds the stops by four entry directions per field or box: an 8 by 6 board with 48 boxes
    // allows 192.
    const std::int64_t cap = 4 * std::max<std::int64_t>(area, static_cast<std::int64_t>(board_->boxes.size()));
    SBoardField at = from;
    for (std::int64_t stops = 0; stops < cap; ++stops) {
        const SRun run = TraceRun(at, direction);
        path.fields.push_back(run.stop);
        if (!run.goesOn)
            return;
        at = run.stop;
        direction = run.direction;
    }
}

// When a laser ends in the middle of another's segment, the other is cut to end on that same
// field, so both stop at the crossing.
void CLaserTracer::CutCrossings() {
    for (std::size_t i = 0; i < pathCount_; ++i)
        for (std::size_t j = 0; j < pathCount_; ++j) {
            if (i == j)
                continue;
            const SBoardField e = paths_[i].fields.back();
            std::vector<SBoardField>& other = paths_[j].fields;
            for (std::size_t k = 1; k < other.size(); ++k) {
                const SBoardField a = other[k - 1];
                const SBoardField b = other[k];
                // Zero when the end lies on the segment's line. For a segment from (0, 2) to (5,
                // 2), the end (3, 2) gives 0 and cuts it there, while (3, 3) gives -5.
                const std::int64_t cross =
                    (static_cast<std::int64_t>(e.column) - a.column) * (static_cast<std::int64_t>(b.row) - a.row) -
                    (static_cast<std::int64_t>(e.row) - a.row) * (static_cast<std::int64_t>(b.column) - a.column);
                const bool inside = e.column >= std::min(a.column, b.column) && e.column <= std::max(a.column, b.column) &&
                                    e.row >= std::min(a.row, b.row) && e.row <= std::max(a.row, b.row);
                if (cross != 0 || !inside || e == a || e == b)
                    continue;
                other.resize(k + 1);
                other[k] = e;
                break;
            }
        }
}

void CLaserTracer::Count() {
    // The flags are rebuilt from the cut paths, so a box beyond a cut loses the mark its laser
    // left.
    std::fill(crossed_.begin(), crossed_.end(), std::uint8_t{0});
    std::fill(counts_.begin(), counts_.end(), 0);
    const auto bump = [&](const SBoardField& f) {
        if (f.column >= 0 && f.row >= 0 && f.column < board_->width && f.row < board_->height)
            ++counts_[static_cast<std::size_t>(f.row) * static_cast<std::size_t>(board_->width) +
                      static_cast<std::size_t>(f.column)];
    };
    for (std::size_t p = 0; p < pathCount_; ++p) {
        const std::vector<SBoardField>& fields = paths_[p].fields;
        for (std::size_t k = 1; k < fields.size(); ++k) {
            const SBoardField a = fields[k - 1];
            const SBoardField b = fields[k];
            const SBoardField s = StepBetween(a, b);
            // The far end is not counted here, because it starts the next segment or is the path's
            // last field. Where all fields have boxes, the path (0, 0), (3, 0), (3, 2) adds 1 to
            // each of its six fields.
            for (SBoardField f = a;; f = Plus(f, s)) {
                const std::int32_t box = BoxAt(f);
                if (box < 0)
                    break;
                crossed_[static_cast<std::size_t>(box)] = 1;
                // A zero step between two fields would never arrive.
                if (f == b || (s.column == 0 && s.row == 0))
                    break;
                bump(f);
            }
        }
        bump(fields.back());
    }
}

void CLaserTracer::Resume() {
    for (std::size_t p = 0; p < pathCount_; ++p) {
        SLaserPath& path = paths_[p];
        const SBoardField e = path.fields.back();
        const std::int32_t b = BoxAt(e);
        // A count above 1 means another laser, or an earlier stretch of this one, still covers the
        // end field, so the laser stays stopped.
        if (CountAt(e) > 1 || b < 0)
            continue;
        const SLaserBoxView& box = board_->boxes[static_cast<std::size_t>(b)];
        if (box.mirror || box.emiter || box.target)
            continue;
        // At least two fields are present: Trace puts in the start, Continue appends one stop or
        // more, and a cut keeps two.
        const SBoardField before = path.fields[path.fields.size() - 2];
        const SBoardField back = StepBetween(e, before);
        if (back.column == 0 && back.row == 0)
            continue;
        const LaserDirection direction = DirectionOfStep(StepBetween(before, e));
        // Without this the run would stop again at once on the same box. The old end is dropped
        // and the run restarts one field before it, so the box is tested and marked anew.
        crossed_[static_cast<std::size_t>(b)] = 0;
        path.fields.pop_back();
        Continue(path, Plus(e, back), direction);
    }
}

void CLaserTracer::Trace(const SLaserBoardView& board) {
    // The view is kept by pointer, not copied, so it must outlive any later BoxAt or CountAt call.
    board_ = &board;
    IndexBoxes();
    crossed_.assign(board.boxes.size(), 0);
    entered_.assign(board.boxes.size(), 0);
    touched_.clear();
    const std::size_t area = static_cast<std::size_t>(std::max(board.width, 0)) * static_cast<std::size_t>(std::max(board.height, 0));
    counts_.assign(area, 0);
    pathCount_ = 0;
    for (std::size_t e = 0; e < board.emiterBoxes.size(); ++e) {
        const std::int32_t b = board.emiterBoxes[e];
        if (b < 0 || static_cast<std::size_t>(b) >= board.boxes.size())
            continue;
        if (paths_.size() <= pathCount_)
            paths_.emplace_back();
        SLaserPath& path = paths_[pathCount_++];
        // This is the place in the emitter list, which differs from the path index once an emitter
        // is skipped: boxes 4, -1, 7 give two paths, for emitters 0 and 2.
        path.emiter = static_cast<std::int32_t>(e);
        path.fields.clear();
        path.fields.push_back(board.boxes[static_cast<std::size_t>(b)].field);
        Continue(path, path.fields.back(), LaserDirection::Right);
    }
    CutCrossings();
    Count();
    Resume();
}

} // namespace Velto
