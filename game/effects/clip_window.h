#pragma once
// CClipWindow: a panel that shows, inside its own rectangle, the parts of up to two other
// panels that lie within it. Each watched panel gets an image of the window's own, placed
// every frame on the overlap and narrowed to the matching part of the panel's texture: no
// scissoring, no render target, and the watched panels are left as they are.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>

namespace Velto {

class IGfxImage2D;

class CClipWindow : public CPanel {
public:
    CClipWindow();
    ~CClipWindow() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Makes the slot's image when it has none and sets it up for the panel; without a panel
    // the image hides.
    virtual void SetupPanelImage(int slot, const std::shared_ptr<CPanel>& panel);

    void Update(float seconds) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    bool SetWidth(float width) override;
    bool SetHeight(float height) override;

    // Slot 0 or 1; empty until set up.
    const std::shared_ptr<IGfxImage2D>& GetPanelImage(int slot) const { return images_[slot & 1]; }

    reference_ptr<CPanel> panel1;
    reference_ptr<CPanel> panel2;

private:
    void ClipPanel(int slot);
    void SizeImagesToWindow();

    std::shared_ptr<IGfxImage2D> images_[2];
};

} // namespace Velto
