// The match-many tile: its gem and shield cloned once from their templates, the editor
// preview, the hand-over of its gem, clearing, pick items placed during play and at the board
// build; and the texture records that name an object's stages.
#include "matchmany_fixture.h"

#include "core/value_text.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"

namespace Velto::Test {
namespace {

// Adds two helpers to the kit: a board of a single tile, and a count of a tile's children by
// class. The tests set the tile's templates first and call LoadAll after, because the tile makes
// its clones as it loads.
class MatchManyTileTest : public MatchManyKit {
protected:
    // The tile comes back without templates and without a gem. A test that wants clones sets the
    // templates and then loads.
    std::shared_ptr<CMMTile> OneTileBoard() {
        NewBoard(1, 1);
        return Tile(0, 0);
    }
    // Looks at direct children only, so a gem nested deeper, for example inside a container, does
    // not count.
    static std::size_t CountOfClass(const std::shared_ptr<CHierarchyObject>& parent,
                                    const std::shared_ptr<CClassTypeInfo>& info) {
        std::size_t count = 0;
        for (CHierarchyObject* child : parent->GetChildren())
            count += child->IsKindOf(info) ? 1 : 0;
        return count;
    }
};

TEST_F(MatchManyTileTest, GemAndShieldAreClonedOnceAlsoAfterASecondLoadAndASaveAndReload) {
    const auto tile = OneTileBoard();
    // Width and height differ on purpose: a clone that mixed them up would fail, and so would a
    // pivot taken from the wrong side.
    tile->SetWidth(40.0f);
    tile->SetHeight(30.0f);
    const auto red = MakeTemplate("Red", "red.png", CMMObject::kImageAnimation);
    const auto shield = MakeTemplate<CMMShield>("Ice", "ice.png");
    tile->SetGemTemplate(red);
    tile->SetShieldTemplate(shield);
    LoadAll();
    const auto gem = tile->GetCurrentGem();
    ASSERT_TRUE(gem);
    ASSERT_TRUE(tile->GetCurrentShield());
    EXPECT_EQ(gem->GetParent(), tile);
    EXPECT_EQ(gem->GetTemplateObject(), red);
    EXPECT_EQ(gem->GetTextureName(), "red.png");
    EXPECT_EQ(gem->GetDestructionType(), CMMObject::kImageAnimation);
    EXPECT_EQ(gem->GetWidth(), 40.0f);
    EXPECT_EQ(gem->GetHeight(), 30.0f);
    // The pivot is the middle of the tile's size: 40 / 2 = 20 and 30 / 2 = 15.
    EXPECT_EQ(gem->GetPivot().x, 20.0f);
    EXPECT_EQ(gem->GetPivot().y, 15.0f);
    EXPECT_EQ(gem->GetPosition().x, 0.0f);
    EXPECT_TRUE(gem->IsVisible()) << "the template is hidden, its copy shows";
    EXPECT_EQ(tile->GetTextureName(), "") << "the tile itself shows nothing in play";
    EXPECT_EQ(tile->GetPivot().x, 20.0f);

    // Calls the load step directly a second time on a tile that already holds its clones. The
    // count of 2 is the gem and the shield; cloning again would give 4.
    tile->OnLoaded();
    EXPECT_EQ(tile->GetChildCount(), 2u) << "a second load clones nothing";
    CMemoryStreamWriter xml;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(xml));
    CMemoryStreamReader reader(xml.GetBytes());
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    // The saved scene goes into a hierarchy of its own, so the path look-up below can find only
    // the reloaded tile and not the one that was saved.
    const auto copy = MakeSecondHierarchy();
    // The node is tested before it is dereferenced, so a failed parse ends the test here.
    ASSERT_TRUE(node && copy->LoadFromXml(*node));
    const auto loaded = DynamicCast<CMMTile>(copy->FindObjectByPath("Board.Tiles.tile_0_0"));
    ASSERT_TRUE(loaded);
    // The saved scene already contains the clones as children of the tile, next to the template
    // references. A load that looked only at the references would clone once more and give 2;
    // counting by class shows which of the two was doubled.
    EXPECT_EQ(CountOfClass(loaded, CMMGem::StaticClassInfo()), 1u);
    EXPECT_EQ(CountOfClass(loaded, CMMShield::StaticClassInfo()), 1u);
    ASSERT_TRUE(loaded->GetCurrentGem());
    EXPECT_EQ(loaded->GetCurrentGem()->GetParent(), loaded);
    copy->Clear();
}

TEST_F(MatchManyTileTest, TheDestroyAndIdleScenariosOfTheCloneAreItsOwnCopies) {
    const auto tile = OneTileBoard();
    const auto red = MakeTemplate("Red", "red.png", CMMObject::kCustomScenario);
    // Both scenarios are children of the template, so cloning the template copies them too. The
    // properties set below name the originals by guid, and the clone has to end up with references
    // to its own copies instead.
    const auto destroy = Make<CMMTestScenario>("Pop", red);
    const auto idle = Make<CMMTestScenario>("Wobble", red);
    SetGuidProperty(red, "Destroy scenario", destroy);
    SetGuidProperty(red, "Idle scenario", idle);
    tile->SetGemTemplate(red);
    LoadAll();
    const auto gem = tile->GetCurrentGem();
    ASSERT_TRUE(gem);
    ASSERT_TRUE(gem->GetDestroyScenario());
    // The parent tells the copy from the original, whose parent is the template. The name alone
    // would not, since both are called Pop.
    EXPECT_EQ(gem->GetDestroyScenario()->GetParent(), gem);
    EXPECT_EQ(gem->GetDestroyScenario()->GetName(), "Pop");
    ASSERT_TRUE(gem->GetIdleScenario());
    EXPECT_EQ(gem->GetIdleScenario()->GetParent(), gem);
}

TEST_F(MatchManyTileTest, TheEditorPreviewShowsTheGemsFirstStage) {
    const std::shared_ptr<CHierarchy> editor = CreateHierarchy(true, false);
    editor->SetOwner(host);
    const auto tile = DynamicCast<CMMTile>(editor->NewObjectOfClass("Tile", CMMTile::StaticClassInfo(), nullptr));
    const auto staged = DynamicCast<CMMGem>(editor->NewObjectOfClass("Staged", CMMGem::StaticClassInfo(), nullptr));
    const auto bare = DynamicCast<CMMGem>(editor->NewObjectOfClass("Bare", CMMGem::StaticClassInfo(), nullptr));
    ASSERT_TRUE(tile && staged && bare);
    // Only this gem gets a stage 0 texture. The bare one is left without stages, to tell a gem
    // with nothing to show from no gem at all.
    staged->SetTextureStageField(0, "blue.png");
    struct Case {
        const char* what;
        std::shared_ptr<CHierarchyObject> gem;
        const char* texture;
    };
    // All three cases run on the same tile, so each one also shows that the preview of the case
    // before it is replaced. The case without a template comes last and leaves the tile without a
    // gem.
    for (const Case& c : {Case{"a template with a stage", staged, "blue.png"},
                          Case{"a template without stages", bare, ""},
                          Case{"no template", nullptr, "tile_template.png"}}) {
        SCOPED_TRACE(c.what);
        // Setting the property is enough to change the preview; no load or update runs between
        // this line and the check.
        SetGuidProperty(tile, "Gem", c.gem);
        EXPECT_EQ(tile->GetTextureName(), c.texture);
    }
    // The last case of the loop removed the template, so it is set again before the load is tried.
    SetGuidProperty(tile, "Gem", staged);
    tile->OnLoaded();
    EXPECT_EQ(tile->GetTextureName(), "blue.png") << "an inspected tile previews";
    EXPECT_EQ(tile->GetChildCount(), 0u) << "and clones nothing";
    editor->Clear();
}

TEST_F(MatchManyTileTest, OnlyAGemAtRestOrRunningItsEffectIsHandedOver) {
    NewBoard(1, 1);
    const auto red = MakeTemplate("Red", "red.png");
    const auto rock = MakeTemplate<CMMObstacle>("Rock", "rock.png");
    // The new parent stands far from the tile. If only the parent changed, the gem would jump by
    // the distance between the two, which the position checks below would catch.
    const auto away = Make<CWidget>("Away", board);
    away->SetPosition({300.0f, 200.0f});
    struct Case {
        std::shared_ptr<CMMObject> source;
        std::int32_t state;
        bool taken;
    };
    // Every state from 0 to 5 is tried with a gem: 0 and 3 let it go, the others hold it, among
    // them 1, the countdown, and 4, the fall into a tile. The obstacle is tried at rest, where a
    // gem would be taken, so its refusal comes from its kind and not from its state.
    const std::vector<Case> cases = {
        {red, 0, true}, {red, 1, false}, {red, 2, false}, {red, 3, true},
        {red, 4, false}, {red, 5, false}, {rock, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source->GetName() + " in state " + std::to_string(c.state));
        const auto tile = Tile(0, 0);
        // One tile serves all cases. In a refused case the object stays on the tile, so it is
        // cleared before the next one is placed.
        tile->ClearTile();
        tile->SetPosition({50.0f, 60.0f});
        if (c.source == rock)
            tile->PlaceObstacle(rock);
        else {
            // The clone is made as a child of the tile and then set as its gem. Both are needed:
            // the tile is the parent and also keeps a separate reference, and the checks below
            // look at each.
            const auto clone = DynamicCast<CMMObject>(hierarchy->CloneObject(red, tile));
            tile->SetCurrentGem(clone);
        }
        const auto held = tile->GetCurrentGem();
        ASSERT_TRUE(held);
        held->SetPosition({5.0f, 0.0f});
        // Writes the state straight into the field, so no countdown or fall has to be played to
        // reach it.
        held->FindProperty("state", "")->SetInt(c.state);
        // Read before the hand-over, while the gem still hangs under the tile with its offset of 5
        // pixels.
        const vec2 before = held->GetPositionAbsolute();
        const auto detached = tile->DetachGem(away);
        EXPECT_EQ(detached != nullptr, c.taken);
        if (c.taken) {
            EXPECT_EQ(detached->GetParent(), away);
            EXPECT_EQ(away->GetChild(0), detached) << "first among its new siblings";
            EXPECT_EQ(detached->GetPositionAbsolute().x, before.x) << "where it stood";
            EXPECT_EQ(detached->GetPositionAbsolute().y, before.y);
            EXPECT_FALSE(tile->GetCurrentGem());
            // Removes the gem from its new parent, so the next case again starts with no children
            // there.
            hierarchy->DeleteObject(detached);
        } else {
            // A refusal must leave both links as they were: the tile's reference and the parent.
            EXPECT_EQ(tile->GetCurrentGem(), held);
            EXPECT_EQ(held->GetParent(), tile);
        }
    }
    EXPECT_FALSE(Tile(0, 0)->DetachGem(nullptr));
}

TEST_F(MatchManyTileTest, ClearingDeletesEveryChildLastFirstAndKeepsTheGemTemplate) {
    const auto tile = OneTileBoard();
    const auto red = MakeTemplate("Red", "red.png");
    const auto shield = MakeTemplate<CMMShield>("Ice", "ice.png");
    tile->SetGemTemplate(red);
    tile->SetShieldTemplate(shield);
    LoadAll();
    // A child that is neither gem nor shield. It shows that clearing goes through the children and
    // not just through the tile's two references.
    Make<CWidget>("Extra", tile);
    ASSERT_EQ(tile->GetChildCount(), 3u);
    // Outside the update pass a deletion is immediate: a walk from the first child would skip
    // every second one.
    const auto shieldClone = tile->GetCurrentShield();
    tile->ClearTile();
    // With three children, a walk forward by index would delete the first, step over the second,
    // which has moved to its place, and delete the third, leaving one.
    EXPECT_EQ(tile->GetChildCount(), 0u);
    EXPECT_FALSE(tile->GetCurrentGem());
    EXPECT_FALSE(tile->GetCurrentShield());
    // The two templates are treated differently: the shield's is dropped here, while the gem's is
    // still there in the next check.
    EXPECT_FALSE(tile->GetShieldTemplate());
    EXPECT_EQ(tile->GetGemTemplate(), red);
    // The pointer taken above keeps the deleted shield alive, so its guid can still be read; the
    // hierarchy itself no longer finds it.
    EXPECT_FALSE(hierarchy->FindObjectByGuid(shieldClone->GetGuid()));
}

TEST_F(MatchManyTileTest, APickItemPlacedInPlayLeavesItsBarricadeEffectInTheGarbage) {
    // Two columns in one row: the left tile takes an item during play, the right one at the board
    // build. Tile takes the row first, so the right one is Tile(0, 1).
    NewBoard(2, 1);
    const auto item = MakeTemplate<CMMHOPickItem>("Item", "item.png");
    // The effect is a child of the template, so each clone of the item arrives with a copy of it.
    const auto effect = Make<CParticleEffect2D>("Sparks", item);
    SetGuidProperty(item, "Barricade particle effect", effect);
    const auto shield = MakeTemplate<CMMShield>("Ice", "ice.png");

    // During play.
    const auto inPlay = Tile(0, 0);
    inPlay->SetShieldTemplate(shield);
    // The second argument tells the two situations apart: false during play, true at the board
    // build.
    inPlay->PlacePickItem(item, false);
    const auto placed = DynamicCast<CMMHOPickItem>(inPlay->GetCurrentGem());
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->GetBarricadeTimer(), 0.0f) << "its first barricades wait for its first update";
    EXPECT_FALSE(inPlay->GetShieldTemplate()) << "a reload makes no shield over the item";
    const auto moved = placed->GetBarricadeEffect();
    ASSERT_TRUE(moved);
    EXPECT_NE(moved, effect) << "the copy that came with the clone";
    EXPECT_EQ(moved->GetParent(), garbage);
    // The moved copy has its own guid added to its name, so copies from several items stay apart
    // by name under their common parent.
    EXPECT_EQ(moved->GetName(), "Sparks" + FormatGuid(moved->GetGuid()));
    EXPECT_FALSE(placed->FindChild("Sparks"));
    EXPECT_EQ(effect->GetParent(), item) << "the template keeps its own";

