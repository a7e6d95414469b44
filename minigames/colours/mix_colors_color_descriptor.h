#pragma once
// CMixColorsMGColorDescriptor: one entry of the colour-mixing minigame's colour list, a name
// the containers carry and the colour shown for it. Not drawn.
#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"

#include <memory>
#include <string>

namespace Velto {

class CMixColorsMGColorDescriptor : public CHierarchyObject {
public:
    CMixColorsMGColorDescriptor();
    ~CMixColorsMGColorDescriptor() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    const std::string& GetColorName() const { return name_; }
    const color& GetShownColor() const { return color_; }

private:
    std::string name_;
    color color_{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Velto
