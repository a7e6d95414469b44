#include "widgets/widgets_classes.h"

#include "reflection/type_info.h"
#include "widgets/widget.h"

namespace Velto {

// The gesture records that widget events carry are plain types of the reflection system,
// made with it; the trigger signatures over them (vec2, bool and the two record pointers)
// are the reflection's own.
void RegisterWidgetsClasses() {
    GetPlainType(PlainType::DragGestureEventInfo);
    GetPlainType(PlainType::GrabGestureEventInfo);
    CWidget::StaticClassInfo();
}

} // namespace Velto
