#pragma once
// CSubtitle: a label that speaks its line. Shown at once, it plays the sound definition
// named after its text key ("<key>.snd") every time, and neither keeps nor stops it; the
// script's "Show" stays silent.
#include "widgets/label.h"

namespace Velto {

class CSubtitle : public CLabel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    ~CSubtitle() override;

    void ShowNow() override;
};

} // namespace Velto
