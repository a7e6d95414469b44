#pragma once
// CMoveMirrorsMGEmiter: a laser source of the move-mirrors board. Its box decides where it
// stands; every laser leaves it towards growing columns, in "Emiter color".
#include "minigames/framework/minigame_object.h"

#include <memory>

namespace Velto {

class CMoveMirrorsMGEmiter : public CMinigameObject {
public:
    CMoveMirrorsMGEmiter();
    ~CMoveMirrorsMGEmiter() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    const color& GetEmiterColor() const { return emiterColor_; }
    void SetEmiterColor(const color& value) { emiterColor_ = value; }

private:
    color emiterColor_{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace Velto
