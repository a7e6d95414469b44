// The move-mirrors lasers. The trace of a 20 x 20 board with 8 emitters and 30 mirrors
// against a plain tracer in the same run, which intersects each straight run with every
// mirror's, emitter's and target's cell and every stretch an earlier run passed, and takes
// the nearest hit; both give the same paths, checked first. Prints the ratio and the heap
// allocations per trace (0 once warm). Then a whole UpdateLasers of the same board with its
// groups made anew, in milliseconds with its allocations, against the hierarchy work it must
// do done plainly: both groups deleted and made anew and one clone of the laser panel per
// segment, placed and coloured. The objects the update must make allocate; what it allocates
// beyond the plain making of the same objects is the figure with a goal. Then the minigame's
// per-frame update, which must allocate nothing (lasers are never traced per frame).
#include "core/value_text.h"
#include "minigames/mirrors/laser_trace.h"
#include "minigames/mirrors/mirrors_classes.h"
#include "minigames/mirrors/move_mirrors_box.h"
#include "minigames/mirrors/move_mirrors_emiter.h"
#include "minigames/mirrors/move_mirrors_minigame.h"
#include "minigames/mirrors/move_mirrors_mirror.h"
#include "minigames/mirrors/move_mirrors_target.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "widgets/panel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "bench/game_classes_setup.h"
#include "bench/minigame_classes_setup.h"

namespace Velto {
namespace {

// Emitters take every second row from row 1, so kEmiters may not exceed kSide / 2; the 30 mirrors
// must fit in the 380 fields outside the first column, or the placing loop would not end.
constexpr int kSide = 20;
constexpr int kEmiters = 8;
constexpr int kMirrors = 30;

// A fixed board: emitters down the first column, mirrors scattered with their sides drawn
// from a small generator of its own, a few targets.
SLaserBoardView MakeBoard() {
    // Boxes are stored row by row, and box (c, r) is at r * 20 + c. The emitter indices, the plain
    // tracer's Box and its counts all rely on this order.
    SLaserBoardView view;
    view.width = view.height = kSide;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            view.boxes.push_back({{c, r}});
    // The seed is set again on each call, so the tracer benchmark and the minigame built from
    // MakeBoard get the same board.
    std::uint32_t seed = 12345u;
    const auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of a generator of this kind repeat after short periods, so the lowest 8 are
        // dropped before the remainders are taken.
        return seed >> 8;
    };
    const auto at = [&](int c, int r) -> SLaserBoxView& { return view.boxes[static_cast<std::size_t>(r * kSide + c)]; };
    for (int e = 0; e < kEmiters; ++e) {
        at(0, 1 + 2 * e).emiter = true;
        // Column 0 adds nothing to the index: emitter 2 is in row 5, box 100.
        view.emiterBoxes.push_back((1 + 2 * e) * kSide);
    }
    for (int m = 0; m < kMirrors;) {
        // The column is drawn from 1 to 19, which keeps mirrors out of the emitters' column. A box
        // that already holds a mirror is drawn again without counting, so exactly 30 are placed.
        SLaserBoxView& box = at(1 + static_cast<int>(next() % (kSide - 1)), static_cast<int>(next() % kSide));
        if (box.mirror || box.emiter)
            continue;
        // A value from 1 to 15 gives each mirror at least one side. The bits are read as top,
        // bottom, left and right: 5 sets top and left.
        const std::uint32_t sides = 1 + next() % 15;
        box.mirror = true;
        box.top = (sides & 1) != 0;
        box.bottom = (sides & 2) != 0;
        box.left = (sides & 4) != 0;
        box.right = (sides & 8) != 0;
        ++m;
    }
    for (int t = 0; t < 4; ++t) {
        // Targets stand in the last column in rows 3, 7, 11 and 15, each of them an emitter's row.
        // A mirror already there keeps its box, so there may be fewer than four.
        SLaserBoxView& box = at(kSide - 1, 3 + 4 * t);
        if (!box.mirror)
            box.target = true;
    }
    return view;
}

// The plain tracer: the same rules, every run found by intersecting it with the blocking cells
// and the stretches passed before, the nearest hit first.
class CPlainTracer {
public:
    // The result of the last Trace: the emitter's field first, then each stop. Neighbouring
    // entries lie in one row or column, so a path of n fields has n - 1 straight stretches.
    std::vector<SLaserPath> paths;

