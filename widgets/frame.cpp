/*
 * Draws a border of eight pictures, four edges and four corners, with an optional background
 * picture. The textures are loaded into images first, and LayoutFrame then places them using the
 * widget's size and the pictures' own sizes, so loading has to be followed by a layout. Names,
 * images, field handles and placements share one piece index, in the order of kPieceNames. A
 * layout ends by applying the decorators, and a transform update repeats that last step alone.
 */
#include "widgets/frame.h"

#include "core/platform_helpers.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "widgets/frame_decorator.h"
#include "widgets/panel.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CFrame, CWidget, "CFrame", 0);

namespace {

constexpr const char* kImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                     "image formats (*.dds *.jpg *.jpeg *.png)";
constexpr const char* kTextureHelp = "Name of the image file to be used as a texture.";
constexpr const char* kPieceNames[CFrame::kPieceCount] = {
    "Top Edge",        "Bottom Edge",      "Left Edge",          "Right Edge",
    "Top Left Corner", "Top Right Corner", "Bottom Left Corner", "Bottom Right Corner",
};

// RegisterMembers fills these handles, which are shared by all frames; OnNotification uses them to
// tell which field changed.
std::array<CFieldHandle, CFrame::kPieceCount> pieceFields;
CFieldHandle backgroundField;
CFieldHandle marginField;
CFieldHandle decoratorsField;

// Names come from projects and saved games: nothing outside the game's own files.
bool IsUsableTexture(const std::string& name) { return !name.empty() && IsSafeRelativePath(name); }

// The image has to leave the frame before the pointer is reset, because the pointer is what
// identifies it there.
void Release(CFrame& frame, std::shared_ptr<IGfxImage2D>& image) {
    if (!image)
        return;
    frame.RemoveGfxObject(image);
    image.reset();
}

} // namespace

bool CFrame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFrame;
    marginField.Assign(
        SetFieldThirdText(classInfo->AddField(CreateVec2Field("", "Margin", VELTO_FIELD_OFFSET(C, margin_))), "Graphics"));
    const auto texture = [&](const std::string& name, std::uint16_t offset) {
        return SetFieldThirdText(
            SetFieldSecondText(
                ApplyFieldFlags(SetFieldDescription(classInfo->AddField(CreateStringField("", name, offset)),
                                                    kTextureHelp),
                                kFieldFlagFileName),
                kImageFilter),
            "Graphics");
    };
    const std::uint16_t first = VELTO_FIELD_OFFSET(C, pieceTextures_);
    for (int piece = 0; piece < kPieceCount; ++piece) {
        // Steps through pieceTextures_ by the size of a string, so the names must stay in one
        // contiguous array. If a string takes 32 bytes, piece 3 lies 96 bytes after the first.
        const auto offset = static_cast<std::uint16_t>(first + piece * sizeof(std::string));
        pieceFields[piece].Assign(texture(std::string(kPieceNames[piece]) + " Texture", offset));
    }
    backgroundField.Assign(texture("Background Texture", VELTO_FIELD_OFFSET(C, backgroundTexture_)));
    decoratorsField.Assign(SetFieldExtra(
        ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", kDecoratorsGroup)), kFieldFlagEditorKind1),
        FindClassListProvider("CFrameDecorator")));
    return true;
}

void CFrame::ApplyDefaultProperties() { ApplyNoInputDefault(*this, "CFrame"); }

// Brings one image in line with its texture name. An empty or unusable name removes the image, and
// an existing image is reused for a new texture. Position and size set here are provisional until
// LayoutFrame runs.
void CFrame::LoadPiece(int piece) {
    if (piece < 0 || piece >= kPieceCount)
        return;
    std::shared_ptr<IGfxImage2D>& image = pieceImages_[piece];
    const std::string& name = pieceTextures_[piece];
    if (!IsUsableTexture(name)) {
        Release(*this, image);
        return;
    }
    if (!image) {
        image = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
        if (!image)
            return;
    }
    image->SetImage(name);
    image->SetBlendMode(GfxBlendNormal);
    image->SetMatrix(Matrix4::Identity());
    image->SetSize(image->GetImageWidth(), image->GetImageHeight());
    image->SetVisible(IsVisible());
}

void CFrame::LoadPieces() {
    for (int piece = 0; piece < kPieceCount; ++piece)
        LoadPiece(piece);
}

// Works like LoadPiece, but sets no size: LayoutFrame stretches the background to the area inside
// the margin.
void CFrame::LoadBackground() {
    if (!IsUsableTexture(backgroundTexture_)) {
        Release(*this, backgroundImage_);
        return;
    }
    if (!backgroundImage_) {
        backgroundImage_ = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
        if (!backgroundImage_)
            return;
    }
    backgroundImage_->SetImage(backgroundTexture_);
    backgroundImage_->SetBlendMode(GfxBlendOpaque);
    backgroundImage_->SetMatrix(Matrix4::Identity());
    backgroundImage_->SetVisible(IsVisible());
}

