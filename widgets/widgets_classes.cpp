#include "widgets/widgets_classes.h"

#include "hierarchy/optimize_hooks.h"
#include "reflection/type_info.h"
#include "scene/scene_classes.h"
#include "widgets/drag_widget.h"
#include "widgets/edit_box.h"
#include "widgets/base_label.h"
#include "widgets/comment_label.h"
#include "widgets/dynamic_label.h"
#include "widgets/fader.h"
#include "widgets/frame.h"
#include "widgets/frame_decorator.h"
#include "widgets/label.h"
#include "widgets/label_with_background.h"
#include "widgets/loading_label.h"
#include "widgets/localized_widget.h"
#include "widgets/panel.h"
#include "widgets/slider.h"
#include "widgets/snap_panel.h"
#include "widgets/text.h"
#include "widgets/splash_screen.h"
#include "widgets/tool_box.h"
#include "widgets/uv_panel.h"
#include "widgets/version_label.h"
#include "widgets/wide_panel.h"
#include "widgets/widget.h"

namespace Velto {
namespace {

class CWidgetsOptimizeHooks final : public IOptimizeHooks {
public:
    bool OptimizeTrackKeys(CHierarchyObject& track) override {
        return GetSceneOptimizeHooks().OptimizeTrackKeys(track);
    }
    std::string GetPanelTextureName(const CHierarchyObject& panel) override {
        if (!panel.IsKindOf(CPanel::StaticClassInfo()))
            return std::string();
        return static_cast<const CPanel&>(panel).GetTextureName();
    }
    void HandOverLipsyncText(CHierarchyObject& action) override { GetSceneOptimizeHooks().HandOverLipsyncText(action); }
};

} // namespace

IOptimizeHooks& GetWidgetsOptimizeHooks() {
    static CWidgetsOptimizeHooks hooks;
    return hooks;
}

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
    CEditBox::StaticClassInfo();
    CBaseLabel::StaticClassInfo();
    CLabel::StaticClassInfo();
    CContextLabel::StaticClassInfo();
    CDebugLabel::StaticClassInfo();
    CText::StaticClassInfo();
    CDynamicLabel::StaticClassInfo();
    CLoadingLabel::StaticClassInfo();
    CVersionLabel::StaticClassInfo();
    CCommentLabel::StaticClassInfo();
    CLabelWithBackground::StaticClassInfo();
    CSliderElement::StaticClassInfo();
    CSlider::StaticClassInfo();
    CDragWidget::StaticClassInfo();
    CToolBox::StaticClassInfo();
    CSplashScreen::StaticClassInfo();
    SetOptimizeHooks(&GetWidgetsOptimizeHooks());
}

} // namespace Velto
