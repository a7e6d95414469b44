#pragma once
// The tilt labyrinth's ring pieces, children of the labyrinth: a wall stands across the
// corridor of its ring, a gap opens the circle between its ring and the next one out. Each
// sits where its "Ring" and "Angle" (degrees) put it, its pivot on the rings' centre, and is
// placed again whenever one of them, its width or its height changes.
#include "widgets/panel.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CTreeReliefMGLabyrinth;

class CTreeReliefMGWall : public CPanel {
public:
    CTreeReliefMGWall();
    ~CTreeReliefMGWall() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Render() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // The angle of the piece's middle about the rings' centre, not reduced.
    float GetCenterAngle();
    void SetLabyrinth(const std::shared_ptr<CTreeReliefMGLabyrinth>& labyrinth) { labyrinth_ = labyrinth; }
    std::shared_ptr<CTreeReliefMGLabyrinth> GetLabyrinth() const { return labyrinth_.lock(); }
    std::uint32_t GetRing() const { return ring_; }
    float GetAngle() const { return angle_; }

private:
    std::uint32_t ring_ = 0;
    float angle_ = 0.0f;
    std::weak_ptr<CTreeReliefMGLabyrinth> labyrinth_;
};

class CTreeReliefMGGap : public CPanel {
public:
    CTreeReliefMGGap();
    ~CTreeReliefMGGap() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Render() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    float GetCenterAngle();
    void SetLabyrinth(const std::shared_ptr<CTreeReliefMGLabyrinth>& labyrinth) { labyrinth_ = labyrinth; }
    std::shared_ptr<CTreeReliefMGLabyrinth> GetLabyrinth() const { return labyrinth_.lock(); }
    std::uint32_t GetRing() const { return ring_; }
    float GetAngle() const { return angle_; }

private:
    std::uint32_t ring_ = 0;
    float angle_ = 0.0f;
    std::weak_ptr<CTreeReliefMGLabyrinth> labyrinth_;
};

namespace TreeRelief {

// The pieces' shared steps: the middle's angle, and the placement at the radius with the
// piece's own "Angle".
float CenterAngleOf(CPanel& piece, const CTreeReliefMGLabyrinth& labyrinth);
void PlaceAt(CPanel& piece, float radius, float angleDegrees);
// At radius straight below the centre, not turned, the pivot on the centre.
void SetUpNew(CPanel& piece, float radius);
// A change of "Width", "Height", "Angle" or "Ring".
bool IsPlacingField(const std::shared_ptr<CClassField>& field);

} // namespace TreeRelief

} // namespace Velto
