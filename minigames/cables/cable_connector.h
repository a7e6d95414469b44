#pragma once
// CCableConnector: a plug of the grid cable puzzle. The player drags or grabs it over the
// board; let go, the puzzle puts it into the cell under it, swapping with a plug already
// there. It knows its cell, the home cell it goes back to when a drop fails, its cable, the
// cable's other plug and its puzzle.
#include "core/math_types.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CCableLink;
class CCablesMinigame;
class IGfxCustom2D;

class CCableConnector : public CPanel {
public:
    CCableConnector();
    ~CCableConnector() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Render() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void UpdateGfxObjects() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    // 1 refuses the input layer's fast grab.
    std::int32_t GetGestureMode() const override { return IsFastGrabDisabled() ? 1 : 0; }

    virtual void SetLink(const color& value, const std::shared_ptr<CCableConnector>& lined,
                         const std::shared_ptr<CCableLink>& link);
    // Its cell is one of its cable's two cells.
    virtual bool IsAtCorrectPlace() const;
    virtual void SetLocked(bool locked) { locked_ = locked; }
    virtual std::shared_ptr<CCableLink> GetLink() const { return link_.Lock(); }
    virtual std::shared_ptr<CCableConnector> GetLinedConnector() const { return lined_.Lock(); }
    virtual void UpdateCorrectWidget();

    bool IsFastGrabDisabled() const;
    std::shared_ptr<CCablesMinigame> GetMinigame() const { return minigame_.Lock(); }
    void SetMinigame(const std::shared_ptr<CCablesMinigame>& minigame);
    bool IsLocked() const { return locked_; }
    bool IsCarried() const { return carried_; }
    std::int32_t GetConnectorX() const { return cellX_; }
    std::int32_t GetConnectorY() const { return cellY_; }
    void SetCell(std::int32_t x, std::int32_t y) {
        cellX_ = x;
        cellY_ = y;
    }
    // A negative column is a complemented home: the real one is (-1 - x, -1 - y).
    std::int32_t GetHomeX() const { return homeX_; }
    std::int32_t GetHomeY() const { return homeY_; }
    void SetHome(std::int32_t x, std::int32_t y) {
        homeX_ = x;
        homeY_ = y;
    }
    const color& GetPlugColor() const { return plugColor_; }
    const std::shared_ptr<IGfxCustom2D>& GetDrawable() const { return drawable_; }

private:
    // What a drag start and a grab start share: false when the plug is not taken.
    bool Take(vec2& offset, std::int32_t& renderGroup, bool grab);
    void DecodeHome();
    void Lower();
    void SetCarryCursorFlag(bool on) const;
    void ReturnAfterCancel();

    std::int32_t cellX_ = 0;
    std::int32_t cellY_ = 0;
    reference_ptr<CCableConnector> lined_;
    reference_ptr<CCableLink> link_;
    bool locked_ = false;
    reference_ptr<CCablesMinigame> minigame_;
    reference_ptr<CWidget> correctWidget_;

    std::int32_t homeX_ = 0;
    std::int32_t homeY_ = 0;
    bool carried_ = false;
    color plugColor_{0.0f, 0.0f, 0.0f, 0.0f};
    std::shared_ptr<IGfxCustom2D> drawable_;
};

} // namespace Velto
