#pragma once
// The ladder: at every activation each panel of the scene becomes a nail, kept in a holder,
// and its "OnMouseLeftButtonDown" is routed to the minigame's "NailPushed". The class has no
// such function, so the routing connects nothing: the project's own triggers on the nails,
// or a skip, end the minigame.
#include "minigames/framework/base_minigame.h"

#include <memory>
#include <vector>

namespace Velto {

class CPanel;

struct NailHolder {
    std::weak_ptr<CPanel> nail;
    bool made = true;
};

class CLadderMinigame : public CBaseMinigame {
public:
    CLadderMinigame();
    ~CLadderMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Appends a holder for every panel of the scene, the minigame included.
    void BuildBoard() override;

    const std::vector<std::shared_ptr<NailHolder>>& GetNailHolders() const { return holders_; }

private:
    std::vector<std::shared_ptr<NailHolder>> holders_;
};

} // namespace Velto
