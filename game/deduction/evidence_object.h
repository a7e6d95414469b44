#pragma once
// CEvidenceObject: a clue drawn in a scene. A left click or a tap collects it: its close-up
// opens (when it has one), its piece goes to the live board with the finding sound, "OnZoom"
// runs, and the object stops taking input and fades out, staying in the scene. Scripts may
// collect it directly or at the next entry of its scene ("Pick On Enter", saved). While it is
// active it is a pick-up hint target with "Text hint on collect" as the hint's comment.
#include "game/objects/game_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CEvidence;
class CWidget;
class CZoomContent;

class CEvidenceObject : public CGameObject {
public:
    static constexpr std::int32_t kPickUpCursorLayer = 9;
    static constexpr const char* kPickUpCursor = "Pick Up";
    static constexpr const char* kFindingSound = "Piece_of_Evidence_Finding";

    CEvidenceObject();
    ~CEvidenceObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void OnEnter() override;
    void OnCreated(bool createdWhileLoading) override;
    // The close-up grows out of a "Start Width" x "Start Height" rectangle turned by "Start
    // Rotation" at the hide target, when there is one.
    void AdjustZoomParameters(SZoomTransition& transition) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    bool IsCollectHintTarget() const override { return IsActive(); }
    const std::string& GetPickUpHintText() const override { return textHintOnCollect_; }

    std::shared_ptr<CEvidence> GetMosaicEvidence() const;
    std::shared_ptr<CZoomContent> GetZoom() const;
    std::shared_ptr<CWidget> GetHideTarget() const;
    // Collects the object; nothing stops a second call by a script.
    void PickUp();
    void SetPickOnEnter(bool pick) { pickOnEnter_ = pick; }
    bool IsPickOnEnter() const { return pickOnEnter_; }

private:
    reference_ptr<CZoomContent> zoom_;
    reference_ptr<CWidget> hideTarget_;
    reference_ptr<CEvidence> mosaicEvidence_;
    float startRotation_ = 0.0f;
    float startWidth_ = 0.0f;
    float startHeight_ = 0.0f;
    bool pickOnEnter_ = false;
    std::string textHintOnCollect_;
};

} // namespace Velto
