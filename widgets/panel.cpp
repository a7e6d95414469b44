/*
 * Shows a texture or a stop motion animation in a widget through one image object, image_, which
 * exists only while there is a usable texture path. Setters change a field and post a
 * notification; OnNotification then brings the image in line. Update polls the image for a wrap or
 * an end and turns it into hooks, triggers and event actions. Saving packs the playback state into
 * one word, and loading keeps that word in savedState_ until OnLoaded calls LoadTexture, so the
 * word has to be read before then.
 */
#include "widgets/panel.h"

#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/string_utils.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "io/xml_node.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/object_record.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace Velto {

VELTO_RTTI_CLASS(CPanel, CWidget, "CPanel", 0);

namespace {

constexpr const char* kImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                     "image formats (*.dds *.jpg *.jpeg *.png)";
constexpr const char* kAnimatedHelpStart =
    "If the texture used in this object is animated (e.g. stop motion <i>.kyveimage</i> file), ";
// The state block's tag: its version.
constexpr std::uint32_t kStateBlockVersion = 1;
constexpr const char* kAnimationStateProperty = "Animation State";

// Filled in by RegisterMembers. The setters post notifications through these handles, so before
// registration they change the value silently.
CFieldHandle textureNameField;
CFieldHandle alphaBlendModeField;
CFieldHandle loopedField;
CFieldHandle autostartField;

// Views compare the lengths first: most notifications a panel hears (a fade's "Color" every
// frame) are of none of these names.
bool IsWidthOrHeight(std::string_view name) { return name == "Width" || name == "Height"; }

} // namespace

bool CPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPanel;
    // The three flag fields share this one offset and differ only in their mask.
    const std::uint16_t flags = VELTO_FIELD_OFFSET(C, objectFlags_);
    const auto graphics = [&](std::shared_ptr<CClassField> field, const std::string& description) {
        return SetFieldThirdText(SetFieldDescription(classInfo->AddField(std::move(field)), description), "Graphics");
    };
    textureNameField.Assign(SetFieldSecondText(
        ApplyFieldFlags(graphics(CreateStringField("", "Texture Name", VELTO_FIELD_OFFSET(C, textureName_)),
                                 "Name of the image file to be used as a texture for this object."),
                        kFieldFlagFileName),
        kImageFilter));
    alphaBlendModeField.Assign(
        ApplyFieldFlags(graphics(CreateUIntField("", "Alpha Blend Mode", VELTO_FIELD_OFFSET(C, alphaBlendMode_)),
                                 "The texture will blend with the background using the selected method."),
                        kFieldFlag40));
    graphics(CreateUIntField("", "Preview Frame", VELTO_FIELD_OFFSET(C, previewFrame_)),
             std::string(kAnimatedHelpStart) + "the frame specified by this number is used for previews.");
    loopedField.Assign(graphics(CreateFlagField("", "Looped", flags, kLooped),
                                std::string(kAnimatedHelpStart) +
                                    "selecting this flag will make it play in an endless loop."));
    autostartField.Assign(graphics(CreateFlagField("", "Autostart", flags, kAutostart),
                                   std::string(kAnimatedHelpStart) +
                                       "selecting this flag will make it play automatically."));
    graphics(CreateFlagField("", "Autostart Once", flags, kAutostartOnce),
             "Select to clear autostart flag after first invoke.");
    // These group names are the keys that PlayStarted, AnimationLooped and AnimationEnded pass to
    // RunEventActions, so a renamed group would no longer run its actions. The triggers below are
    // a separate set: "OnStop" exists only as a trigger, and the start is "OnPlay" here but
    // "OnStart" there.
    for (const char* group : {"OnPlay", "OnEnd", "OnLoop"}) {
        SetFieldThirdText(SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", group)),
                                                        kFieldFlagEditorKind1),
                                        FindClassListProvider("CActionLogic")),
                          "Logic");
    }
    classInfo->AddFunction(MakeFunctionDef("Play", &C::Play));
    classInfo->AddFunction(MakeFunctionDef("Stop", &C::Stop));
    for (const char* name : {"OnStart", "OnStop", "OnLoop", "OnEnd"})
        classInfo->AddTrigger(CreateVoidTriggerDef(name));
    return true;
}

