#pragma once
// CMixColorsMGCleaner: a sink that empties every listed container poured into it.
#include "minigames/colours/mix_colors_object.h"

#include <memory>

namespace Velto {

class CMixColorsMGCleaner : public CMixColorsMGObject {
public:
    CMixColorsMGCleaner();
    ~CMixColorsMGCleaner() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // Listed pieces only, with no event and no state compared.
    bool CanReceive(const std::shared_ptr<CMixColorsMGObject>& piece) override;
    void Receive(const std::shared_ptr<CMixColorsMGObject>& piece) override;
};

} // namespace Velto
