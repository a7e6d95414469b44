#pragma once
// CMixColorsMGColorSource: a supply of one colour chosen by name; without an amount it never
// runs out.
#include "minigames/colours/mix_colors_object.h"

#include <memory>
#include <string>

namespace Velto {

class CMixColorsMGColorSource : public CMixColorsMGObject {
public:
    CMixColorsMGColorSource();
    ~CMixColorsMGColorSource() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnNotification(const std::shared_ptr<CClassField>& field) override;

private:
    std::string colorName_;
};

} // namespace Velto
