#pragma once
// CFrameBands: helper threads that share the bands of a frame's rows with the
// calling thread, so a large frame's colour conversion costs the decode
// thread a fraction of its time. The caller works too and takes whatever no
// helper has taken, so a helper that wakes late on a busy machine costs at
// most the band it is in. Bands start on even rows (4:2:0 chroma rows pair
// the luma rows) and never share a row; Run returns only when every band is
// done, so the work may use memory the caller holds for the length of the
// call (a locked texture, the codec's planes).
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace Velto {

class CFrameBands {
public:
    // Rows [firstRow, firstRow + rowCount); `last` for the band holding the final row.
    using BandWork = void (*)(void* context, int firstRow, int rowCount, bool last);

    static constexpr int kBandRows = 16;

    // `helpers` threads besides the caller (at least one), as many as the process can start.
    explicit CFrameBands(int helpers);
    ~CFrameBands();
    CFrameBands(const CFrameBands&) = delete;
    CFrameBands& operator=(const CFrameBands&) = delete;

    // Runs `work` over rows [0, height) in bands of kBandRows. One caller at a time.
    void Run(BandWork work, void* context, int height);
    // A Run is coming soon (the frame is nearly decoded): the helpers wake now and wait
    // awake for it a short while, so a busy machine's wake-up delay passes before it.
    // Called by the thread that calls Run.
    void Announce();

    int GetHelperCount() const { return static_cast<int>(helpers_.size()); }
    // Helper threads for a machine of this many cores: one fewer, at least one, at most two.
    static int HelpersFor(unsigned cores);

private:
    void HelperLoop();
    // Takes and does bands until none is left.
    void DoBands();

    // In state_: set while the caller may still be taking bands; only then does a helper join in.
    static constexpr std::uint32_t kOpen = 1u << 31;

    // Joins the open job, if one is.
    bool TryJoin();

    std::vector<std::thread> helpers_;
    // Bumped for each Run and Announce and at the end; the helpers sleep on it.
    std::atomic<std::uint32_t> wakeups_{0};
    // From Announce until the next job closes: awake helpers wait for it.
    std::atomic<bool> announced_{false};
    // kOpen, plus the number of helpers inside the current job.
    std::atomic<std::uint32_t> state_{0};
    std::atomic<bool> stopping_{false};
    // The current job; written only while no helper is inside one.
    BandWork work_ = nullptr;
    void* context_ = nullptr;
    int height_ = 0;
    int bandCount_ = 0;
    std::atomic<int> nextBand_{0};
};

} // namespace Velto
