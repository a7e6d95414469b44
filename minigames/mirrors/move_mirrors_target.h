#pragma once
// CMoveMirrorsMGTarget: a target of the move-mirrors board. It is lit while a laser of its
// "Proper color" ends on it; the laser update sets the flag and fires "OnCorrectLaserEnter"
// and "OnCorrectLaserLeave" on changes.
#include "minigames/framework/minigame_object.h"

#include <memory>

namespace Velto {

class CMoveMirrorsMGTarget : public CMinigameObject {
public:
    CMoveMirrorsMGTarget();
    ~CMoveMirrorsMGTarget() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsSolved() const override { return lit_; }
    bool IsLit() const { return lit_; }
    void SetLit(bool on) { lit_ = on; }
    const color& GetProperColor() const { return properColor_; }
    void SetProperColor(const color& value) { properColor_ = value; }

private:
    color properColor_{0.0f, 0.0f, 1.0f, 1.0f};
    bool lit_ = false;
};

} // namespace Velto
