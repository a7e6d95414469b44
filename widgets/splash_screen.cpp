/*
 * Plays a list of images in turn on one reused logo panel over a coloured background, then reports
 * the end. OnLoaded reads the entries and OnEnter makes the panels and sets a negative index,
 * which Update counts up to 0 before the first entry shows. From there ShowCurrentEntry,
 * OnSplashFadeInFinished, StartFadeOut and OnSplashFadeOutFinished pass control along, driven by
 * the logo's fade triggers and, for the hold, by Update. A click cuts into this chain through
 * SkipEntry. Running past the list, or lacking a panel, leads to FireEnd.
 */
#include "widgets/splash_screen.h"

#include "core/host.h"
#include "core/kyve_interface.h"
#include "core/value_text.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy_owner.h"
#include "io/json_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "widgets/panel.h"

namespace Velto {

VELTO_RTTI_CLASS(CSplashScreen, CWidget, "CSplashScreen", 0);

namespace {

constexpr const char* kImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                     "image formats (*.dds *.jpg *.jpeg *.png)";
constexpr const char* kSplashKey = "splashscreen";
constexpr const char* kOnFadeInFinished = "OnFadeInFinished";
constexpr const char* kOnFadeOutFinished = "OnFadeOutFinished";
// Registered as functions and named again when the fades are connected; both uses must agree for
// the sequence to advance.
constexpr const char* kFadeInFunction = "OnSplashFadeInFinished";
constexpr const char* kFadeOutFunction = "OnSplashFadeOutFinished";

std::shared_ptr<IJSONManager> JsonManager() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetJSONManager() : nullptr;
}

} // namespace

bool CSplashScreen::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSplashScreen;
    CClassTypeInfo::BeginGroup("");
    SetFieldDescription(
        SetFieldSecondText(ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Background texture",
                                                                                 VELTO_FIELD_OFFSET(C, backgroundTexture_))),
                                           kFieldFlagFileName),
                           kImageFilter),
        "White texture name should be set");
    // The end is offered in two forms under one name: this field for event actions and the trigger
    // below for connections. FireEnd serves both.
    SetFieldThirdText(SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", "OnEnd")),
                                                    kFieldFlagEditorKind1),
                                    FindClassListProvider("CActionLogic")),
                      "Logic");
    classInfo->AddTrigger(CreateVoidTriggerDef("OnEnd"));
    classInfo->AddFunction(MakeFunctionDef(kFadeInFunction, &C::OnSplashFadeInFinished));
    classInfo->AddFunction(MakeFunctionDef(kFadeOutFunction, &C::OnSplashFadeOutFinished));
    return true;
}

CSplashScreen::CSplashScreen() = default;

CSplashScreen::~CSplashScreen() = default;

void CSplashScreen::LoadEntries() {
    // Loading again replaces the list instead of appending to it. Without a JSON manager it stays
    // empty, and the splash ends as soon as it would show its first entry.
    entries_.clear();
    const std::shared_ptr<IJSONManager> json = JsonManager();
    if (!json)
        return;
    const int count = json->GetArraySize(kSplashKey);
    for (int index = 0; index < count; ++index) {
        SplashEntry entry;
        // Empty text counts as not given, so the entry keeps the default from SplashEntry: half a
        // second for either fade, one second of hold, skippable.
        const auto field = [&](const char* name) { return json->GetArrayElementField(kSplashKey, index, name); };
        if (const std::string text = field("in"); !text.empty())
            entry.in = StringToFloat(text);
        if (const std::string text = field("out"); !text.empty())
            entry.out = StringToFloat(text);
        if (const std::string text = field("hold"); !text.empty())
            entry.hold = StringToFloat(text);
        if (const std::string text = field("background"); !text.empty())
            entry.background = ParseColor(text);
        if (const std::string text = field("skippable"); !text.empty())
            entry.skippable = StringToBool(text);
        if (const std::string text = field("image"); !text.empty())
            entry.image = text;
        if (const std::string text = field("scaling"); !text.empty())
            entry.scaling = text;
        entries_.push_back(std::move(entry));
    }
}