    // Works in two rounds. First each laser runs in emitter order and stops at what earlier ones
    // passed, and Cut shortens lasers that others ended on. Then the passes and counts are rebuilt
    // from the shortened paths, and lasers left ending alone on a plain field run on. The order
    // matters: cutting is what can free such an end.
    void Trace(const SLaserBoardView& board) {
        board_ = &board;
        passes_.clear();
        paths.clear();
        excluded_.clear();
        for (std::size_t e = 0; e < board.emiterBoxes.size(); ++e) {
            const std::int32_t b = board.emiterBoxes[e];
            // A negative index stands for an emitter without a box and gives no path, so a path's
            // place in the list can differ from its emiter value.
            if (b < 0)
                continue;
            SLaserPath path;
            path.emiter = static_cast<std::int32_t>(e);
            path.fields.push_back(board.boxes[static_cast<std::size_t>(b)].field);
            Continue(path, path.fields.back(), LaserDirection::Right);
            paths.push_back(std::move(path));
        }
        Cut();
        // Every field of every laser is passed now, and the counts follow.
        passes_.clear();
        counts_.assign(static_cast<std::size_t>(board.width * board.height), 0);
        for (const SLaserPath& path : paths) {
            // Each leg counts its first field but not its last, and the path's end is added after
            // the loop, so corners aren't counted twice. For (0,1), (5,1), (5,4) that is five
            // fields, then three, then the end: nine fields, once each.
            for (std::size_t k = 1; k < path.fields.size(); ++k) {
                passes_.push_back({path.fields[k - 1], path.fields[k]});
                const SBoardField s = StepBetween(path.fields[k - 1], path.fields[k]);
                for (SBoardField f = path.fields[k - 1]; !(f == path.fields[k]); f = {f.column + s.column, f.row + s.row})
                    ++counts_[static_cast<std::size_t>(f.row * board.width + f.column)];
            }
            const SBoardField e = path.fields.back();
            ++counts_[static_cast<std::size_t>(e.row * board.width + e.column)];
        }
        for (SLaserPath& path : paths) {
            const SBoardField e = path.fields.back();
            const SLaserBoxView& box = Box(e);
            // A count above 1 means a second passage meets the end, which then stays, as does an
            // end on a mirror, emitter or target. The counts are taken once, before the loop, and
            // don't change as lasers resume.
            if (counts_[static_cast<std::size_t>(e.row * board.width + e.column)] > 1 || box.mirror || box.emiter ||
                box.target)
                continue;
            // There are at least two fields here: Continue adds a stop after the emitter's field,
            // and Cut keeps at least the first leg.
            const SBoardField before = path.fields[path.fields.size() - 2];
            const SBoardField back = StepBetween(e, before);
            // The end is in this laser's own rebuilt stretch and would block it at once, so it is
            // taken out of the stretches recorded so far. The current size marks the limit:
            // stretches the resumed run adds still count.
            excluded_.push_back({e, passes_.size()});
            path.fields.pop_back();
            // Restarts one field before the old end, so that the first field looked at is the end
            // itself. A laser that came from (0,1) to (7,1) restarts from (6,1) to the right;
            // (6,1) isn't added to the path.
            Continue(path, {e.column + back.column, e.row + back.row}, DirectionOfStep(StepBetween(before, e)));
        }
    }

private:
    struct SPass {
        SBoardField a, b;
    };
    // Needs a field inside the board, as the index isn't checked.
    const SLaserBoxView& Box(const SBoardField& f) const {
        return board_->boxes[static_cast<std::size_t>(f.row * board_->width + f.column)];
    }
    bool Inside(const SBoardField& f) const {
        return f.column >= 0 && f.row >= 0 && f.column < board_->width && f.row < board_->height;
    }
    // Distance along the ray from p in step s to the first field of the pass on it, or 0.
    static int HitPass(const SBoardField& p, const SBoardField& s, const SPass& pass) {
        // 0 can mean "no hit" because a hit needs a distance above 0. From (2,3) going right, a
        // pass from (5,1) to (5,6) gives 3, and a pass lying on the ray from (8,3) to (4,3) gives
        // 2, its nearest field.
        int best = 0;
        const SBoardField d = StepBetween(pass.a, pass.b);
        // One of the two differences is 0 on a straight stretch, so the larger is its length. A
        // single-field stretch has length 0 and is still tested once.
        const int length = std::max(std::abs(pass.b.column - pass.a.column), std::abs(pass.b.row - pass.a.row));
        for (int i = 0; i <= length; ++i) {
            const SBoardField f{pass.a.column + d.column * i, pass.a.row + d.row * i};
            // Multiplying by the step makes fields ahead positive in either direction: going left
            // from column 7, column 4 is (4 - 7) * -1 = 3.
            const int along = s.column != 0 ? (f.column - p.column) * s.column : (f.row - p.row) * s.row;
            const bool onRay = s.column != 0 ? f.row == p.row : f.column == p.column;
            if (onRay && along > 0 && (best == 0 || along < best))
                best = along;
        }
        return best;
    }
    // A field an earlier laser passed: in a stretch, unless a resume took it out of the
    // stretches recorded before it.
    bool Passed(const SBoardField& f) const {
        for (std::size_t i = 0; i < passes_.size(); ++i) {
            const SPass& pass = passes_[i];
            // The stretches are straight, so the box around both ends, ends included, is the
            // stretch itself, whichever way it was recorded.
            const bool in = f.column >= std::min(pass.a.column, pass.b.column) && f.column <= std::max(pass.a.column, pass.b.column) &&
                            f.row >= std::min(pass.a.row, pass.b.row) && f.row <= std::max(pass.a.row, pass.b.row);
            if (!in)
                continue;
            bool excluded = false;
            // The index test ties an exclusion to the stretches before it. An excluded stretch
            // doesn't settle the answer: the search goes on, since a later one may cover the field
            // again.
            for (const auto& [field, before] : excluded_)
                excluded = excluded || (field == f && i < before);
            if (!excluded)
                return true;
        }
        return false;
    }
    // One run, as the board's own: the stop in p, and whether it goes on in the direction.
    bool Run(SBoardField& p, LaserDirection& direction) {
        const SBoardField s = DirectionToStep(direction);
        int edge = 0;
        // Counts the fields between p and the board's edge. The step must not be zero, or the loop
        // would stay on one field for good; an exit of None is refused below before it could
        // become the direction.
        while (Inside({p.column + s.column * (edge + 1), p.row + s.row * (edge + 1)}))
            ++edge;
        int nearest = 0;
        // Boxes behind p or in p itself give a distance of 0 or less and are passed over, so a
        // laser leaving a mirror isn't stopped by that mirror.
        for (const SLaserBoxView& box : board_->boxes) {
            if (!box.mirror && !box.emiter && !box.target)
                continue;
            const bool onRay = s.column != 0 ? box.field.row == p.row : box.field.column == p.column;
            const int along = s.column != 0 ? (box.field.column - p.column) * s.column : (box.field.row - p.row) * s.row;
            if (onRay && along > 0 && (nearest == 0 || along < nearest))
                nearest = along;
        }
        // The list also holds this laser's own earlier runs, so a laser that crosses its own path
        // stops there. Passed is asked as well, because HitPass knows nothing of excluded fields.
        for (const SPass& pass : passes_) {
            const int along = HitPass(p, s, pass);
            if (along > 0 && (nearest == 0 || along < nearest) && Passed({p.column + s.column * along, p.row + s.row * along}))
                nearest = along;
        }
        if (nearest == 0) {
            // Out to the edge: every field on the way is passed.
            const SBoardField stop{p.column + s.column * edge, p.row + s.row * edge};
            // With p already at the edge there is no field to record, and the stop is p itself.
            if (edge > 0)
                passes_.push_back({{p.column + s.column, p.row + s.row}, stop});
            p = stop;
            return false;
        }
        const SBoardField stop{p.column + s.column * nearest, p.row + s.row * nearest};
        const bool passed = Passed(stop);
        // Records just the fields between p and the stop: from (3,2) to a stop in (7,2), that is
        // (4,2) to (6,2). With the stop next to p there are none, and the ends would come out
        // reversed. The stop is left out, so a mirror hit once doesn't count as passed and can be
        // hit from elsewhere.
        if (nearest > 1)
            passes_.push_back({{p.column + s.column, p.row + s.row}, {stop.column - s.column, stop.row - s.row}});
        p = stop;
        const SLaserBoxView& box = Box(stop);
        // A field already passed ends the laser before any mirror in it is asked; emitters and
        // targets end it too.
        if (passed || !box.mirror)
            return false;
        const LaserDirection exit = MirrorExitDirection(box, direction);
        if (!MirrorReflectsFrom(box, direction) || exit == LaserDirection::None)
            return false;
        // Entering the same mirror in the same direction again would repeat the same way round
        // without end, so the laser stops there.
        for (const auto& [field, entered] : turns_)
            if (field == stop && entered == direction)
                return false;
        turns_.push_back({stop, direction});
        // The caller's direction changes just when the laser goes on; on each other return it
        // keeps the direction of arrival.
        direction = exit;
        return true;
    }
    void Continue(SLaserPath& path, SBoardField from, LaserDirection direction) {
        // Turns are remembered for one laser at a time, so other lasers may use the same mirror
        // from the same side.
        turns_.clear();
        // Four directions on each field bound the states a laser can be in, 1600 on this board, so
        // the loop ends whatever the mirrors do. Each stop is appended, while the starting field
        // is left to the caller.
        for (int stops = 0; stops < 4 * board_->width * board_->height; ++stops) {
            const bool goesOn = Run(from, direction);
            path.fields.push_back(from);
            if (!goesOn)
                return;
        }
    }
    void Cut() {
        // Where laser i ends within a leg of laser j, j is shortened to end there too, so both
        // stop at the crossing. Ends are read as earlier cuts left them, so the order of the paths
        // has a bearing on the result.
        for (std::size_t i = 0; i < paths.size(); ++i)
            for (std::size_t j = 0; j < paths.size(); ++j) {
                if (i == j)
                    continue;
                const SBoardField e = paths[i].fields.back();
                std::vector<SBoardField>& other = paths[j].fields;
                for (std::size_t k = 1; k < other.size(); ++k) {
                    const SBoardField a = other[k - 1], b = other[k];
                    // A cross product of 0 puts e on the line through a and b, and the bounds put
                    // it between them. For a (2,5), b (9,5) and e (6,5), the leg is cut at (6,5).
                    // An e on either end of the leg doesn't cut, so meeting at a corner leaves the
                    // path whole.
                    const long long cross = static_cast<long long>(e.column - a.column) * (b.row - a.row) -
                                            static_cast<long long>(e.row - a.row) * (b.column - a.column);
                    const bool inside = e.column >= std::min(a.column, b.column) && e.column <= std::max(a.column, b.column) &&
                                        e.row >= std::min(a.row, b.row) && e.row <= std::max(a.row, b.row);
                    if (cross == 0 && inside && !(e == a) && !(e == b)) {
                        // Drops the later stops, then moves the leg's end to the crossing. The
                        // loop must end here, since the legs after k are gone.
                        other.resize(k + 1);
                        other[k] = e;
                        break;
                    }
                }
            }
    }

