#pragma once
// A picture place on a strategy-guide page: it shows the step's thumbnail and opens the full
// picture, its "Popup Texture Name", in the pop-up, as its base does.
#include "game/zoom/popup_switcher.h"

namespace Velto {

class CStrategyGuidePopupSwitcher : public CSGPopupSwitcher {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};

} // namespace Velto