std::shared_ptr<CPanel> CSplashScreen::MakePanel(const std::string& name) {
    // The members hold the panels only weakly, so it is the parent's ownership of the child that
    // keeps them alive.
    const std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(CreateChild("CPanel", name));
    if (!panel)
        return nullptr;
    panel->SetPivotInCenter(true);
    panel->SetWidth(GetWidth());
    panel->SetHeight(GetHeight());
    panel->SetPosition(vec2{0.0f, 0.0f});
    panel->SetNoInput(true);
    return panel;
}

void CSplashScreen::OnEnter() {
    CWidget::OnEnter();
    currentIndex_ = kFramesBeforeFirstEntry;
    // Entering again reuses a panel that still exists instead of making a second one.
    if (!backgroundPanel_.lock()) {
        if (const std::shared_ptr<CPanel> panel = MakePanel("background")) {
            panel->SetTexture(backgroundTexture_);
            panel->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
            panel->SetForceColor(true);
            backgroundPanel_ = panel;
        }
    }
    if (!logoPanel_.lock())
        logoPanel_ = MakePanel("logo");
}

void CSplashScreen::OnLoaded() {
    CWidget::OnLoaded();
    LoadEntries();
}

void CSplashScreen::ShowCurrentEntry() {
    holding_ = false;
    const std::shared_ptr<CPanel> logo = logoPanel_.lock();
    const std::shared_ptr<CPanel> background = backgroundPanel_.lock();
    // This is also the normal end: after the last entry the index equals the list's size.
    if (!IsCurrentInList() || !logo || !background || !GetHierarchyOwner()) {
        FireEnd();
        return;
    }
    const SplashEntry& entry = entries_[static_cast<std::size_t>(currentIndex_)];
    background->SetColor(entry.background);
    logo->SetTexture(entry.image);
    const bool textureSize = entry.scaling == "texture_size";
    const bool fillHeight = entry.scaling == "fill_height";
    // Has to come after SetTexture, because the sizes below are those of this entry's image.
    const std::shared_ptr<IGfxImage2D>& image = logo->GetImage();
    if (textureSize && image) {
        logo->SetWidth(image->GetImageWidth());
        logo->SetHeight(image->GetImageHeight());
    } else if (fillHeight && image && image->GetImageHeight() > 0.0f) {
        // Keeps the image's proportions: at height 1000, an image of 200 by 100 becomes 2000 wide.
        // The height check above rules out a division by zero.
        logo->SetHeight(GetHeight());
        logo->SetWidth(GetHeight() * image->GetImageWidth() / image->GetImageHeight());
    } else {
        logo->SetWidth(GetWidth());
        logo->SetHeight(GetHeight());
    }
    logo->SetPosition(vec2{0.0f, 0.0f});
    vec2 scale{1.0f, 1.0f};
    if (textureSize || fillHeight) {
        IKyve* core = GetEngineCore();
        IHost* host = core != nullptr ? core->GetHost() : nullptr;
        vec2 native{};
        // Holds the owner while the raw pointer taken from it is in use.
        const std::shared_ptr<CHierarchyObject> holder = GetHierarchyOwner();
        IHierarchyOwner* owner = AsHierarchyOwner(holder.get());
        if (host != nullptr && owner != nullptr && owner->GetSceneNativeResolution(native) && native.y > 0.0f &&
            host->GetClientHeight() > 0 && host->GetClientWidth() > 0) {
            const float clientWidth = static_cast<float>(host->GetClientWidth());
            const float clientHeight = static_cast<float>(host->GetClientHeight());
            // For a native size of 1600 by 1000 the aspect is 1.6. In a client area of 2000 by
            // 1000 the x scale becomes 1.6 x 1000 / 2000 = 0.8; a narrower window keeps 1.
            const float nativeAspect = native.x / native.y;
            // Undoes the horizontal stretch of a window wider than the game.
            if (clientWidth / clientHeight > nativeAspect)
                scale = vec2{nativeAspect * clientHeight / clientWidth, 1.0f};
        }
    }
    // Set for every entry, because the panel is reused and would otherwise keep the scale of the
    // one before.
    logo->SetScale(scale);
    // Without a fade-in the logo shows at once; left at 0 it would hold and fade out unseen.
    logo->SetAlpha(entry.in > 0.0f ? 0.0f : 1.0f);
    if (entry.in > 0.0f) {
        logo->FadeIn(entry.in);
        // Connected for one firing, so connections do not pile up on the shared logo from entry to
        // entry.
        logo->ConnectTriggerOnce(kOnFadeInFinished, std::static_pointer_cast<CRttiClass>(GetSelf()), kFadeInFunction,
                             false);
    } else {
        // No fade means no trigger to wait for, so the hold is started directly.
        OnSplashFadeInFinished();
    }
}

