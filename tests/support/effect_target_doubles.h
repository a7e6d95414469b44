#pragma once
// Recording stand-ins, registered under the real class names, for the effect and physics
// classes the scripts reach through scripting/targets/effects.h and that are not built yet:
// the multi-spot highlight. It keeps the little state its interface promises and logs the calls it takes.
// Registered by RegisterEffectTargetDoubles; a stand-in gives way when its real class lands.
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/effects.h"
#include "widgets/widget.h"

#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {

// "CHighLightEx": opening hands it to the HUD; closing only an open one.
class CHighLightExDouble : public CWidget, public IHighlightTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void Invoke() override;
    void Close() override;

    bool open = false;
    bool closing = false;
    std::vector<std::string> calls;
};

// Before InitAllTypes, beside the real classes up to the game layer.
void RegisterEffectTargetDoubles();

} // namespace Velto::Test
