/*
 * Checks how the result of an analysis becomes a resources tree with one node per texture under
 * "missing", "used" or "unused". RunAnalysis fills an empty tree, UpdateResourcesHierarchy revises
 * an existing one in place, and BuildResourcesHierarchy also writes a file that
 * LoadResourcesHierarchy can read back. A node's place in the tree stands for the texture's state,
 * and settings made on the node flow back into the manager's descriptors. The fixture makes the
 * whole project first, so its tests can run an analysis straight away.
 */
#include <gtest/gtest.h>

#include "texture_info_kit.h"
#include "tools/resourceinfo/texture_resource_groups.h"

namespace Velto::Test {
namespace {

using Strings = std::vector<std::string>;

class TextureResourceGroupsTest : public TextureProjectFixture {
protected:
    void SetUp() override {
        // The base has to go first: MakeProject writes through the folder and creates trees with
        // the core that it sets up.
        TextureProjectFixture::SetUp();
        MakeProject();
    }

    // A resources tree with "textures" and its three groups.
    std::shared_ptr<CHierarchy> ResourcesTree() {
        // Fills resourcesRoot_ and textures_ on the way, so Group may be called only after this,
        // and it looks in the tree made last.
        auto tree = NewTree();
        resourcesRoot_ = tree->NewObject("resources", "CProject_ResourcesRoot", nullptr);
        textures_ = tree->NewObject("textures", "CProject_TextureResources", resourcesRoot_);
        for (const char* name : {"missing", "used", "unused"})
            tree->NewObject(name, "CProject_TextureResources", textures_);
        return tree;
    }
    std::shared_ptr<CHierarchyObject> Group(const char* name) const { return textures_->FindChild(name); }

    static Strings ChildNames(const std::shared_ptr<CHierarchyObject>& node) {
        Strings names;
        // A null node gives an empty list, so a group that was not created shows up as a failed
        // comparison and not as a crash.
        for (std::size_t index = 0; node && index < node->GetChildCount(); ++index)
            names.push_back(node->GetChild(index)->GetName());
        return names;
    }
    static std::int32_t Int(const CHierarchyObject& node, const char* field) {
        const auto property = node.FindProperty(field, "");
        // -99 marks a field that was not found; no test expects it, so a missing field fails the
        // comparison.
        return property ? property->GetIntValue() : -99;
    }