void CFrame::LayoutFrame() {
    const float W = GetWidth();
    const float H = GetHeight();
    // A piece without an image counts as zero by zero, so its neighbours extend into its place.
    float w[kPieceCount] = {};
    float h[kPieceCount] = {};
    for (int piece = 0; piece < kPieceCount; ++piece) {
        if (const std::shared_ptr<IGfxImage2D>& image = pieceImages_[piece]) {
            w[piece] = image->GetImageWidth();
            h[piece] = image->GetImageHeight();
        }
    }
    // For a frame 200 wide with top corners 16 wide, the top edge starts at 14 and is 200 - 32 + 4
    // = 172 long. It ends at 186, two pixels past the start of the right corner at 184.
    struct Placement {
        vec2 position;
        vec2 size;
    };
    // Each edge reaches 2 pixels under the corners at both ends.
    const Placement placements[kPieceCount] = {
        {{w[4] - 2.0f, 0.0f}, {W - w[4] - w[5] + 4.0f, h[0]}},
        {{w[6] - 2.0f, H - h[1]}, {W - w[6] - w[7] + 4.0f, h[1]}},
        {{0.0f, h[4] - 2.0f}, {w[2], H - h[4] - h[6] + 4.0f}},
        {{W - w[3], h[5] - 2.0f}, {w[3], H - h[5] - h[7] + 4.0f}},
        {{0.0f, 0.0f}, {w[4], h[4]}},
        {{W - w[5], 0.0f}, {w[5], h[5]}},
        {{0.0f, H - h[6]}, {w[6], h[6]}},
        {{W - w[7], H - h[7]}, {w[7], h[7]}},
    };
    for (int piece = 0; piece < kPieceCount; ++piece) {
        const std::shared_ptr<IGfxImage2D>& image = pieceImages_[piece];
        if (!image)
            continue;
        const Placement& place = placements[piece];
        image->SetMatrix(Matrix4::MakeTranslation({place.position.x, place.position.y, 0.0f}));
        image->SetSize(place.size.x, place.size.y);
    }
    if (backgroundImage_) {
        backgroundImage_->SetMatrix(Matrix4::MakeTranslation({margin_.x, margin_.y, 0.0f}));
        // The margin is taken off on both sides. A margin of 60 in a width of 100 would give -20,
        // which is held at 0.
        backgroundImage_->SetSize(std::max(W - 2.0f * margin_.x, 0.0f), std::max(H - 2.0f * margin_.y, 0.0f));
    }
    UpdateDecorators();
}

void CFrame::UpdateDecorators() {
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (!self)
        return;
    // Collected afresh on each call, so decorators added or removed since the last one are taken
    // into account.
    const std::shared_ptr<CHierarchyObjectCollection> decorators =
        CollectNamedGroupOfClass(self, decoratorsField.Get(), CFrameDecorator::StaticClassInfo().get());
    for (const std::shared_ptr<CHierarchyObject>& each : decorators->GetObjects()) {
        if (const auto* decorator = dynamic_cast<const CFrameDecorator*>(each.get()))
            decorator->ApplyTo(*this);
    }
}

void CFrame::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // While loading, OnLoaded does the same three steps; doing them here as well would load the
    // pictures twice.
    if (createdWhileLoading)
        return;
    LoadPieces();
    LoadBackground();
    LayoutFrame();
}

void CFrame::OnLoaded() {
    CWidget::OnLoaded();
    LoadPieces();
    LoadBackground();
    LayoutFrame();
}

void CFrame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // The size fields are not registered by this class, so there is no handle for them and they
    // are matched by name.
    if (name == "Width" || name == "Height" || marginField.Matches(field)) {
        LayoutFrame();
        return;
    }
    if (backgroundField.Matches(field)) {
        LoadBackground();
        LayoutFrame();
        return;
    }
    for (int piece = 0; piece < kPieceCount; ++piece) {
        if (pieceFields[piece].Matches(field)) {
            // One picture is reloaded but the whole frame is laid out, since a corner of another
            // size also moves and resizes the edges beside it.
            LoadPiece(piece);
            LayoutFrame();
            return;
        }
    }
}

void CFrame::UpdateGfxLayer(bool changed) {
    CWidget::UpdateGfxLayer(changed);
    IGfxRenderer* renderer = GetGfxRendererPointer();
    if (renderer == nullptr)
        return;
    // Ids are taken for the background first, then in piece order. The corners come after the
    // edges, whose ends reach under them, so this order has to stay.
    if (backgroundImage_)
        backgroundImage_->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
    for (const std::shared_ptr<IGfxImage2D>& image : pieceImages_) {
        if (image)
            image->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
    }
}

void CFrame::OnTransformUpdated() {
    CWidget::OnTransformUpdated();
    // The pictures are placed relative to the frame's own origin and need no new layout here; the
    // decorators are applied again.
    UpdateDecorators();
}

} // namespace Velto