void CSplashScreen::OnSplashFadeInFinished() {
    holding_ = true;
    // Update counts this down. With no current entry it is 0, so the next update moves straight on
    // to the fade-out.
    remainingHold_ = IsCurrentInList() ? entries_[static_cast<std::size_t>(currentIndex_)].hold : 0.0f;
}

void CSplashScreen::StartFadeOut() {
    const std::shared_ptr<CPanel> logo = logoPanel_.lock();
    if (!logo) {
        FireEnd();
        return;
    }
    const float seconds = IsCurrentInList() ? entries_[static_cast<std::size_t>(currentIndex_)].out : 0.0f;
    logo->FadeOut(seconds);
    logo->ConnectTriggerOnce(kOnFadeOutFinished, std::static_pointer_cast<CRttiClass>(GetSelf()), kFadeOutFunction, false);
}

void CSplashScreen::OnSplashFadeOutFinished() {
    // After the last entry the index stays at the list's size, where clicks are ignored and Update
    // has nothing to hold.
    ++currentIndex_;
    ShowCurrentEntry();
}

void CSplashScreen::SkipEntry() {
    // Also rejects clicks before the first entry, while the index is negative, and after the last
    // one.
    if (!IsCurrentInList() || !entries_[static_cast<std::size_t>(currentIndex_)].skippable)
        return;
    holding_ = false;
    const std::shared_ptr<CPanel> logo = logoPanel_.lock();
    if (!logo) {
        FireEnd();
        return;
    }
    // So the end of the interrupted fade calls nothing.
    for (const char* event : {kOnFadeInFinished, kOnFadeOutFinished}) {
        if (const std::shared_ptr<CTrigger> trigger = logo->FindTrigger(event))
            trigger->RemoveAllConnections();
    }
    // The connections must be gone by now: if finishing a fade-out still called
    // OnSplashFadeOutFinished, the index would advance there and again below, passing over an
    // entry.
    logo->FinishAnimations();
    ++currentIndex_;
    ShowCurrentEntry();
}

void CSplashScreen::FireEnd() {
    // A handler of the trigger may release the splash screen, and the event actions still have to
    // run on it.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    FireTrigger("OnEnd");
    RunEventActions("OnEnd");
}

void CSplashScreen::MouseClick(std::int32_t button, const vec2& position) {
    // The base class's click handling may drop the last reference before SkipEntry runs.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CWidget::MouseClick(button, position);
    SkipEntry();
}

void CSplashScreen::Update(float seconds) {
    CWidget::Update(seconds);
    if (currentIndex_ < 0) {
        ++currentIndex_;
        // From -3 the index reaches 0 on the third call, the only one here that shows an entry.
        // Later entries are started by the fade-out or by a skip.
        if (currentIndex_ == 0)
            ShowCurrentEntry();
        return;
    }
    if (holding_) {
        remainingHold_ -= seconds;
        if (remainingHold_ <= 0.0f) {
            // Cleared before the fade starts, so later updates do not start it again while it
            // runs.
            holding_ = false;
            StartFadeOut();
        }
    }
}

} // namespace Velto