    std::shared_ptr<CHierarchyObject> resourcesRoot_;
    std::shared_ptr<CHierarchyObject> textures_;
};

TEST_F(TextureResourceGroupsTest, ABuildFilesOneNodePerTextureWithPlainSettings) {
    auto tree = NewTree();
    manager_->RunAnalysis(tree, project_);
    const auto roots = tree->CollectObjectsOfClass(CProject_ResourcesRoot::StaticClassInfo());
    ASSERT_EQ(roots->GetCount(), 1u);
    const auto textures = roots->GetItem(0)->FindChild("textures");
    ASSERT_TRUE(textures);
    // The groups come in this fixed order, and within a group the nodes follow the order of the
    // manager's table, which the next lines compare name by name.
    EXPECT_EQ(ChildNames(textures), (Strings{"missing", "used", "unused"}));
    EXPECT_EQ(ChildNames(textures->FindChild("used")), Names(manager_->GetUsedMap()));
    EXPECT_EQ(ChildNames(textures->FindChild("unused")), Names(manager_->GetUnusedMap()));
    EXPECT_EQ(ChildNames(textures->FindChild("missing")), (Strings{"x.png"}));
    const auto node = textures->FindChild("used")->FindChild("key.png");
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->IsKindOf(CProject_TextureResource::StaticClassInfo()));
    EXPECT_EQ(Int(*node, "Atlas category"), 0);
    EXPECT_FALSE(node->FindProperty("Exclude from atlas", "")->GetBoolValue());
    EXPECT_FALSE(node->FindProperty("Force common group", "")->GetBoolValue());
    EXPECT_EQ(TextureStateOfPlace(*node), TextureUsed);
}

TEST_F(TextureResourceGroupsTest, AnUpdateMovesKeepsRenamesAndDeletes) {
    auto tree = ResourcesTree();
    // hud.png, filed as unused in ui/buttons with settings of its own.
    auto ui = tree->NewObject("ui", "CProject_Group", Group("unused"));
    auto buttons = tree->NewObject("buttons", "CProject_Group", ui);
    auto hud = tree->NewObject("hud.png", "CProject_TextureResource", buttons);
    SetText(*hud, "Atlas category", "2");
    SetText(*hud, "Exclude from atlas", "1");
    SetText(*hud, "Atlas downscale factor", "5");
    // No file and no scene names gone.png, so the update has no state to give it and must delete
    // its node.
    auto orphan = tree->NewObject("gone.png", "CProject_TextureResource", Group("used"));
    // A folder that already holds the name which the node of the missing texture x.png will need.
    auto folder = tree->NewObject("x.png", "CProject_Group", Group("missing"));
    // Placed directly under "textures", outside the three groups. Such a place reads as missing,
    // although a scene uses own.png, so the node has to move.
    auto loose = tree->NewObject("own.png", "CProject_TextureResource", textures_);
    EXPECT_EQ(TextureStateOfPlace(*loose), TextureMissing);
    auto variant = tree->NewObject("Key.png", "CProject_TextureResource", Group("used"));
    SetText(*variant, "Force common group", "1");

    // The tree is changed in place and the same pointer comes back, which is why the nodes held
    // above can be examined afterwards.
    EXPECT_EQ(manager_->UpdateResourcesHierarchy(tree, project_), tree);

    // Moved with its folders, the same node with the same settings; the old folders stay.
    EXPECT_EQ(hud->GetParent(), Group("used")->FindChild("ui")->FindChild("buttons"));
    EXPECT_TRUE(hud->GetParent()->IsKindOf(CProject_Group::StaticClassInfo()));
    EXPECT_EQ(Int(*hud, "Atlas category"), 2);
    EXPECT_EQ(Group("unused")->FindChild("ui"), ui);
    EXPECT_EQ(ui->FindChild("buttons"), buttons);
    EXPECT_EQ(buttons->GetChildCount(), 0u);
    const auto descriptor = manager_->GetTextureDescriptor("hud.png");
    // The node's category 2 arrives in the descriptor as 3, so the two do not count from the same
    // start.
    EXPECT_EQ(descriptor->atlasCategory, 3);
    EXPECT_TRUE(descriptor->excludeFromAtlas);
    // The field holds an index, not a factor: index 5 stands for 0.25, as in the table of the
    // TextureAtlasDownscale test.
    EXPECT_FLOAT_EQ(descriptor->downscaleFactor, 0.25f);

    EXPECT_FALSE(Group("used")->FindChild("gone.png"));
    // The folder is kept but gives up its name with a suffix, so the texture's node can be called
    // exactly x.png.
    EXPECT_EQ(folder->GetName(), "x.png_1");
    const auto missing = Group("missing")->FindChild("x.png");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->IsKindOf(CProject_TextureResource::StaticClassInfo()));
    EXPECT_EQ(loose->GetParent(), Group("used"));
    // The case variant stands for key.png: it lends its settings and gets no twin.
    EXPECT_FALSE(Group("used")->FindChild("key.png"));
    EXPECT_TRUE(manager_->GetTextureDescriptor("key.png")->forceCommonGroup);
    // Every other texture got a node of its own.
    EXPECT_TRUE(Group("used")->FindChild("bg.jpg"));
    EXPECT_TRUE(Group("unused")->FindChild("spare.png"));
}

// Indices 0 to 3 double from 1 to 8, and 4 to 6 halve from 0.5 to 0.125. An index outside that
// range, such as 7 or -1, falls back to 1, which leaves the size unchanged.
TEST(TextureAtlasDownscale, IndexToFactor) {
    const std::pair<int, float> cases[] = {{0, 1.0f},    {1, 2.0f},   {2, 4.0f},  {3, 8.0f}, {4, 0.5f},
                                           {5, 0.25f},   {6, 0.125f}, {7, 1.0f},  {-1, 1.0f}};
    for (const auto& [index, factor] : cases)
        EXPECT_FLOAT_EQ(AtlasDownscaleFromIndex(index), factor) << index;
}

