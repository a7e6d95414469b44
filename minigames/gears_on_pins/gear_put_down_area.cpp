/*
 * Put-down areas are plain 2D objects that mark where gears may rest off the pins. Both variants
 * centre the pivot of a newly made area, and the variant's kAreaOutline switch decides at compile
 * time whether Render also draws a debug rectangle in the editor. The second variant can
 * additionally gather the pins beneath it.
 */
#include "minigames/gears_on_pins/gear_put_down_area.h"

#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/collect_subtree.h"
#include "minigames/gears_on_pins/gear_pin.h"
#include "minigames/gears_on_pins/gears_services.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "scene/base_scene_2d.h"

namespace Velto {

VELTO_RTTI_CLASS(CGear2PutDownArea, CHierarchyObject2D, "CGear2PutDownArea", 0);
VELTO_RTTI_CLASS(CGears3PutDownArea, CHierarchyObject2D, "CGears3PutDownArea", 0);

template <class V>
TGearPutDownArea<V>::TGearPutDownArea() = default;
template <class V>
TGearPutDownArea<V>::~TGearPutDownArea() = default;

template <class V>
void TGearPutDownArea<V>::OnCreated(bool createdWhileLoading) {
    CHierarchyObject2D::OnCreated(createdWhileLoading);
    // An area being loaded is skipped, so this step does not touch its pivot.
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

template <class V>
void TGearPutDownArea<V>::Render() {
    CHierarchyObject2D::Render();
    if constexpr (V::kAreaOutline) {
        const CHierarchy* hierarchy = GetOwningHierarchy();
        // Outside the editor, or with no hierarchy at all, drawing ends here, before the scene and
        // renderer are looked up.
        if (hierarchy == nullptr || !hierarchy->IsEditorMode())
            return;
        const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
        const std::shared_ptr<IGfxRenderer> renderer = GearsRenderer();
        if (!scene || !renderer)
            return;
        // The extent is converted from screen to scene units because the centre it is combined
        // with is a scene position.
        const vec2 size = scene->ScreenToLocalVector({GetWidth(), GetHeight()});
        const vec2 centre = GetPositionAbsolute();
        // The corners run round the rectangle in order, half the size either side of the centre:
        // centre (10, 20) and size (4, 6) give (8, 17), (12, 17), (12, 23) and (8, 23).
        const vec2 corners[4] = {{centre.x - size.x / 2.0f, centre.y - size.y / 2.0f},
                                 {centre.x + size.x / 2.0f, centre.y - size.y / 2.0f},
                                 {centre.x + size.x / 2.0f, centre.y + size.y / 2.0f},
                                 {centre.x - size.x / 2.0f, centre.y + size.y / 2.0f}};
        const color green{0.0f, 1.0f, 0.0f, 1.0f};
        // The modulo closes the outline: at k = 3 the line runs from corner 3 back to corner 0.
        for (int k = 0; k < 4; ++k)
            renderer->AddDebugLine(corners[k], corners[(k + 1) % 4], green);
    }
}

template class TGearPutDownArea<SGears2Variant>;
template class TGearPutDownArea<SGears3Variant>;

CGear2PutDownArea::CGear2PutDownArea() = default;
CGear2PutDownArea::~CGear2PutDownArea() = default;
CGears3PutDownArea::CGears3PutDownArea() = default;
CGears3PutDownArea::~CGears3PutDownArea() = default;

void CGears3PutDownArea::CollectPins(std::vector<std::shared_ptr<CGears3Pin>>& pins) {
    CollectSubtreeObjects<CGears3Pin>(*this, pins);
}

} // namespace Velto