CPanel::CPanel() {
    // "Autostart Once" is on from the start but has no effect until "Autostart" is set, because
    // OnEnter looks at that flag first.
    objectFlags_ = (objectFlags_ | kAutostartOnce) & ~(kLooped | kAutostart);
    MarkPlainTransformHook<CPanel>();
    // OnNotification below reacts to the texture, size and animation fields only.
    MarkPositionUnheard<CPanel>();
    // These marks are tied to OnNotification: if it begins to react to position, rotation or
    // color, the matching mark has to go, or the panel may miss the change.
    MarkRotationUnheard<CPanel>();
    MarkColorUnheard<CPanel>();
}

CPanel::~CPanel() = default;

void ApplyNoInputDefault(CWidget& widget, const char* className) {
    // Compares the exact class name, so an object of a derived class that inherits the call with
    // "CPanel" is left unchanged.
    if (widget.GetClassName() != className)
        return;
    if (const std::shared_ptr<IProperty> property = widget.FindProperty("No Input", ""))
        property->SetBool(true);
}

// Texture.
void CPanel::SetTexture(const std::string& name) {
    // An unchanged name posts nothing, so setting the same texture again does not reload it.
    if (name == textureName_)
        return;
    textureName_ = name;
    if (const std::shared_ptr<CClassField> field = textureNameField.Get())
        PostNotification(field);
}

void CPanel::SetAlphaBlendMode(std::uint32_t mode) {
    if (mode == alphaBlendMode_)
        return;
    alphaBlendMode_ = mode;
    if (const std::shared_ptr<CClassField> field = alphaBlendModeField.Get())
        PostNotification(field);
}

std::int32_t CPanel::GetEffectiveBlendMode() const {
    // An opaque image would ignore the fade's alpha, so it blends normally while the fade lasts.
    // The stored mode is untouched, and OnFadeEnded applies it again.
    if (alphaBlendMode_ == GfxBlendOpaque && IsFading())
        return GfxBlendNormal;
    return static_cast<std::int32_t>(alphaBlendMode_);
}

std::string CPanel::ResolveTexturePath() const {
    if (textureName_.empty())
        return std::string();
    std::string path = textureName_;
    std::string lower = textureName_;
    ToLowerAscii(lower);
    if (lower.find(".veltomovie") != std::string::npos) {
        if (IKyve* core = GetEngineCore()) {
            std::vector<std::string> files;
            // The movie's first referenced file is the one shown. When the lookup fails or lists
            // nothing, the movie's own name remains the path. The check below runs on the result,
            // so a path taken from the movie file is tested as well.
            if (core->GetReferencedFiles(textureName_, files) && !files.empty())
                path = files.front();
        }
    }
    // Names come from projects and saved games: nothing outside the game's own files.
    if (!IsSafeRelativePath(path))
        return std::string();
    return path;
}

void CPanel::ReadBackPreviewFrame() {
    if (image_)
        previewFrame_ = image_->GetCurrentFrame();
}

// Builds the image if needed and applies each panel setting to it, then restores the saved
// playback. An empty path leaves the panel without a new image.
void CPanel::LoadTexture() {
    const std::string path = ResolveTexturePath();
    if (path.empty())
        return;
    if (!image_) {
        image_ = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
        if (!image_)
            return;
    }
    image_->SetImage(path);
    image_->SetBlendMode(GetEffectiveBlendMode());
    image_->SetMatrix(Matrix4::Identity());
    ApplySizeToImage();
    const SPanelUVRect uv = GetUVRect();
    image_->SetTextureRect({uv.left, uv.top, uv.right, uv.bottom});
    image_->SetVisible(IsVisible());
    image_->SetCurrentFrame(previewFrame_);
    image_->SetWrap(GetTextureWrap());
    // Starts the image directly instead of through CPanel::Play, which would rewind to frame 0 and
    // fire the start events again for an animation that was already running when saved.
    if ((savedState_ & kStatePlaying) != 0)
        image_->Play((savedState_ & kStateLooping) != 0);
    // Comes after Play because a saved word can carry both bits, and the pause has to have the
    // last say.
    if ((savedState_ & kStatePaused) != 0)
        image_->Pause();
    // Set after Play and Pause so that neither can move the restored frame.
    image_->SetCurrentFrame(savedState_ & kStateFrameMask);
    ReadBackPreviewFrame();
}