// The root is searched for by class below the top node, so it need not be the top node itself. Two
// roots, or no file, give null rather than a guess.
TEST_F(TextureResourceGroupsTest, AResourcesFileNeedsExactlyOneRoot) {
    const auto file = [](int roots) {
        std::string text = "<HIERARCHY>\n\t<OBJECT NAME=\"res\" CLASSNAME=\"CHierarchyRoot\" "
                           "GUID=\"7:9:1:0:0:0:0:0:0:0:1\">\n";
        for (int index = 0; index < roots; ++index)
            text += "\t\t<OBJECT NAME=\"r" + std::to_string(index) +
                    "\" CLASSNAME=\"CProject_ResourcesRoot\" GUID=\"7:9:1:0:0:0:0:0:0:1:" + std::to_string(index + 1) +
                    "\"/>\n";
        return text + "\t</OBJECT>\n</HIERARCHY>\n";
    };
    Put("one.kyveres", file(1));
    Put("two.kyveres", file(2));
    mini_->RefreshFiles();
    const auto one = manager_->LoadResourcesHierarchy("one.kyveres");
    ASSERT_TRUE(one);
    // The manager made this tree, not NewTree, so it is added by hand to be cleared in TearDown.
    trees_.push_back(std::dynamic_pointer_cast<CHierarchy>(one));
    EXPECT_FALSE(manager_->LoadResourcesHierarchy("two.kyveres"));
    EXPECT_FALSE(manager_->LoadResourcesHierarchy("none.kyveres"));
}

// Every node of the tree's one resources root, depth first: its path, class and settings.
Strings Dump(const std::shared_ptr<CHierarchy>& tree) {
    Strings lines;
    const auto roots = tree->CollectObjectsOfClass(CProject_ResourcesRoot::StaticClassInfo());
    // A single marker line that no proper dump equals, so a bad tree fails the comparison and says
    // why.
    if (!roots || roots->GetCount() != 1)
        return {"not one root"};
    // A lambda cannot call itself by name, so it receives itself as self. A field that a node
    // lacks is left out of its line, which keeps groups and textures apart in the dump.
    const auto visit = [&lines](const auto& self, const std::shared_ptr<CHierarchyObject>& node,
                                const std::string& path) -> void {
        std::string line = path + " " + node->GetClassName();
        for (const char* field : {"Atlas category", "Force common group", "Exclude from atlas"})
            if (const auto property = node->FindProperty(field, ""))
                line += std::string(" ") + field + "=" + std::to_string(property->GetIntValue());
        lines.push_back(line);
        for (std::size_t index = 0; index < node->GetChildCount(); ++index)
            self(self, node->GetChild(index), path + "/" + node->GetChild(index)->GetName());
    };
    visit(visit, roots->GetItem(0), roots->GetItem(0)->GetName());
    return lines;
}

TEST_F(TextureResourceGroupsTest, BuildingMakesTheTreeFromTheAnalysisAndSavesIt) {
    const auto built = manager_->BuildResourcesHierarchy("resources.kyveres", project_);
    ASSERT_TRUE(built);
    auto tree = std::dynamic_pointer_cast<CHierarchy>(built);
    trees_.push_back(tree);
    const auto roots = tree->CollectObjectsOfClass(CProject_ResourcesRoot::StaticClassInfo());
    ASSERT_EQ(roots->GetCount(), 1u);
    EXPECT_EQ(roots->GetItem(0)->GetName(), "resources");
    EXPECT_TRUE(roots->GetItem(0)->FindChild("textures")->FindChild("used")->FindChild("bg.jpg"));

    // The written file, read back into a tree of its own, holds the same nodes and settings.
    const Strings expected = Dump(tree);
    // Two failed dumps would compare equal as well, so there has to be something to compare first.
    // The root, "textures" and three groups make five lines; a sixth must be a texture.
    ASSERT_GT(expected.size(), 5u) << "the root, textures, its three groups and their textures";
    const auto reloadedDump = [&]() -> Strings {
        const std::string written = ReadFileBytes(RootFile("resources.kyveres"));
        // The file was written a moment ago, so the file system looks again before the manager
        // loads it.
        mini_->RefreshFiles();
        const auto reloaded = std::dynamic_pointer_cast<CHierarchy>(manager_->LoadResourcesHierarchy("resources.kyveres"));
        if (!reloaded)
            return {"unreadable: " + written.substr(0, 80)};
        trees_.push_back(reloaded);
        return Dump(reloaded);
    };
    EXPECT_EQ(reloadedDump(), expected);

    // A second build writes over the file an earlier one left.
    Put("resources.kyveres", "stale");
    mini_->RefreshFiles();
    const auto again = manager_->BuildResourcesHierarchy("resources.kyveres", project_);
    ASSERT_TRUE(again);
    trees_.push_back(std::dynamic_pointer_cast<CHierarchy>(again));
    EXPECT_EQ(reloadedDump(), expected);
}

} // namespace
} // namespace Velto::Test
