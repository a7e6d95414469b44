#include "widgets/widgets_classes.h"

#include "reflection/type_info.h"
#include "widgets/fader.h"
#include "widgets/frame.h"
#include "widgets/frame_decorator.h"
#include "widgets/localized_widget.h"
#include "widgets/panel.h"
#include "widgets/snap_panel.h"
#include "widgets/uv_panel.h"
#include "widgets/wide_panel.h"
#include "widgets/widget.h"

namespace Velto {

// The gesture records that widget events carry are plain types of the reflection system,
// made with it; the trigger signatures over them (vec2, bool and the two record pointers)
// are the reflection's own.
void RegisterWidgetsClasses() {
    GetPlainType(PlainType::DragGestureEventInfo);
    GetPlainType(PlainType::GrabGestureEventInfo);
    CWidget::StaticClassInfo();
    CPanel::StaticClassInfo();
    CUVPanel::StaticClassInfo();
    CSnapPanel::StaticClassInfo();
    CWidePanel::StaticClassInfo();
    CLocalizedWidget::StaticClassInfo();
    CFader::StaticClassInfo();
    CFrame::StaticClassInfo();
    CFrameDecorator::StaticClassInfo();
}

} // namespace Velto