    // Borrowed from Trace's argument and set on each call; the helpers read it during the trace.
    const SLaserBoardView* board_ = nullptr;
    // Within a round, stretches are appended and not reordered, because excluded_ refers to them
    // by index.
    std::vector<SPass> passes_;
    std::vector<std::pair<SBoardField, LaserDirection>> turns_;
    std::vector<int> counts_;
    // Fields a resume took out, each of the stretches recorded before it.
    std::vector<std::pair<SBoardField, std::size_t>> excluded_;
};

// Compares the paths in order and field by field, so a stop too many or a different order of
// emitters counts as a difference.
bool SamePaths(const CLaserTracer& ours, const CPlainTracer& plain) {
    if (ours.GetPathCount() != plain.paths.size())
        return false;
    for (std::size_t p = 0; p < plain.paths.size(); ++p)
        if (ours.GetPath(p).fields != plain.paths[p].fields)
            return false;
    return true;
}

void BM_TraceAgainstPlainTracer(benchmark::State& state) {
    const SLaserBoardView board = MakeBoard();
    CLaserTracer ours;
    CPlainTracer plain;
    // These first traces serve the comparison and also size both tracers' lists, so that the timed
    // ones run warm.
    ours.Trace(board);
    plain.Trace(board);
    if (!SamePaths(ours, plain)) {
        // A ratio between tracers with different results would mean nothing, so the run is
        // reported as an error and leaves before the loop.
        state.SkipWithError("the two tracers disagree");
        return;
    }
    double oursSeconds = 0.0, plainSeconds = 0.0;
    long long traces = 0, allocated = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        auto start = std::chrono::steady_clock::now();
        ours.Trace(board);
        oursSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocated += AllocationCount() - before;
        start = std::chrono::steady_clock::now();
        plain.Trace(board);
        plainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Marks the plain paths as used, so that the compiler keeps the reference's work.
        benchmark::DoNotOptimize(plain.paths.data());
        ++traces;
    }
    state.counters["us_per_trace"] = oursSeconds / static_cast<double>(traces) * 1e6;
    state.counters["reference_us_per_trace"] = plainSeconds / static_cast<double>(traces) * 1e6;
    state.counters["ours_over_reference"] = oursSeconds / plainSeconds;
    state.counters["allocations_per_trace"] = static_cast<double>(allocated) / static_cast<double>(traces);
}
BENCHMARK(BM_TraceAgainstPlainTracer)->Unit(benchmark::kMicrosecond);