    // At the board build nothing moves and the barricades are built at once.
    const auto atBuild = Tile(0, 1);
    atBuild->SetShieldTemplate(shield);
    atBuild->PlacePickItem(item, true);
    const auto built = DynamicCast<CMMHOPickItem>(atBuild->GetCurrentGem());
    ASSERT_TRUE(built);
    EXPECT_GE(built->GetBarricadeTimer(), 5.0f) << "built at once, the timer drawn";
    EXPECT_TRUE(built->FindChild("Sparks"));
    // The one child is the effect moved during play; the placement at the build added none.
    EXPECT_EQ(garbage->GetChildCount(), 1u);
    EXPECT_FALSE(atBuild->GetShieldTemplate());

    // A tile that holds something takes nothing and keeps its shield template.
    atBuild->SetShieldTemplate(shield);
    atBuild->PlacePickItem(item, false);
    EXPECT_EQ(atBuild->GetCurrentGem(), built);
    EXPECT_EQ(atBuild->GetShieldTemplate(), shield);
    // A template that is no pick item leaves the reference empty.
    const auto plain = Tile(0, 0);
    // The tile still holds the item placed during play and would refuse anything. It is emptied so
    // that the kind of the template is what decides.
    plain->ClearTile();
    plain->PlacePickItem(MakeTemplate("Red", "red.png"), false);
    EXPECT_FALSE(plain->GetCurrentGem());
}

