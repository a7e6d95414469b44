#pragma once
// CFrame: a resizable frame drawn from a background and eight border pieces (four edges,
// four corners) laid around its rectangle whenever its size changes. Its decorators
// (CFrameDecorator children of the group "Frame Decorators") pin other objects to its corners.
#include "widgets/widget.h"

#include <array>
#include <memory>
#include <string>

namespace Velto {

class IGfxImage2D;

class CFrame : public CWidget {
public:
    // Piece order: the four edges, then the four corners.
    enum Piece : int {
        kTopEdge,
        kBottomEdge,
        kLeftEdge,
        kRightEdge,
        kTopLeftCorner,
        kTopRightCorner,
        kBottomLeftCorner,
        kBottomRightCorner,
        kPieceCount
    };
    static constexpr const char* kDecoratorsGroup = "Frame Decorators";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // For a new object whose class is exactly "CFrame": "No Input" on.
    virtual void ApplyDefaultProperties();

    void LoadPieces();
    void LoadPiece(int piece);
    void LoadBackground();
    // Places the pieces and the background, then the decorators.
    void LayoutFrame();
    void UpdateDecorators();

    const std::shared_ptr<IGfxImage2D>& GetPieceImage(int piece) const { return pieceImages_[piece]; }
    const std::shared_ptr<IGfxImage2D>& GetBackgroundImage() const { return backgroundImage_; }
    const vec2& GetMargin() const { return margin_; }

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // The background, then the pieces in piece order, take the next draw-order numbers.
    void UpdateGfxLayer(bool changed) override;
    void OnTransformUpdated() override;

private:
    std::string backgroundTexture_;
    std::array<std::string, kPieceCount> pieceTextures_;
    vec2 margin_{};
    std::shared_ptr<IGfxImage2D> backgroundImage_;
    std::array<std::shared_ptr<IGfxImage2D>, kPieceCount> pieceImages_;
};

} // namespace Velto