// Covers three cases: no usable path removes the image, an existing image only gets the new file
// and keeps its other settings, and a missing image is created and given all of them.
void CPanel::ApplyTextureChange() {
    const std::string path = ResolveTexturePath();
    if (path.empty()) {
        if (image_) {
            // The image is taken out of the graphics objects before the pointer is dropped, since
            // the pointer is what identifies it there.
            RemoveGfxObject(image_);
            image_.reset();
        }
        return;
    }
    if (image_) {
        image_->SetImage(path);
        return;
    }
    image_ = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
    if (!image_)
        return;
    image_->SetBlendMode(GetEffectiveBlendMode());
    image_->SetMatrix(Matrix4::Identity());
    image_->SetSize(GetWidth(), GetHeight());
    image_->SetImage(path);
    const SPanelUVRect uv = GetUVRect();
    image_->SetTextureRect({uv.left, uv.top, uv.right, uv.bottom});
    image_->SetVisible(IsVisible());
    image_->SetCurrentFrame(previewFrame_);
    ReadBackPreviewFrame();
    image_->SetWrap(GetTextureWrap());
}

void CPanel::ApplySizeToImage() {
    if (image_)
        image_->SetSize(GetWidth(), GetHeight());
}

void CPanel::FitSizeToTexture() {
    if (!image_)
        return;
    // SetHeight and SetWidth lead to notifications whose handlers may clear the texture. The local
    // copy keeps the image alive meanwhile, and the width is read before the first change.
    const std::shared_ptr<IGfxImage2D> image = image_;
    const float width = image->GetImageWidth();
    SetHeight(image->GetImageHeight());
    SetWidth(width);
}

void CPanel::SetHeightKeepAspect(float height) {
    if (!image_)
        return;
    const double textureHeight = image_->GetImageHeight();
    // A texture without height gives no aspect to keep.
    if (textureHeight == 0.0)
        return;
    const double textureWidth = image_->GetImageWidth();
    SetHeight(height);
    // A 200x100 texture set to height 50 gets width 50 * 200 / 100 = 100. The product is formed in
    // double precision and rounded to float once.
    SetWidth(static_cast<float>(static_cast<double>(height) * textureWidth / textureHeight));
}

SPanelUVRect CPanel::GetUVRect() const { return SPanelUVRect{}; }
bool CPanel::GetTextureWrap() const { return false; }
void CPanel::ApplyDefaultProperties() { ApplyNoInputDefault(*this, "CPanel"); }
void CPanel::ReservedPanelHook() {}

// Animation.
void CPanel::Play() {
    // Play on a running animation does nothing: no rewind and no second "OnStart".
    if (!image_ || image_->IsPlaying())
        return;
    image_->SetCurrentFrame(0);
    image_->Play(IsLooped());
    PlayStarted();
}

// Fires no events itself. "OnStop" comes from AnimationEnded, so a handler that waits for it is
// not called by this method.
void CPanel::Stop() {
    if (image_ && image_->IsPlaying())
        image_->Stop();
}

bool CPanel::IsPlaying() const { return image_ && image_->IsPlaying(); }

// Changes the flag only and returns its former value. An image that is already playing keeps its
// mode until the next Play; ChangeLooped also posts the notification that passes the flag on at
// once.
bool CPanel::SetLooped(bool looped) {
    const bool previous = IsLooped();
    if (looped)
        objectFlags_ |= kLooped;
    else
        objectFlags_ &= ~kLooped;
    return previous;
}

void CPanel::ChangeLooped(bool looped) {
    // The former value equals the new one, so nothing changed and nobody needs to be told.
    if (SetLooped(looped) == looped)
        return;
    if (const std::shared_ptr<CClassField> field = loopedField.Get())
        PostNotification(field);
}

void CPanel::SetFrame(std::uint32_t frame) {
    if (image_)
        image_->SetCurrentFrame(frame);
}

bool CPanel::SetFrameAtTime(float seconds) {
    if (!image_)
        return false;
    const std::uint32_t frame = image_->GetFrameAtTime(seconds);
    // A time past the last frame is refused and the current frame stays: with 24 frames, 23 is the
    // highest index accepted. An image without frames refuses any time.
    if (frame >= image_->GetFrameCount())
        return false;
    image_->SetCurrentFrame(frame);
    return true;
}

