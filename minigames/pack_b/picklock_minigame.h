#pragma once
// Picklock: three locks opened in turn with three picklocks. The player takes the current
// picklock in hand (it hangs on the cursor while only the locks take input), clicks a lock to
// put it in and clicks again to try it. Each attempt fires a named event; the project's
// actions do the opening and report it through "LockWasOpened", and finish the minigame.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CMinigameObject;
class CPanel;
struct SEventCallInfo;

class CPicklockMinigame : public CBaseMinigame {
public:
    static constexpr std::int32_t kPairs = 3;
    static constexpr std::int32_t kCursorLayer = 8;
    static constexpr std::int32_t kFilterLevel = 1;
    static constexpr std::int32_t kCursorCloseUp = 7;
    static constexpr float kInsertFadeSeconds = 0.5f;
    // "Picklock state".
    static constexpr std::int32_t kNoPicklock = 0;
    static constexpr std::int32_t kInHand = 1;
    static constexpr std::int32_t kInserted = 2;
    static constexpr std::int32_t kTriedWrongLock = 3;

    CPicklockMinigame();
    ~CPicklockMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Whatever the minigame's state, no picklock image and no lock-only input outlive it.
    void ReleaseCursorObject() override;
    void InitMinigame() override;

    void LockOrPicklockClicked(const SEventCallInfo& info);
    void LockWasOpened();
    void TakePicklockInHand();
    void PL1Inserted() { InsertDirectly(0); }
    void PL2Inserted() { InsertDirectly(1); }
    void PL3Inserted() { InsertDirectly(2); }

    // "OnInsertPicklockToLock_<picklock>_<lock>" and "OnTryOpenLock_<lock>", numbered from 1.
    static std::string InsertionEventName(std::int32_t picklockIndex, std::int32_t lockIndex);
    static std::string TryOpenEventName(std::int32_t lockIndex);

    std::int32_t GetPicklockState() const { return picklockState_; }
    std::int32_t GetPicklockIndex() const { return picklockIndex_; }
    std::shared_ptr<CMinigameObject> GetLock(std::int32_t index) const;
    std::shared_ptr<CMinigameObject> GetPicklock(std::int32_t index) const;
    std::shared_ptr<CPanel> GetLockMask(std::int32_t index) const;

private:
    void InsertDirectly(std::int32_t index);
    // Moves the lock to the end of its siblings, drawn over them.
    void BringLockToFront(std::int32_t index);
    void ClearLockFilter();
    // An empty name plays nothing.
    void PlayNamed(const std::string& sound);

    reference_ptr<CMinigameObject> picklocks_[kPairs];
    reference_ptr<CMinigameObject> locks_[kPairs];
    reference_ptr<CPanel> lockMasks_[kPairs];
    std::string goodLockSound_;
    std::string wrongLockSound_;
    std::string pushUpSound_;
    std::string lockOpenedSound_;
    std::string picklockHang_;
    std::int32_t picklockState_ = kNoPicklock;
    std::int32_t picklockIndex_ = 0;
};

} // namespace Velto
