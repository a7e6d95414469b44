#pragma once
// The snow-dome: faces (CSnowdomeElement) of three types, top, right and left, each showing
// a piece drawn for its type; pieces are texture sets (CSnowdomeTextureSet) of one picture per
// type and the type they belong on. The player selects a face, which marks its neighbours,
// and clicks a marked neighbour to swap the two faces' pieces. Path points in the scene give
// the neighbours: a face belongs to its nearest point, whose neighbour points name the faces
// nearest to them. The minigame (CSnowdomeMinigame) shuffles by random neighbour swaps before
// the first play and finishes when every face shows a piece of its own type.
#include "minigames/framework/base_minigame.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CPathpoint;
class CSnowdomeMinigame;

// 0 top, 1 right, 2 left.
enum ESnowdomeFaceType : std::int32_t { kSnowdomeTop = 0, kSnowdomeRight = 1, kSnowdomeLeft = 2 };

class CSnowdomeTextureSet : public CHierarchyObject {
public:
    CSnowdomeTextureSet();
    ~CSnowdomeTextureSet() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Right for 1, left for 2, top for every other type.
    const std::string& TextureFor(std::int32_t type) const;
    std::int32_t GetSolutionFor() const { return solutionFor_; }
    void Set(const std::string& top, const std::string& right, const std::string& left, std::int32_t solutionFor) {
        top_ = top;
        right_ = right;
        left_ = left;
        solutionFor_ = solutionFor;
    }

private:
    std::string top_;
    std::string left_;
    std::string right_;
    std::int32_t solutionFor_ = kSnowdomeTop;
};

class CSnowdomeElement : public CPanel {
public:
    static constexpr color kNormal{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr color kHovered{0.7f, 0.7f, 0.7f, 1.0f};
    static constexpr color kSelected{1.0f, 0.5f, 0.5f, 1.0f};
    static constexpr color kNeighbour{0.5f, 1.0f, 0.5f, 1.0f};

    CSnowdomeElement();
    ~CSnowdomeElement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    // Selects, swaps with the selected face or ends the selection.
    void MouseClick(std::int32_t button, const vec2& position) override;

    std::shared_ptr<CSnowdomeMinigame> GetMinigame();
    bool IsMarked() const { return selected_ || neighbourMarked_; }
    bool IsSelected() const { return selected_; }
    bool IsNeighbourMarked() const { return neighbourMarked_; }
    bool IsHovered() const { return hovered_; }
    // The piece the face shows belongs on its type; false for a picture of no set.
    bool IsInPlace();
    void ResetHighlight();
    void MarkSelected();
    void MarkNeighbour();
    void ApplySolutionTexture();

    std::int32_t GetPartType() const { return partType_; }
    void SetPartType(std::int32_t type) { partType_ = type; }

private:
    bool IsInteractive();

    std::int32_t partType_ = kSnowdomeTop;
    bool hovered_ = false;
    bool selected_ = false;
    bool neighbourMarked_ = false;
    std::weak_ptr<CSnowdomeMinigame> minigame_;
};

class CSnowdomeMinigame : public CBaseMinigame {
public:
    static constexpr int kShuffleSwaps = 250;

    CSnowdomeMinigame();
    ~CSnowdomeMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Collects the pieces of the whole hierarchy; a new game is shuffled.
    void InitMinigame() override;
    // Every face shows the first piece meant for its type; then the finish, without a sound.
    void Solve() override;

    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    void CollectObjects();
    std::shared_ptr<CPathpoint> FindNearestPathpoint(const CSnowdomeElement& face) const;
    std::shared_ptr<CSnowdomeElement> FindNearestElement(const CPathpoint& point) const;
    // Duplicates kept; may hold the face itself.
    std::vector<std::shared_ptr<CSnowdomeElement>> CollectNeighbours(const CSnowdomeElement& face) const;
    std::shared_ptr<CSnowdomeTextureSet> FindTextureSet(const std::string& name, std::int32_t type) const;
    // Empty when no set is meant for the type.
    std::string GetSolutionTexture(std::int32_t type) const;
    // Each face takes the other's piece drawn for its own type; nothing when either piece is
    // of no set.
    void SwapTextureSets(CSnowdomeElement& a, CSnowdomeElement& b, bool test);
    void TestSolution();
    // Nothing without faces.
    void Shuffle();
    void Select(const std::shared_ptr<CSnowdomeElement>& face);
    void Deselect();
    void SwapWithSelected(const std::shared_ptr<CSnowdomeElement>& face);

    std::shared_ptr<CSnowdomeElement> GetSelected() const { return selected_.lock(); }
    std::size_t GetFaceCount() const { return faces_.size(); }
    void SetSwitchSound(const std::string& name) { switchSound_ = name; }

private:
    void ResetAround(const std::shared_ptr<CSnowdomeElement>& face);

    std::string switchSound_;
    std::vector<std::weak_ptr<CSnowdomeElement>> faces_;
    std::vector<std::weak_ptr<CSnowdomeTextureSet>> sets_;
    std::vector<std::weak_ptr<CPathpoint>> points_;
    std::weak_ptr<CSnowdomeElement> selected_;
};

} // namespace Velto