TEST_F(MatchManyTileTest, AShieldDestroyedOrLeavingIsForgottenWithItsTemplate) {
    const auto tile = OneTileBoard();
    tile->SetGemTemplate(MakeTemplate("Red", "red.png"));
    tile->SetShieldTemplate(MakeTemplate<CMMShield>("Ice", "ice.png"));
    LoadAll();
    // Both pointers are kept here because the tile gives up its own references in the course of
    // the test, while the checks go on using the objects.
    const auto shield = tile->GetCurrentShield();
    const auto gem = tile->GetCurrentGem();
    // The template goes at once, but the shield itself only starts a countdown of 0.5 s, and the
    // tile keeps its reference until the shield reports that it is leaving.
    tile->DestroyShield(0.5f);
    EXPECT_EQ(shield->GetState(), CMMObject::kCountdown);
    EXPECT_FLOAT_EQ(shield->GetTimer(), 0.5f);
    EXPECT_FALSE(tile->GetShieldTemplate());
    EXPECT_EQ(tile->GetCurrentShield(), shield) << "it stays until it leaves";
    // Reports the leaving by hand, with no frames run. The tile compares the object with what it
    // holds: the shield's report clears the shield and leaves the gem, and the gem's report below
    // clears the gem.
    tile->OnObjectDestroyed(shield);
    EXPECT_FALSE(tile->GetCurrentShield());
    EXPECT_EQ(tile->GetCurrentGem(), gem);
    tile->OnObjectDestroyed(gem);
    EXPECT_FALSE(tile->GetCurrentGem());
    EXPECT_EQ(log, (GameKitLog{"board destroyed " + shield->GetName(), "board destroyed " + gem->GetName()}))
        << "the board hears of each first";
    EXPECT_EQ(tile->GetChildCount(), 2u) << "the children stay: they leave by themselves";
}

