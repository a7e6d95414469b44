#pragma once
// Collect money: a pile of junk over something worth finding. Untagged pieces are junk the
// player drags or grabs away; a drop may not rest on any closed area and slides back along
// its drag until it is clear. Tagged pieces only report their first touch, and the project's
// triggers decide what touching them does. A click brings any piece to the front. The
// minigame never finishes by itself: a script or a skip ends it.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CMinigameObject;
class CWidget;
struct SEventCallInfo;
struct SDragGestureEventInfo;
struct SGrabGestureEventInfo;

using Quad = std::array<vec2, 4>;

// The corners as a 2D object gives them: (0, 0), (w, 0), (0, h), (w, h) of its local space.
// True when the outlines of the two quads cross, or when one lies wholly inside the other.
bool QuadOutlinesCross(const Quad& area, const Quad& piece);
// Only whether the four sides of one cross the four sides of the other.
bool QuadSidesCross(const Quad& a, const Quad& b);

class CCollectMoneyMinigame : public CBaseMinigame {
public:
    // A drop is tried at this many steps back along its drag, the start included.
    static constexpr int kPushBackSteps = 20;
    // The grab record's source of a touch, and the button of a right-button grab.
    static constexpr std::int32_t kTouchSource = 8;
    static constexpr std::int32_t kRightButton = 1;

    CCollectMoneyMinigame();
    ~CCollectMoneyMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void InitMinigame() override;
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& group,
                                                 bool& outWhole) const override;

    void SetupJunk();
    void JunkClicked(const SEventCallInfo& info, vec2 position);
    void JunkDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void JunkDragEnd(const SEventCallInfo& info, SDragGestureEventInfo* drag);
    void JunkGrabStart(const SEventCallInfo& info, SGrabGestureEventInfo* grab);
    void JunkGrabEnd(const SEventCallInfo& info, SGrabGestureEventInfo* grab);

    // Where a piece dropped at its present place comes to rest, given the drag's start.
    static vec2 FindDropPosition(const Quad& pieceCorners, const vec2& start, const vec2& present,
                                 const std::vector<Quad>& areas);

    const std::vector<std::shared_ptr<CMinigameObject>>& GetPieces() const { return pieces_; }
    const std::vector<reference_ptr<CWidget>>& GetClosedAreas() const { return closedAreas_; }
    const vec2& GetDragStart() const { return dragStart_; }

    std::string grabSound;
    std::string dropSound;

private:
    void BringToFront(CMinigameObject& piece);
    void StartDrag(CMinigameObject& piece);
    void EndDrag(CMinigameObject& piece);

    reference_ptr<CHierarchyObject> junkParent_;
    std::vector<reference_ptr<CWidget>> closedAreas_;
    std::vector<std::shared_ptr<CMinigameObject>> pieces_;
    vec2 dragStart_{};
};

} // namespace Velto
