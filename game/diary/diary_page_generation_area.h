#pragma once
// CDiaryPageGenerationArea: a rectangle below a diary page generator that bounds the
// objectives stacked in it. Its "Width" and "Height" are all it adds; the objectives sit at
// x 0 and at increasing y from 0 in its own space.
#include "widgets/widget.h"

#include <memory>

namespace Velto {

class CDiaryPageGenerationArea : public CWidget {
public:
    CDiaryPageGenerationArea();
    ~CDiaryPageGenerationArea() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

} // namespace Velto