TEST_F(MatchManyTileTest, TextureRecordsFindTheirObjectAndNameItsStages) {
    NewBoard(1, 1);
    const auto gem = MakeTemplate("Gem", "");
    // A plain group between the object and the record: the second record has to look one level
    // further up than the first to find its owner.
    const auto container = Make<CGroup>("Stages", gem);
    const auto first = Make<CMMTexture>("First", gem);
    const auto second = Make<CMMTexture>("Second", container);
    const auto loose = Make<CMMTexture>("Loose");
    // Its parent is the group that holds the templates, which is no match-many object itself, so
    // the record finds no owner there.
    const auto underTemplates = Make<CMMTexture>("Under the group", templates);
    EXPECT_EQ(first->GetOwnerObject(), gem) << "directly under its object";
    EXPECT_EQ(second->GetOwnerObject(), gem) << "inside a container under its object";
    EXPECT_FALSE(loose->GetOwnerObject()) << "a record without a grandparent";
    EXPECT_FALSE(underTemplates->GetOwnerObject());

    // Each record joins once, in the order of attaching.
    EXPECT_EQ(gem->GetStageRecordCount(), 2u);
    // Adding a record that is already listed, or a null one, changes nothing: the count stays at
    // 2.
    gem->AddTextureStage(first);
    gem->AddTextureStage(nullptr);
    EXPECT_EQ(gem->GetStageRecordCount(), 2u);
    ASSERT_TRUE(first->FindProperty("Texture", "")->SetString("one.png"));
    EXPECT_EQ(gem->GetTextureName(), "one.png");
    ASSERT_TRUE(second->FindProperty("Texture", "")->SetString("two.png"));
    // The second record was the one changed, yet the gem shows the texture of the first.
    EXPECT_EQ(gem->GetTextureName(), "one.png") << "any change shows stage 0";
    EXPECT_EQ(gem->GetTextureStageCount(), 2);
    EXPECT_EQ(gem->GetTextureStageName(1), "two.png");
    // An index past the last stage gives an empty name. With two stages the valid ones are 0 and
    // 1.
    EXPECT_EQ(gem->GetTextureStageName(2), "");
}

