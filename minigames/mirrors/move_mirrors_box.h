#pragma once
// CMoveMirrorsMGBox: one field of the move-mirrors board, at ("Board position X", "Board
// position Y"). It holds at most one mirror, emitter or target by reference and moves what it
// holds onto itself; the held pieces do not know their box. On touch devices a tap on a box
// moves the selected mirror into it, swapping with a mirror already there.
#include "minigames/framework/minigame_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CMoveMirrorsMGEmiter;
class CMoveMirrorsMGMirror;
class CMoveMirrorsMGTarget;
class CMoveMirrorsMinigame;

class CMoveMirrorsMGBox : public CMinigameObject {
public:
    CMoveMirrorsMGBox();
    ~CMoveMirrorsMGBox() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void Render() override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    // "Mirror in box" becomes "Proper mirror", which moves onto the box.
    void ApplySolution() override;

    // Empty when unset, gone or of another class.
    std::shared_ptr<CMoveMirrorsMGMirror> GetMirror() const;
    std::shared_ptr<CMoveMirrorsMGEmiter> GetEmiter() const;
    std::shared_ptr<CMoveMirrorsMGTarget> GetTarget() const;
    std::shared_ptr<CMoveMirrorsMGMirror> GetProperMirror() const;
    // Refuses an empty mirror and a box that holds anything.
    bool PutMirror(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror);
    // The mirror stays where it is.
    void ClearMirror();
    void SetEmiter(const std::shared_ptr<CMoveMirrorsMGEmiter>& emiter);
    void SetTarget(const std::shared_ptr<CMoveMirrorsMGTarget>& target);
    void SetProperMirror(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror);

    std::int32_t GetBoardX() const { return boardX_; }
    std::int32_t GetBoardY() const { return boardY_; }
    void SetBoardPosition(std::int32_t column, std::int32_t row) {
        boardX_ = column;
        boardY_ = row;
    }
    bool IsCrossed() const { return crossed_; }
    void SetCrossed(bool on) { crossed_ = on; }

    std::shared_ptr<CMoveMirrorsMinigame> GetOwner() const;

private:
    void MoveOntoBox(const std::shared_ptr<CHierarchyObject>& piece) const;

    reference_ptr<CMoveMirrorsMGMirror> mirror_;
    reference_ptr<CMoveMirrorsMGEmiter> emiter_;
    reference_ptr<CMoveMirrorsMGTarget> target_;
    reference_ptr<CMoveMirrorsMGMirror> properMirror_;
    std::int32_t boardX_ = 0;
    std::int32_t boardY_ = 0;
    bool crossed_ = false;
};

} // namespace Velto