std::uint32_t CPanel::GetFrameCount() const { return image_ ? image_->GetFrameCount() : 0; }

void CPanel::OnPlayStart() {}
void CPanel::OnAnimationEnd() {}
void CPanel::OnAnimationLoop() {}

void CPanel::PlayStarted() {
    // A hook, trigger or action may remove this panel from its owner. The lock keeps the object
    // alive until the remaining calls are done; the two methods below need it for the same reason.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    OnPlayStart();
    FireTrigger("OnStart");
    RunEventActions("OnPlay");
}

void CPanel::AnimationLooped() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    OnAnimationLoop();
    FireTrigger("OnLoop");
    RunEventActions("OnLoop");
}

void CPanel::AnimationEnded() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    OnAnimationEnd();
    FireTrigger("OnEnd");
    // A natural end counts as a stop too, so listeners hear "OnEnd" first and "OnStop" second, and
    // the event actions run after both.
    FireTrigger("OnStop");
    RunEventActions("OnEnd");
}

// Life cycle.
void CPanel::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // While loading, the fields and the saved state are not complete yet, so the texture waits for
    // OnLoaded.
    if (!createdWhileLoading)
        LoadTexture();
}

void CPanel::OnLoaded() {
    CWidget::OnLoaded();
    LoadTexture();
}

void CPanel::OnEnter() {
    CWidget::OnEnter();
    if ((objectFlags_ & kAutostart) == 0)
        return;
    Play();
    // Clears "Autostart" after the first entry, so entering again does not restart the animation.
    // This happens even when there was no image to play.
    if ((objectFlags_ & kAutostartOnce) != 0)
        objectFlags_ &= ~kAutostart;
}

void CPanel::Update(float seconds) {
    // Read after the widget's update, as the fader's line is.
    PrefetchLine(&image_);
    CWidget::Update(seconds);
    if (image_) {
        // The events may drop the image (a cleared texture): each check asks again.
        if (image_->HasWrapped())
            AnimationLooped();
        if (image_ && image_->HasFinished())
            AnimationEnded();
    }
    // A wrap or end still shown would be heard again next time. HasNothingToUpdateAsPanel's
    // test written out: a fading panel answers it every frame.
    MarkUpdateIdleIf<CPanel>([this] {
        return HasNothingToUpdateAsWidget() && (!image_ || (!image_->HasWrapped() && !image_->HasFinished()));
    });
}

// Has to give the same answer as the lambda in Update. A pending wrap or end counts as work,
// because skipping the next update would lose or delay its events.
bool CPanel::HasNothingToUpdateAsPanel() const {
    return HasNothingToUpdateAsWidget() && (!image_ || (!image_->HasWrapped() && !image_->HasFinished()));
}

bool CPanel::IsAnimating() const {
    if (IsFading())
        return true;
    // A looped animation does not count: it never ends by itself, so anyone waiting for the panel
    // to come to rest would wait forever.
    if (IsPlaying() && !IsLooped())
        return true;
    return CHierarchyObject2D::IsAnimating();
}

void CPanel::StopAnimations() {
    CWidget::StopAnimations();
    // Looped animations go on. Past this line image_ is set, since IsPlaying is false without one.
    if (IsLooped() || !IsPlaying())
        return;
    image_->Stop();
    const std::uint32_t count = image_->GetFrameCount();
    // Shows what a full run would have ended on: frame 23 of 24, or 0 when the image reports no
    // frames. AnimationEnded is then called by hand, so the end events run at once and derived
    // classes can clean up in their override.
    image_->SetCurrentFrame(count > 0 ? count - 1 : 0);
    AnimationEnded();
}

// GetEffectiveBlendMode asks IsFading, so this hook and the next give the right mode only if the
// fade state has already changed when they run.
void CPanel::OnFadeStarted() {
    if (image_)
        image_->SetBlendMode(GetEffectiveBlendMode());
}

void CPanel::OnFadeEnded() {
    if (image_)
        image_->SetBlendMode(GetEffectiveBlendMode());
}

