#pragma once
// CDynamicLabel: a label whose text only code sets at run time. It registers nothing;
// in a hierarchy the editor or the build tools load it shows the placeholder "dynamic".
#include "widgets/base_label.h"

namespace Velto {

class CDynamicLabel : public CBaseLabel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;

private:
    void ShowPlaceholderInEditor();
};

} // namespace Velto
