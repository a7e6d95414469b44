#pragma once
// The match-many suites' kit: the minigame kit with a pointer the test moves, a board whose
// hooks for destroyed objects and highlights are logged, a scenario and an animated object
// whose playing the test decides, and a board of generated tiles with gem templates.
#include "minigames/framework/minigame_fixture.h"

#include "game/effects/particle_effect_2d.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/mm_explosive_item.h"
#include "minigames/matchmany/mm_gem.h"
#include "minigames/matchmany/mm_ghost.h"
#include "minigames/matchmany/mm_ho_pick_item.h"
#include "minigames/matchmany/mm_object.h"
#include "minigames/matchmany/mm_obstacle.h"
#include "minigames/matchmany/mm_power_explosion.h"
#include "minigames/matchmany/mm_shield.h"
#include "minigames/matchmany/mm_texture.h"
#include "minigames/matchmany/mm_tile.h"
#include "reflection/field_property.h"
#include "scene/group.h"
#include "scene/scenario.h"
#include "support/fake_input.h"
#include "widgets/widget.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// "CMMLoggedBoard": the board, its destroyed-object and highlight hooks also in the kit's log.
class CMMLoggedBoard final : public CMatchManyMinigame {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void OnObjectDestroyed(const std::shared_ptr<CMMObject>& object) override {
        KitLine("board destroyed " + NameOf(object));
        CMatchManyMinigame::OnObjectDestroyed(object);
    }
    void RefreshGemHighlights() override {
        KitLine("board highlights");
        CMatchManyMinigame::RefreshGemHighlights();
    }
};

// "CMMTestScenario": plays from Play until Stop, whatever time passes.
class CMMTestScenario final : public CScenario {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void Play() override { playing = true; }
    void Stop() override { playing = false; }
    bool IsPlaying() const override { return playing; }
    void Update(float) override {}

    bool playing = false;
};

// "CMMTestAnimatedObject": an object whose texture animation plays from Play until the test
// ends it.
class CMMTestAnimatedObject final : public CMMObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void Play() override { playing = true; }
    bool IsPlaying() const override { return playing; }

    bool playing = false;
};

class MatchManyKit : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info :
             {CMatchManyMinigame::StaticClassInfo(), CMMTile::StaticClassInfo(), CMMObject::StaticClassInfo(),
              CMMShield::StaticClassInfo(), CMMGem::StaticClassInfo(), CMMObstacle::StaticClassInfo(),
              CMMTexture::StaticClassInfo(), CMMHOPickItem::StaticClassInfo(), CMMPowerExplosion::StaticClassInfo(), CMMExplosiveItem::StaticClassInfo(), CMMLoggedBoard::StaticClassInfo(),
              CMMTestScenario::StaticClassInfo(), CMMTestAnimatedObject::StaticClassInfo(), CMMGhost::StaticClassInfo(),
              CPhysicsBodyPoint2D::StaticClassInfo(), CParticleEffect2D::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        core.input = input;
    }

    static void SetGuidProperty(const std::shared_ptr<CHierarchyObject>& object, const char* name,
                                const std::shared_ptr<CHierarchyObject>& target, const char* group = "") {
        ASSERT_TRUE(object->FindProperty(name, group)) << name;
        EXPECT_TRUE(object->FindProperty(name, group)->SetGuid(target ? target->GetGuid() : KYVE_GUID{})) << name;
    }

    // A board of columns x rows generated tiles under "Tiles", with a "Gem templates" group and
    // a "Garbage" group; nothing loaded yet.
    std::shared_ptr<CMMLoggedBoard> NewBoard(int columns, int rows, float tileSize = 25.0f) {
        // One board at a time: paths name "Board".
        if (board)
            hierarchy->DeleteObject(board);
        board = Make<CMMLoggedBoard>("Board");
        EXPECT_TRUE(board->FindProperty("Columns count", "Tiles generation")->SetInt(columns));
        EXPECT_TRUE(board->FindProperty("Rows count", "Tiles generation")->SetInt(rows));
        EXPECT_TRUE(board->FindProperty("Tile size", "Tiles generation")->SetFloat(tileSize));
        board->GenerateTiles();
        templates = Make<CGroup>("Gem templates", board);
        garbage = Make<CWidget>("Garbage", board);
        SetGuidProperty(board, "Gem templates", templates);
        SetGuidProperty(board, "Garbage", garbage);
        return board;
    }
    // A gem template showing the texture, of the destruction type.
    template <class T = CMMGem>
    std::shared_ptr<T> MakeTemplate(const std::string& name, const std::string& texture, int type = 0,
                                    const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto made = Make<T>(name, parent ? parent : std::static_pointer_cast<CHierarchyObject>(templates));
        made->SetTextureStageField(0, texture);
        made->SetDestructionType(type);
        made->SetVisible(false);
        return made;
    }
    std::shared_ptr<CMMTile> Tile(int row, int column) const {
        return DynamicCast<CMMTile>(hierarchy->FindObjectByPath("Board.Tiles.tile_" + std::to_string(row) + "_" +
                                                                std::to_string(column)));
    }
    // Every tile gets the template, then the tree is loaded as a scene is: the templates first.
    void FillAndLoad(const std::vector<std::shared_ptr<CMMObject>>& gems) {
        const std::shared_ptr<CHierarchyObject> tiles = board->FindChild("Tiles");
        std::size_t k = 0;
        for (CHierarchyObject* child : tiles->GetChildren())
            if (const auto tile = DynamicCast<CMMTile>(child->GetSelf()))
                tile->SetGemTemplate(gems[k++ % gems.size()]);
        LoadAll();
    }
    // Each character a tile's template, the rows from the top: a key of the map, or '.' for a
    // tile without one; then the tree is loaded and the board started.
    void Lay(const std::vector<std::string>& rows, const std::map<char, std::shared_ptr<CMMObject>>& key) {
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const auto found = key.find(rows[r][c]);
                // A tile the test deleted leaves its cell empty.
                if (const auto tile = Tile(static_cast<int>(r), static_cast<int>(c)))
                    tile->SetGemTemplate(found != key.end() ? found->second : nullptr);
            }
        LoadAll();
        Start();
    }
    void LoadAll() {
        for (CHierarchyObject* child : templates->GetChildren())
            child->OnLoaded();
        for (CHierarchyObject* child : board->FindChild("Tiles")->GetChildren())
            child->OnLoaded();
        board->OnLoaded();
    }
    // The board built at the start, unpaused.
    void Start() {
        board->InitBoard();
        EXPECT_TRUE(board->FindProperty("is_paused", "")->SetBool(false));
    }

    // What has left its tile and still lies in "Garbage"; the board's idle ghosts live there too.
    std::size_t LeftInGarbage() const {
        std::size_t count = 0;
        for (CHierarchyObject* child : garbage->GetChildren())
            count += DynamicCast<CMMGhost>(child->GetSelf()) ? 0 : 1;
        return count;
    }

    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    std::shared_ptr<CMMLoggedBoard> board;
    std::shared_ptr<CGroup> templates;
    std::shared_ptr<CWidget> garbage;
};

} // namespace Velto::Test