// Found by fuzzing the puzzle scenes (tests/data/fuzz/puzzle_scene): a damaged board whose gem
// template holds tiles cloned itself as each copied tile loaded, and the load never ended. Tiles
// loaded inside a clone take no copy of their own.
TEST_F(MatchManyTileTest, ATemplateHoldingTilesIsClonedOnceAndTheLoadEnds) {
    LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/match_many_template_holds_tiles.kyvemap");
    std::size_t tiles = 0;
    // Walks the whole tree with a stack of its own instead of recursion. The raw pointers stay
    // valid because nothing is added or deleted during the walk.
    std::vector<CHierarchyObject*> open{hierarchy->GetRoot().get()};
    while (!open.empty()) {
        CHierarchyObject* object = open.back();
        open.pop_back();
        tiles += DynamicCast<CMMTile>(object->GetSelf()) ? 1 : 0;
        for (CHierarchyObject* child : object->GetChildren())
            open.push_back(child);
    }
    // Rules out a load that made no tiles at all, which would satisfy the upper limit below just
    // as well.
    EXPECT_GT(tiles, 0u);
    EXPECT_LT(tiles, 1000u) << "the board's own tiles and one copy's";
}

// Found by fuzzing the puzzle scenes: with the tiles inside a gem's template, each tile of that
// gem copied the template holding it, and each copy held the copies before it, until the
// memory ran out. Such a tile takes no copy; the others take theirs.
TEST_F(MatchManyTileTest, ATemplateHoldingItsOwnTilesIsNotCopiedIntoThem) {
    ASSERT_TRUE(LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/match_many_template_holds_own_tiles.kyvemap"));
    std::size_t tiles = 0;
    std::size_t copied = 0;
    // The loop ends when the walk has no current object left. The continue below still goes
    // through Next, so objects that are no tiles are stepped over.
    for (CHierarchyTreeWalk walk(hierarchy->GetRoot()); auto object = walk.Current(); walk.Next()) {
        if (!DynamicCast<CMMTile>(object))
            continue;
        ++tiles;
        // A tile with at least one child counts as one that took its copy.
        copied += object->GetChildCount() > 0 ? 1 : 0;
    }
    // The exact number matters: copying the template into one of its own tiles would copy the
    // tiles inside it as well and raise the count above 48.
    EXPECT_EQ(tiles, 48u);
    // Ten tiles hold red gems.
    EXPECT_EQ(copied, 48u - 10u);
}

} // namespace
} // namespace Velto::Test