void CPanel::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    // Handled before the image test because this step can create the image as well as remove it;
    // after an early return a first texture would never appear.
    if (textureNameField.Matches(field))
        ApplyTextureChange();
    if (!image_)
        return;
    const std::string_view name = field->GetName();
    if (IsWidthOrHeight(name)) {
        image_->SetSize(GetWidth(), GetHeight());
    } else if (alphaBlendModeField.Matches(field)) {
        image_->SetBlendMode(GetEffectiveBlendMode());
    } else if (name == "Preview Frame") {
        image_->SetCurrentFrame(previewFrame_);
        // Reads the frame back so that the field shows what the image really took, should it
        // differ from the number asked for.
        ReadBackPreviewFrame();
    } else if (name == "Looped") {
        image_->SetLooping(IsLooped());
    }
}

// Highlight: the highlighter draws the texture itself.
void CPanel::SetHighlight(bool pulse) {
    if (image_)
        image_->SetVisible(false);
    CWidget::SetHighlight(pulse);
}

void CPanel::HighlighterEnded() {
    // Follows IsVisible instead of plainly showing the image, as the panel may have been hidden
    // during the highlight.
    if (image_)
        image_->SetVisible(IsVisible());
    CWidget::HighlighterEnded();
}

// Saved state.
bool CPanel::GetAnimationStateToSave(std::uint32_t& outWord) const {
    // Returns false for a missing image or one at rest on frame 0, and the writers then store
    // nothing. A frame beyond the mask is saved as the mask's own value, so it is capped and does
    // not wrap round to a low frame.
    if (!image_)
        return false;
    const bool playing = image_->IsPlaying();
    const bool paused = image_->IsPaused();
    const bool looping = image_->IsLooping();
    const std::uint32_t frame = image_->GetCurrentFrame();
    if (!playing && !paused && !looping && frame == 0)
        return false;
    // Frames from 0x2000 on would read back as state bits.
    outWord = std::min(frame, kStateFrameMask);
    if (playing)
        outWord |= kStatePlaying;
    if (paused)
        outWord |= kStatePaused;
    if (looping)
        outWord |= kStateLooping;
    return true;
}

bool CPanel::WriteCustomBytes(IStreamWriter& writer) const {
    CWidget::WriteCustomBytes(writer);
    std::uint32_t word = 0;
    if (!GetAnimationStateToSave(word))
        return true;
    const std::uint32_t header = WriteBlockHeader(writer, kStateBlockVersion);
    // The header is written before the size is known; the byte count returned by Write32 is then
    // filled in at the remembered place.
    PatchBlockSize(writer, header, writer.Write32(word));
    return true;
}

void CPanel::WriteXml(IXMLNode& schema) const {
    CWidget::WriteXml(schema);
    std::uint32_t word = 0;
    if (!GetAnimationStateToSave(word))
        return;
    if (const std::shared_ptr<IXMLNode> property = schema.CreateChild()) {
        property->SetName("PROPERTY");
        property->SetAttribute("NAME", kAnimationStateProperty);
        // Stores the same word as the binary block, as decimal text. The property gets no group,
        // which is what ApplyUnknownProperty expects when it reads it back.
        property->SetText(std::to_string(word));
    }
}

bool CPanel::ApplyUnknownProperty(const std::string& name, const std::string& group, const std::string& text) {
    if (name != kAnimationStateProperty || !group.empty())
        return CWidget::ApplyUnknownProperty(name, group, text);
    std::uint32_t word = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, word);
    // The whole text has to be a number: "12a" stops at the letter and leaves savedState_ as it
    // was. The property still counts as handled, so true is returned either way.
    if (error == std::errc() && at == end)
        savedState_ = word;
    return true;
}

bool CPanel::ReadCustomBytes(IStreamReader& reader, CGuidReplacer& replacer) {
    CWidget::ReadCustomBytes(reader, replacer);
    const std::uint32_t size = ReadBlockHeader(reader, kStateBlockVersion);
    // A size of 0 means there is no state to read, as when the panel was saved at rest.
    if (size == 0)
        return true;
    const std::uint32_t start = reader.Tell();
    std::uint32_t word = 0;
    if (size >= 4 && reader.ReadU32(word) == 4)
        savedState_ = word;
    // Jumps to the block's end whatever was read, so that the next reader starts in the right
    // place. A block of 8 bytes starting at 100 is left at 108, although only 4 bytes were used.
    reader.Seek(start + size);
    return true;
}

} // namespace Velto
