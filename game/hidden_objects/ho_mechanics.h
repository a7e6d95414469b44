#pragma once
// The inventory's strategies: the type mechanics say what a find means once it reached the
// list, the size mechanics how the game is framed by its scene (fullscreen or in a close-up).
#include "reflection/reference_ptr.h"

#include <memory>

namespace Velto {

class CBackSwitcher;
class CHOInventory;
class CHOItemBase;

class CHOTypeMechanics {
public:
    explicit CHOTypeMechanics(const std::shared_ptr<CHOInventory>& owner) : owner_(owner) {}
    virtual ~CHOTypeMechanics() = default;
    virtual void OnItemFound(const std::shared_ptr<CHOItemBase>& item) = 0;
    virtual void OnRoundFinished() = 0;

protected:
    std::weak_ptr<CHOInventory> owner_;
};

class CHOStandardMechanics final : public CHOTypeMechanics {
public:
    using CHOTypeMechanics::CHOTypeMechanics;
    void OnItemFound(const std::shared_ptr<CHOItemBase>& item) override;
    void OnRoundFinished() override {}
};

class CHOFrogMechanics final : public CHOTypeMechanics {
public:
    using CHOTypeMechanics::CHOTypeMechanics;
    void OnItemFound(const std::shared_ptr<CHOItemBase>& item) override;
    // Every frog element of the listed items goes back to its home parent.
    void OnRoundFinished() override;
};

class CHOSizeMechanics {
public:
    explicit CHOSizeMechanics(const std::shared_ptr<CHOInventory>& owner) : owner_(owner) {}
    virtual ~CHOSizeMechanics() = default;
    virtual bool IsRoundActive() const = 0;
    virtual void OnRoundStarted() = 0;
    virtual void OnItemFound() = 0;
    virtual void OnRoundLeft() = 0;
    virtual void End() = 0;

protected:
    std::weak_ptr<CHOInventory> owner_;
};

class CHOFullscreenMechanics final : public CHOSizeMechanics {
public:
    using CHOSizeMechanics::CHOSizeMechanics;
    bool IsRoundActive() const override;
    void OnRoundStarted() override;
    // Switches the HUD off when this find completes the game, items in flight counted.
    void OnItemFound() override;
    void OnRoundLeft() override;
    void End() override;

private:
    reference_ptr<CBackSwitcher> backSwitcher_;
};

class CHOMiniMechanics final : public CHOSizeMechanics {
public:
    using CHOSizeMechanics::CHOSizeMechanics;
    bool IsRoundActive() const override;
    void OnRoundStarted() override {}
    void OnItemFound() override {}
    void OnRoundLeft() override {}
    void End() override;
};

} // namespace Velto
