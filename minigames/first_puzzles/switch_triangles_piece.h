#pragma once
// CSwitchTrianglesPiece: one equilateral triangle of a switch-triangles board, standing on
// its base with the apex towards smaller y. Its pivot stays at the centroid, so its position
// is the triangle's centre and a rotation turns it in place. It keeps the pieces it shares an
// edge with; the owning minigame updates those lists on every switch.
#include "minigames/framework/minigame_object.h"

#include <memory>
#include <vector>

namespace Velto {

class CSwitchTrianglesMinigame;

class CSwitchTrianglesPiece : public CMinigameObject {
public:
    static constexpr float kAdjacencyTolerance = 5.0f;

    CSwitchTrianglesPiece();
    ~CSwitchTrianglesPiece() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // The point is absolute.
    bool IsPointInside(const vec2& point) const;
    // The neighbour whose centre is nearest to the point, within 4/3 of the triangle's
    // height; empty when none is that near.
    std::shared_ptr<CSwitchTrianglesPiece> NearestNeighbour(const vec2& point) const;
    bool IsAdjacent(const CSwitchTrianglesPiece& other) const;
    void ComputeNeighbours(const std::vector<std::shared_ptr<CSwitchTrianglesPiece>>& pieces);
    // This piece and the other trade places: each takes the other's neighbours.
    void SwapNeighbours(const std::shared_ptr<CSwitchTrianglesPiece>& other);
    // Only the first entry that is the old piece.
    void ReplaceNeighbour(const CSwitchTrianglesPiece& old, const std::shared_ptr<CSwitchTrianglesPiece>& replacement);
    void RecomputePivot();
    void ComputeCorners();

    // The neighbours still alive, in list order; gone ones leave the list.
    std::vector<std::shared_ptr<CSwitchTrianglesPiece>> GetNeighbours();
    void SetOwningMinigame(const std::shared_ptr<CSwitchTrianglesMinigame>& minigame) { owner_ = minigame; }
    std::shared_ptr<CSwitchTrianglesMinigame> GetOwningMinigame() const { return owner_.lock(); }
    const vec2& GetCornerA() const { return cornerA_; }
    const vec2& GetCornerB() const { return cornerB_; }
    const vec2& GetApex() const { return apex_; }

private:
    std::shared_ptr<CSwitchTrianglesPiece> SelfPiece() const;

    vec2 cornerA_{};
    vec2 cornerB_{};
    vec2 apex_{};
    std::weak_ptr<CSwitchTrianglesMinigame> owner_;
    std::vector<std::weak_ptr<CSwitchTrianglesPiece>> neighbours_;
};

} // namespace Velto
