/*
 * Registers the widget library's classes with the reflection system and supplies the optimisation
 * hooks that need knowledge of widgets. RegisterWidgetsClasses first requests the gesture record
 * types, then the class info of each listed widget class, and last installs the hooks object. That
 * object answers panel questions itself and forwards track and lip-sync work to the scene's hooks,
 * so one installed object covers both libraries.
 */
#include "widgets/widgets_classes.h"

#include "hierarchy/optimize_hooks.h"
#include "reflection/type_info.h"
#include "scene/scene_classes.h"
#include "widgets/button.h"
#include "widgets/checkbox.h"
#include "widgets/book.h"
#include "widgets/book_page.h"
#include "widgets/drag_widget.h"
#include "widgets/edit_box.h"
#include "widgets/base_label.h"
#include "widgets/base_progress_bar.h"
#include "widgets/comment_label.h"
#include "widgets/dynamic_label.h"
#include "widgets/fader.h"
#include "widgets/frame.h"
#include "widgets/frame_decorator.h"
#include "widgets/label.h"
#include "widgets/label_with_background.h"
#include "widgets/loading_label.h"
#include "widgets/lipsync.h"
#include "widgets/localized_widget.h"
#include "widgets/movie_panel.h"
#include "widgets/movie_panel2.h"
#include "widgets/panel.h"
#include "widgets/radio_group.h"
#include "widgets/scroll_area.h"
#include "widgets/scroll_bar.h"
#include "widgets/scroll_image.h"
#include "widgets/progress_bar.h"
#include "widgets/progress_scenario.h"
#include "widgets/rotor.h"
#include "widgets/slider.h"
#include "widgets/snap_panel.h"
#include "widgets/text.h"
#include "widgets/splash_screen.h"
#include "widgets/toggle_button.h"
#include "widgets/tool_box.h"
#include "widgets/uv_panel.h"
#include "widgets/version_label.h"
#include "widgets/wide_panel.h"
#include "widgets/widget.h"
#include "widgets/widget_component.h"
#include "widgets/widget_hitmap_component.h"

namespace Velto {
namespace {

// Holds no state of its own. The scene's hooks are fetched anew on every forwarded call, so no
// reference to them is kept between calls.
class CWidgetsOptimizeHooks final : public IOptimizeHooks {
public:
    bool OptimizeTrackKeys(CHierarchyObject& track) override {
        return GetSceneOptimizeHooks().OptimizeTrackKeys(track);
    }
    std::string GetPanelTextureName(const CHierarchyObject& panel) override {
        // The kind check is what makes the static_cast below valid, since the parameter is only
        // known to be a hierarchy object. An object that is not a panel yields an empty name.
        if (!panel.IsKindOf(CPanel::StaticClassInfo()))
            return std::string();
        return static_cast<const CPanel&>(panel).GetTextureName();
    }
    void HandOverLipsyncText(CHierarchyObject& action) override { GetSceneOptimizeHooks().HandOverLipsyncText(action); }
};

} // namespace

IOptimizeHooks& GetWidgetsOptimizeHooks() {
    // Built on the first call and shared by all later ones. Static lifetime matters because
    // RegisterWidgetsClasses hands out this object's address, which must outlast that function.
    static CWidgetsOptimizeHooks hooks;
    return hooks;
}

// The gesture records that widget events carry are plain types of the reflection system,
// made with it; the trigger signatures over them (vec2, bool and the two record pointers)
// are the reflection's own.
void RegisterWidgetsClasses() {
    // The returned type is ignored here; the request itself is what matters, as with the class
    // infos below.
    GetPlainType(PlainType::DragGestureEventInfo);
    GetPlainType(PlainType::GrabGestureEventInfo);
    // A widget class added to the library needs its own line in this list to be registered along
    // with the others.
    CWidget::StaticClassInfo();
    CPanel::StaticClassInfo();
    CUVPanel::StaticClassInfo();
    CSnapPanel::StaticClassInfo();
    CWidePanel::StaticClassInfo();
    CLocalizedWidget::StaticClassInfo();
    CFader::StaticClassInfo();
    CFrame::StaticClassInfo();
    CFrameDecorator::StaticClassInfo();
    CWidgetComponent::StaticClassInfo();
    CWidgetHitmapComponent::StaticClassInfo();
    CBook::StaticClassInfo();
    CBookPage::StaticClassInfo();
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
    CButton::StaticClassInfo();
    CToggleButton::StaticClassInfo();
    CCheckbox::StaticClassInfo();
    CRadioGroup::StaticClassInfo();
    CBaseProgressBar::StaticClassInfo();
    CProgressBar::StaticClassInfo();
    CProgressScenario::StaticClassInfo();
    CScrollBar::StaticClassInfo();
    CScrollArea::StaticClassInfo();
    CScrollImage::StaticClassInfo();
    CRotorElement::StaticClassInfo();
    CRotor::StaticClassInfo();
    CMoviePanel::StaticClassInfo();
    CMoviePanel2::StaticClassInfo();
    CLipsync::StaticClassInfo();
    // Passes the address of the shared hooks object, not of the function; ownership stays with the
    // static inside GetWidgetsOptimizeHooks.
    SetOptimizeHooks(&GetWidgetsOptimizeHooks());
}

} // namespace Velto