void SetText(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& value) {
    // A field the object doesn't have is passed over silently, so a misspelt name leaves the
    // default in place.
    if (const std::shared_ptr<IProperty> property = object->FindProperty(field, ""))
        property->SetText(value);
}

// The same board as pieces: 400 boxes, the emitters, mirrors and targets in them.
std::shared_ptr<CMoveMirrorsMinigame> BuildMinigame(SGameBenchWorld& world) {
    // The mirrors classes must be registered before the NewObject calls below ask for them by
    // name.
    RegisterMinigameFamily(&AddMirrorsClassRows);
    const SLaserBoardView view = MakeBoard();
    const std::shared_ptr<CHierarchyObject> root = world.hierarchy->GetRoot();
    const auto game = DynamicCast<CMoveMirrorsMinigame>(world.hierarchy->NewObject("Mirrors", "CMoveMirrorsMinigame", root));
    SetText(game, "Board width", std::to_string(kSide));
    SetText(game, "Board height", std::to_string(kSide));
    const auto laser = DynamicCast<CPanel>(world.hierarchy->NewObject("Laser", "CPanel", game));
    laser->SetHeight(8.0f);
    SetText(game, "Laser", FormatGuid(laser->GetGuid()));
    const auto group = world.hierarchy->NewObject("Boxes", "CGroup", game);
    for (const SLaserBoxView& v : view.boxes) {
        const auto box = DynamicCast<CMoveMirrorsMGBox>(world.hierarchy->NewObject(
            "Box_" + std::to_string(v.field.column) + "_" + std::to_string(v.field.row), "CMoveMirrorsMGBox", group));
        // The board position is the column and row that tie the box to the view, while SetPosition
        // places it at 40 units a field: field (3, 2) lies at (120, 80).
        box->SetBoardPosition(v.field.column, v.field.row);
        box->SetPosition({40.0f * static_cast<float>(v.field.column), 40.0f * static_cast<float>(v.field.row)});
        if (v.emiter)
            box->SetEmiter(DynamicCast<CMoveMirrorsMGEmiter>(world.hierarchy->NewObject("E", "CMoveMirrorsMGEmiter", game)));
        if (v.target)
            box->SetTarget(DynamicCast<CMoveMirrorsMGTarget>(world.hierarchy->NewObject("T", "CMoveMirrorsMGTarget", game)));
        if (v.mirror) {
            const auto mirror = DynamicCast<CMoveMirrorsMGMirror>(world.hierarchy->NewObject("M", "CMoveMirrorsMGMirror", game));
            // The sides are set before the mirror goes into its box.
            mirror->SetSides(v.top, v.bottom, v.left, v.right);
            box->PutMirror(mirror);
        }
    }
    // Activation comes last, when the board size, the laser panel and the filled boxes are all in
    // place.
    game->Activate();
    return game;
}

