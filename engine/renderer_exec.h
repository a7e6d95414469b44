#pragma once
// CRendererExec: the console's "renderer" commands, the renderer switch and reset. Without a
// renderer they do nothing.
#include <memory>
#include <string>

#include "reflection/rtti_class.h"

namespace Velto {

class CRendererExec : public CRttiClass {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Sends "switch <name>" to the renderer's command interface.
    static void Switch(const std::string& name);
    static void Reset();
};

} // namespace Velto
