#pragma once
// CKeyTrigger: a widget without a picture of its own that runs its "OnKeyPressed" actions when
// the configured key is released. Nothing sets the debug mode, so a trigger keeps quiet while
// "Debug mode only" is on (the default): designers clear it and set "Character". A hidden
// trigger keeps quiet too.
#include "widgets/widget.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CKeyTrigger : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CKeyTrigger();
    ~CKeyTrigger() override;

    // Released keys; false while the console is open, so other widgets get the key.
    bool KeyUp(std::int32_t key) override;
    bool Char(std::uint32_t character) override { return CWidget::Char(character); }
    void Update(float seconds) override { CWidget::Update(seconds); }

    // An engine key code; 136 is the code of keys the engine does not map.
    std::int32_t character = 136;
    bool debugModeOnly = true;

private:
    bool debugMode_ = false;
};

} // namespace Velto