struct SPlainSegment {
    vec2 start;
    vec2 stop;
};

// The segments the update draws, read from its last trace: every pair of fields of a path,
// from box position to box position (the bench board's margins are 0).
std::vector<SPlainSegment> SegmentsOf(const CMoveMirrorsMinigame& game) {
    // Needs an UpdateLasers before it, as it reads the tracer's stored paths. A path of n fields
    // gives up to n - 1 segments; a pair with a missing box is left out.
    std::vector<SPlainSegment> segments;
    const CLaserTracer& tracer = game.GetTracer();
    for (std::size_t p = 0; p < tracer.GetPathCount(); ++p) {
        const std::vector<SBoardField>& fields = tracer.GetPath(p).fields;
        for (std::size_t k = 1; k < fields.size(); ++k) {
            const auto a = game.GetBoxAt(fields[k - 1].column, fields[k - 1].row);
            const auto b = game.GetBoxAt(fields[k].column, fields[k].row);
            if (a && b)
                segments.push_back({a->GetPosition(), b->GetPosition()});
        }
    }
    return segments;
}

// The plain redraw: the two groups of the holder made anew and the segments cloned into one.
std::size_t PlainRedraw(CHierarchy& hierarchy, CHierarchyObject& holder, const CPanel& laser,
                        const std::vector<SPlainSegment>& segments) {
    // The old groups go first, so repeated calls don't pile up clones. On the first call there is
    // nothing to find and the loop does nothing.
    for (const char* name : {"Lasers", "Particles"})
        if (const std::shared_ptr<CHierarchyObject> old = holder.FindChild(name))
            hierarchy.DeleteObject(old);
    const std::shared_ptr<CHierarchyObject> lasers = holder.CreateChild("CGroup", "Lasers");
    holder.CreateChild("CGroup", "Particles");
    std::size_t made = 0;
    for (const SPlainSegment& segment : segments) {
        const std::shared_ptr<CPanel> clone = DynamicCast<CPanel>(hierarchy.CloneObject(laser.GetSelf(), lasers));
        if (!clone)
            continue;
        const float dx = segment.stop.x - segment.start.x;
        const float dy = segment.stop.y - segment.start.y;
        // The pivot in the middle of the left edge makes the panel turn about the segment's start
        // and lie centred on the line; with a height of 8 it is at (0, 4).
        clone->SetPivot({0.0f, clone->GetHeight() / 2.0f});
        // The width is the segment's length and the rotation its angle in radians. From (200, 40)
        // to (200, 160), that is 120 wide and turned by a quarter, about 1.57.
        clone->SetWidth(std::sqrt(dx * dx + dy * dy));
        clone->SetRotation(std::atan2(dy, dx));
        clone->SetPosition(segment.start);
        clone->SetColor(laser.GetColor());
        ++made;
    }
    return made;
}

