#pragma once
// CGestureSequence: the recognizers that watch the touches of one sequence (all fingers share
// one, the mouse acting as a touch has its own), and the arbitration that decides which of
// the recognizers asking to fire may do so.
#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class IGestureRecognizer;
class IHighInputEventsListener;
class IWidgetsInputManager;

class CGestureSequence {
public:
    explicit CGestureSequence(std::int32_t id) : id_(id) {}

    // The kinds the manager collects, in ascending order; a SecondDrag follows every Grab.
    static std::shared_ptr<CGestureSequence> Create(std::int32_t id, IWidgetsInputManager& manager,
                                                    const std::shared_ptr<IHighInputEventsListener>& delegate);

    std::int32_t GetId() const { return id_; }
    void Add(std::shared_ptr<IGestureRecognizer> recognizer);
    const std::vector<std::shared_ptr<IGestureRecognizer>>& GetRecognizers() const { return recognizers_; }
    std::shared_ptr<IGestureRecognizer> GetSecondDrag() const { return secondDrag_.lock(); }
    // The first recognizer of the kind, or null.
    IGestureRecognizer* Find(std::int32_t kind) const;
    bool HasUnfinished() const;
    // Fails the pending recognizers that may not fire, then lets the others fire in order.
    void Arbitrate();

private:
    std::vector<std::shared_ptr<IGestureRecognizer>> recognizers_;
    std::weak_ptr<IGestureRecognizer> secondDrag_;
    std::int32_t id_;
};

} // namespace Velto
