#pragma once
// CBeamsMinigame: the light-beam puzzle. Everything runs through its frame ("Bounding Box"):
// the first start prepares it, every activation traces all beams afresh, and the frame
// finishes the minigame once every target is satisfied. There is no per-frame work; the board
// changes only at activation and when the player turns a piece.
#include "minigames/framework/base_minigame.h"
#include "minigames/beams/beams_bounding_box.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Velto {

class CBeamsMGBoundingBox;

class CBeamsMinigame : public CBaseMinigame {
public:
    CBeamsMinigame();
    ~CBeamsMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void InitMinigame() override;
    // Clears the beams before tracing them, so a second activation leaves none behind.
    void BuildBoard() override;
    void Finish() override;
    // Finishes with the beams as they are.
    void Solve() override;
    void Reset() override;

    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    std::shared_ptr<CBeamsMGBoundingBox> GetBoundingBox() const;
    void SetBoundingBox(const std::shared_ptr<CBeamsMGBoundingBox>& box) { boundingBox_ = box; }

private:
    reference_ptr<CBeamsMGBoundingBox> boundingBox_;
};

} // namespace Velto