void BM_WholeUpdateLasers(benchmark::State& state) {
    SGameBenchWorld world;
    const auto game = BuildMinigame(world);
    // Run once untimed, so that there is a trace to read the segments from and a drawn group to
    // compare with. The board doesn't change afterwards, so the same segments serve each
    // iteration.
    game->UpdateLasers();
    const std::vector<SPlainSegment> segments = SegmentsOf(*game);
    const auto laser = DynamicCast<CPanel>(game->FindChild("Laser"));
    // The holder hangs under the root and not under the minigame, which keeps the plain groups
    // apart from the update's own.
    const auto holder = world.hierarchy->NewObject("Plain", "CPanel", world.hierarchy->GetRoot());
    const auto drawn = game->FindChild(CMoveMirrorsMinigame::kLasersGroup);
    // Equal numbers of made panels are the condition for comparing the two; this call also fills
    // the holder, so each timed redraw has old groups to delete, as the update has.
    if (!laser || !holder || !drawn ||
        PlainRedraw(*world.hierarchy, *holder, *laser, segments) != drawn->GetChildren().size()) {
        state.SkipWithError("the plain redraw makes other segments than the update");
        return;
    }
    double seconds = 0.0, plainSeconds = 0.0;
    long long updates = 0, allocated = 0, plainAllocated = 0;
    std::size_t sink = 0;
    for (auto _ : state) {
        long long before = AllocationCount();
        auto start = std::chrono::steady_clock::now();
        game->UpdateLasers();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocated += AllocationCount() - before;
        before = AllocationCount();
        start = std::chrono::steady_clock::now();
        // The reference also deletes and makes its groups within the timing, so its allocations
        // cover the same objects as the update's.
        sink += PlainRedraw(*world.hierarchy, *holder, *laser, segments);
        plainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        plainAllocated += AllocationCount() - before;
        ++updates;
    }
    benchmark::DoNotOptimize(sink);
    const double n = static_cast<double>(updates);
    state.counters["ms_per_update"] = seconds / n * 1e3;
    state.counters["reference_ms_per_update"] = plainSeconds / n * 1e3;
    state.counters["ours_over_reference"] = seconds / plainSeconds;
    state.counters["segments_per_update"] = static_cast<double>(segments.size());
    state.counters["total_allocations"] = static_cast<double>(allocated) / n;
    state.counters["made_objects_allocations"] = static_cast<double>(plainAllocated) / n;
    // The difference can fall below 0 if the update allocates less than the plain redraw.
    state.counters["allocations_per_update_beyond_made_objects"] = static_cast<double>(allocated - plainAllocated) / n;
    // 0.016 s is about one frame at 60 a second. The mean over the run is tested, so a single slow
    // update needn't fail it.
    if (seconds / n > 0.016)
        state.SkipWithError("a whole laser update took longer than a frame");
}
BENCHMARK(BM_WholeUpdateLasers)->Unit(benchmark::kMillisecond);

void BM_MinigameFrame(benchmark::State& state) {
    SGameBenchWorld world;
    const auto game = BuildMinigame(world);
    // Read before the untimed first update, so a trace made in that frame is caught too.
    const std::uint64_t traced = game->GetLaserUpdateCount();
    // The first frame stays outside the count, so anything it sets up once isn't charged to the
    // later ones.
    game->Update(1.0f / 60.0f);
    long long frames = 0, allocated = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        game->Update(1.0f / 60.0f);
        allocated += AllocationCount() - before;
        ++frames;
    }
    // Checked after the loop: one trace in any of the frames changes the count and turns the run
    // into an error.
    if (game->GetLaserUpdateCount() != traced)
        state.SkipWithError("a frame traced the lasers");
    state.counters["allocations_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
}
BENCHMARK(BM_MinigameFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
