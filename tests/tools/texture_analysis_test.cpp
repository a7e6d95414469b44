/*
 * Checks how the texture manager sorts a project's textures into used, unused and missing, and
 * what it records about each one. Analyze() compares the names found in scenes and other resources
 * with the files on disk, fills the three maps and the messages, and returns true only if nothing
 * is missing. The tests build a small project, change its files, and analyse it again where
 * needed. Others cover the progress sent to listeners, the rule for bare texture names, the shared
 * manager instance and the reset of a descriptor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "scene/wide_scene_2d.h"
#include "texture_info_kit.h"

namespace Velto::Test {
namespace {

using Strings = std::vector<std::string>;

class TextureAnalysisTest : public TextureProjectFixture {};

TEST_F(TextureAnalysisTest, SortsTheFixtureIntoUsedUnusedAndMissing) {
    MakeProject();
    EXPECT_FALSE(manager_->Analyze(project_));
    // The description door.veltomovie stands for the movie it describes, so door.ogv itself ends
    // up among the unused files. Changing one of these lists usually means changing the groups
    // below as well.
    EXPECT_EQ(Names(manager_->GetUsedMap()),
              (Strings{"bg.jpg", "door.veltomovie", "flame.png", "hit.png", "hud.png", "intro.webm", "key.png",
                       "key_icon.png", "own.png", "poe.png", "walk_0.png", "walk_1.png"}));
    EXPECT_EQ(Names(manager_->GetUnusedMap()), (Strings{"atlas_0.png", "door.ogv", "spare.png"}));
    EXPECT_EQ(Names(manager_->GetMissingMap()), (Strings{"x.png"}));
    // Exactly one message, for the one missing texture.
    EXPECT_EQ(manager_->GetMessages(), (Strings{"Missing texture: \"x.png\"!"}));

    const std::string loc1 = loc1_->GetFullPath();
    const std::string loc2 = loc2_->GetFullPath();
    struct Case {
        const char* name;
        Strings groups;
    };
    // Scenes group their textures under their full path, a cutscene with "cutscene." in front, and
    // other users under a short name such as "hud" or "items". A texture used in two places has
    // both groups, in a fixed order.
    const Case cases[] = {
        {"key.png", {loc1}},
        {"hit.png", {loc1}},
        {"walk_0.png", {loc1}},
        {"flame.png", {"flame"}},
        // The plain zoom files its textures under its location.
        {"door.veltomovie", {loc1}},
        {"bg.jpg", {loc1, loc2}},
        {"intro.webm", {loc1, "cutscene." + cut_->GetFullPath()}},
        {"poe.png", {poe_->GetFullPath()}},
        {"own.png", {own_->GetFullPath()}},
        {"hud.png", {"hud"}},
        {"key_icon.png", {"items"}},
        {"x.png", {loc2}},
    };
    for (const Case& each : cases) {
        const TextureDescriptorPtr descriptor = manager_->GetTextureDescriptor(each.name);
        // Stops here if the name is unknown, since the next line reads through the pointer.
        ASSERT_TRUE(descriptor) << each.name;
        EXPECT_EQ(descriptor->groups, each.groups) << each.name;
    }

    // Lookup ignores case: the project and the map hold the name as "bg.jpg".
    const auto bg = manager_->GetTextureDescriptor("BG.JPG");
    ASSERT_TRUE(bg);
    ASSERT_EQ(bg->users.size(), 2u);
    // A user is a dotted path; the part after the last dot is the object that holds the texture.
    EXPECT_EQ(bg->users[0].substr(bg->users[0].rfind('.') + 1), "Scroll");
    EXPECT_TRUE(bg->existsInFileSystem);
    // For this picture fileValue is the file's size in bytes.
    EXPECT_EQ(bg->fileValue, static_cast<std::int32_t>(ReadFileBytes(RootFile("Textures/bg.jpg")).size()));
    EXPECT_EQ(bg->rootPath, MiniProject::kRoot);

    const auto key = manager_->GetTextureDescriptor("key.png");
    ASSERT_TRUE(key);
    // The file listing made it first, from the lower-cased path.
    EXPECT_EQ(key->name, "key.png");
    EXPECT_EQ(key->users, (Strings{"loc1.Loc1Scene"}));
    // "Background Texture" of a wide scene carries the image-filter bit.
    EXPECT_TRUE(key->fieldFlag);
    EXPECT_FALSE(key->usedAsHitmap);
    // The scene's own downscale policy halves its textures.
    EXPECT_FLOAT_EQ(key->sceneDownscaleFactor, 0.5f);
    const auto hit = manager_->GetTextureDescriptor("hit.png");
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->usedAsHitmap);
    EXPECT_FALSE(hit->fieldFlag);
    EXPECT_FLOAT_EQ(hit->sceneDownscaleFactor, 0.5f);
    // Outside any scene the factor stays 1.
    EXPECT_FLOAT_EQ(manager_->GetTextureDescriptor("hud.png")->sceneDownscaleFactor, 1.0f);
    // A folder in a value makes it no texture; the dds of the effect is skipped.
    EXPECT_FALSE(manager_->GetTextureDescriptor("glow.dds"));
    // The value with a folder in front must not become an entry of its own beside key.png.
    EXPECT_EQ(manager_->GetAllTextures().count("items/key.png"), 0u);

    EXPECT_EQ(manager_->GetTextureState("KEY.PNG"), TextureUsed);
    EXPECT_EQ(manager_->GetTextureState("spare.png"), TextureUnused);
    EXPECT_EQ(manager_->GetTextureState("x.png"), TextureMissing);
    // A name the manager has never seen also answers TextureMissing, like x.png, so the state
    // alone cannot tell the two apart. The descriptor can: it is null for the unknown name.
    EXPECT_EQ(manager_->GetTextureState("nowhere.png"), TextureMissing);
    EXPECT_FALSE(manager_->GetTextureDescriptor("nowhere.png"));

    std::vector<TextureDescriptorPtr> used;
    manager_->GetUsedTextures(used);
    // The same twelve names as in the used map above, again in name order.
    ASSERT_EQ(used.size(), 12u);
    EXPECT_EQ(used.front()->name, "bg.jpg");
}

// Every table entry of the manager with what the reports write of it, in name order.
std::vector<std::string> Snapshot(const CTextureInformationManager& manager) {
    std::vector<std::string> lines;
    for (const auto& [name, descriptor] : manager.GetAllTextures()) {
        // Three digits, one for each map: "100" is used, "010" unused and "001" missing. An entry
        // in two maps or in none shows up at once.
        std::string line = name + " state " + std::to_string(manager.GetUsedMap().count(name)) +
                           std::to_string(manager.GetUnusedMap().count(name)) +
                           std::to_string(manager.GetMissingMap().count(name)) + " groups";
        for (const std::string& group : descriptor->groups)
            line += " " + group;
        line += " users";
        for (const std::string& user : descriptor->users)
            line += " " + user;
        // The flags print as 0 or 1 and the factor with six decimals, so key.png ends in "flags 10
        // 0.500000".
        line += " flags " + std::to_string(descriptor->fieldFlag) + std::to_string(descriptor->usedAsHitmap) + " " +
                std::to_string(descriptor->sceneDownscaleFactor);
        lines.push_back(line);
    }
    return lines;
}

TEST_F(TextureAnalysisTest, NamesKeptFromLoadedScenesGiveTheSameAnalysisOnce) {
    MakeProject();
    manager_->Analyze(project_);
    // The reference result, taken while the scene files still exist.
    const std::vector<std::string> loaded = Snapshot(*manager_);
    const std::vector<std::string> messages = manager_->GetMessages();
    // Guards the later comparison: two nearly empty snapshots would be equal and prove nothing.
    ASSERT_GT(loaded.size(), 10u);

    // Each scene's names read from a tree loaded beforehand; the files then go, so that only
    // the kept names can give the analysis its scenes.
    for (const char* scene : {"loc1.kyvemap", "zoom1.kyvemap", "poe.kyvemap", "own.kyvemap", "loc2.kyvemap",
                              "hud.kyvemap", "cut.kyvemap"}) {
        auto tree = NewTree();
        // Set before loading, so that it applies while the file is read.
        tree->SetResourceScan(true);
        ASSERT_TRUE(tree->LoadHierarchyFile(scene, true)) << scene;
        manager_->KeepSceneNames(scene, *tree);
        // The tree is emptied right after its names are kept, so the analysis cannot lean on the
        // loaded objects.
        tree->Clear();
    }
    for (const char* scene : {"loc1", "zoom1", "poe", "own", "loc2", "hud", "cut"})
        ASSERT_EQ(std::remove(RootFile(std::string("scenes/") + scene + ".kyvemap").c_str()), 0) << scene;
    // The project's file listing has to be renewed after the scenes are deleted, or it would still
    // name them.
    mini_->RefreshFiles();
    manager_->Analyze(project_);
    EXPECT_EQ(Snapshot(*manager_), loaded);
    EXPECT_EQ(manager_->GetMessages(), messages);

    // The names serve one analysis: the next one finds the scenes gone.
    manager_->Analyze(project_);
    // The picture is still on disk, but no scene is left to use it.
    EXPECT_EQ(manager_->GetTextureState("key.png"), TextureUnused);
    // x.png was asked for only by loc2, so with that scene gone nothing is missing.
    EXPECT_TRUE(manager_->GetMissingMap().empty());
}

TEST_F(TextureAnalysisTest, AMovieWithoutDescriptionStaysItself) {
    MakeProject();
    // With the description gone, door.ogv changes from unused to used, the reverse of the first
    // test.
    std::remove(RootFile("Movies/door.veltomovie").c_str());
    manager_->Analyze(project_);
    EXPECT_EQ(manager_->GetTextureState("door.ogv"), TextureUsed);
    EXPECT_FALSE(manager_->GetTextureDescriptor("door.veltomovie"));
}

TEST_F(TextureAnalysisTest, WithNothingMissingTheAnalysisAnswersTrue) {
    MakeProject();
    // x.png is the fixture's one missing texture, so putting it there is enough to turn the answer
    // to true.
    PutPicture("Textures/x.png");
    EXPECT_TRUE(manager_->Analyze(project_));
    EXPECT_TRUE(manager_->GetMessages().empty());
}

TEST(TextureBareName, AgreesWithPythonFullMatch) {
    // The names probe each forbidden character, upper-case extensions, empty stems, double
    // extensions and control characters. The explicit length 7 keeps the zero byte in the last
    // one; without it the string would end after "a". A name with a line feed cannot be added,
    // because the list file separates names by line feeds.
    const Strings names = {"a.png", "Key.PNG", "key.png", "a b.jpg", "a&b.png", "x.jpeg", "x.dds", "x.bmp",
                           "x.ogv", "x.webm", "x.veltomovie", "x.gif", "folder/a.png", "folder\\a.png",
                           "c:a.png", "a*.png", "a?.png", "a\"b.png", "<x>.png", "a|b.png", ".png", "a.png.txt",
                           "a.pngx", "a..png", "\xc3\x84pfel.png", "a.PNG", "a.Png", "  .png", "a.png ",
                           "a.b.png", "x.jpg.jpeg", "x.png.dds", "-.bmp", "a\tb.webm", "xpng", "x.veltomovie.",
                           "a.png/b.png", "a:b.jpeg", "x\x7f.ogv", std::string("a\0b.png", 7)};
    TempDir dir;
    const std::string list = dir.File("names.txt");
    {
        // Binary mode writes the bytes as they are, so both sides judge the same names.
        std::ofstream out(list, std::ios::binary);
        for (const std::string& name : names)
            out << name << '\n';
    }
    const std::string results = dir.File("results.txt");
    // The whole name must match: at least one allowed character, a dot, and a known extension in
    // lower case. So ".png" and "Key.PNG" give 0, while "x.png.dds" gives 1. The slice [:-1] drops
    // the empty piece after the last line feed.
    const std::string script =
        "import re, sys\n"
        "p = re.compile(r'[^\\\\/:*?\"<>|]+\\.(png|jpg|jpeg|dds|bmp|ogv|webm|veltomovie)')\n"
        "names = open(sys.argv[1], 'rb').read().decode('utf-8').split('\\n')[:-1]\n"
        "open(sys.argv[2], 'w').write(''.join('1' if p.fullmatch(n) else '0' for n in names))\n";
    const std::string scriptFile = dir.File("match.py");
    WriteFileBytes(scriptFile, script);
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + scriptFile + "' '" + list + "' '" + results + "'"), 0);
    const std::string expected = ReadFileBytes(results);
    // One digit per name; a shorter result would make the loop read past its end.
    ASSERT_EQ(expected.size(), names.size());
    for (std::size_t index = 0; index < names.size(); ++index)
        EXPECT_EQ(CTextureInformationManager::IsBareTextureName(names[index]), expected[index] == '1')
            << "'" << names[index] << "'";
}

TEST_F(TextureAnalysisTest, ProgressRunsFromZeroToAHundred) {
    MakeProject();
    auto resources = NewTree();
    RecordingTextureListener listener;
    manager_->AddListener(&listener);
    // Added twice, yet the counts below expect one "started" and one "finished": a second
    // registration has no effect.
    manager_->AddListener(&listener);
    manager_->RunAnalysis(resources, project_);
    ASSERT_FALSE(listener.progress.empty());
    EXPECT_EQ(listener.events.front(), "started");
    EXPECT_EQ(std::count(listener.events.begin(), listener.events.end(), "started"), 1);
    EXPECT_EQ(std::count(listener.events.begin(), listener.events.end(), "finished"), 1);
    EXPECT_FLOAT_EQ(listener.progress.front(), 0.0f);
    EXPECT_NEAR(listener.progress.back(), 100.0f, 1e-3f);
    for (std::size_t index = 1; index < listener.progress.size(); ++index) {
        const float step = listener.progress[index] - listener.progress[index - 1];
        // Between 1 and 99 a report comes only after at least one full percent. Steps at either
        // end may be smaller, so that 0 and 100 are still sent.
        if (listener.progress[index] > 1.0f && listener.progress[index] < 99.0f)
            EXPECT_GE(step, 1.0f) << index;
    }
    // The analysis alone ends near 90.5: what is left is the synchronisation's share.
    const auto synchronising =
        std::find(listener.messages.begin(), listener.messages.end(), "Synchronizing texture resource hierarchies...");
    EXPECT_NE(synchronising, listener.messages.end());
    EXPECT_NE(std::find(listener.messages.begin(), listener.messages.end(), "Gathering data from filesystem..."),
              listener.messages.end());
    const bool counted = std::any_of(listener.messages.begin(), listener.messages.end(), [](const std::string& text) {
        // rfind with position 0 looks only at the start of the text, so this is a prefix test. The
        // part between the brackets is left open.
        return text.rfind("Gathering data from hierarchies... [", 0) == 0 && text.back() == ']';
    });
    EXPECT_TRUE(counted);

    RecordingTextureListener alone;
    // One removal is enough although the listener was added twice.
    manager_->RemoveListener(&listener);
    const std::size_t heard = listener.events.size();
    auto fresh = std::make_shared<CTextureInformationManager>();
    fresh->AddListener(&alone);
    fresh->Analyze(project_);
    // Listeners belong to one manager: the analysis of the new one adds no event here.
    EXPECT_EQ(listener.events.size(), heard);
    ASSERT_FALSE(alone.progress.empty());
    // 100 * 0.95 / 1.05 is about 90.476, the share that Analyze() reaches on its own.
    // RunAnalysis() covers the rest when it synchronises.
    EXPECT_NEAR(alone.progress.back(), 100.0f * 0.95f / 1.05f, 1e-3f);
    // Reset clears the table and the messages together.
    manager_->Reset();
    EXPECT_TRUE(manager_->GetAllTextures().empty());
    EXPECT_TRUE(manager_->GetMessages().empty());
}

TEST(TextureInformationInstance, OneManagerWhileItLives) {
    auto first = CTextureInformationManager::CreateInstance();
    // While one holder keeps the manager alive, further calls return that same object.
    EXPECT_EQ(CTextureInformationManager::CreateInstance(), first);
    // A new manager may be placed at the same address once the old one is gone, so a comparison
    // with it would prove nothing either way.
    const CTextureInformationManager* address = first.get();
    first.reset();
    auto second = CTextureInformationManager::CreateInstance();
    EXPECT_TRUE(second);
    (void)address;
}

TEST(TextureDescriptorRecord, ClearRestoresTheInitialValues) {
    TextureDescriptor descriptor("Key.png");
    EXPECT_EQ(descriptor.displayName, "Key.png");
    // Category and scales start at 1, not 0, and a descriptor made from a name keeps its upper and
    // lower case for display.
    EXPECT_EQ(descriptor.atlasCategory, 1);
    EXPECT_FLOAT_EQ(descriptor.scales[1], 1.0f);
    descriptor.groups.push_back("g");
    descriptor.usedAsHitmap = true;
    descriptor.downscaleFactor = 0.25f;
    // Clear goes back to a descriptor without a name, not to the state the constructor left:
    // "Key.png" is gone too. The factor returns to 1, its neutral value, and not to 0.
    descriptor.Clear();
    EXPECT_TRUE(descriptor.name.empty());
    EXPECT_TRUE(descriptor.groups.empty());
    EXPECT_FALSE(descriptor.usedAsHitmap);
    EXPECT_FLOAT_EQ(descriptor.downscaleFactor, 1.0f);
}

} // namespace
} // namespace Velto::Test
