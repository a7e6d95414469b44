#pragma once
// The put-down areas of the gears-on-pins boards: places off the pins where a gear may be laid
// down. An area is its 2D transform alone, its absolute position the centre and its size the
// extent; the first variant's outlines itself in editor hierarchies.
#include "hierarchy/hierarchy_object_2d.h"
#include "minigames/gears_on_pins/gears_variant.h"

#include <memory>
#include <vector>

namespace Velto {

template <class V>
class TGearPutDownArea : public CHierarchyObject2D {
public:
    void OnCreated(bool createdWhileLoading) override;
    void Render() override;

protected:
    TGearPutDownArea();
    ~TGearPutDownArea() override;
};

class CGear2PutDownArea : public TGearPutDownArea<SGears2Variant> {
public:
    CGear2PutDownArea();
    ~CGear2PutDownArea() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

class CGears3PutDownArea : public TGearPutDownArea<SGears3Variant> {
public:
    CGears3PutDownArea();
    ~CGears3PutDownArea() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    // Itself when it is a pin, then its descendant pins depth-first, children in order.
    void CollectPins(std::vector<std::shared_ptr<CGears3Pin>>& pins);
};

extern template class TGearPutDownArea<SGears2Variant>;
extern template class TGearPutDownArea<SGears3Variant>;

} // namespace Velto
