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
#include <condition_variable>
#include <cstdint>
#include <mutex>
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

    int GetHelperCount() const { return static_cast<int>(helpers_.size()); }
    // Helper threads for a machine of this many cores: one fewer, at least one, at most two.
    static int HelpersFor(unsigned cores);

private:
    void HelperLoop();
    // Takes and does bands until none is left.
    void DoBands();

    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    // Bumped for each Run; a helper looks once at each value.
    std::uint64_t generation_ = 0;
    // True while the caller may still be taking bands: only then does a helper join in.
    bool open_ = false;
    int working_ = 0;
    bool stopping_ = false;
    // The current job; written only while no helper is working.
    BandWork work_ = nullptr;
    void* context_ = nullptr;
    int height_ = 0;
    int bandCount_ = 0;
    std::atomic<int> nextBand_{0};
};

} // namespace Velto
