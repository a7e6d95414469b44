/*
 * Builds a throwaway game project so that tests can run a texture information manager over real
 * files. SetUp starts the engine core and makes the manager; MakeProject then writes pictures,
 * movies and scenes under the served root and builds a project tree that names the scene files. A
 * scene is built as a live tree, saved as XML and emptied again, so the analysis can reach it only
 * through its file, while the project tree stays alive. NewTree remembers the trees it makes, and
 * TearDown empties them while the core that created them still exists.
 */
#pragma once
// A fixture project for the texture information manager: real image files made by
// ImageMagick, empty movie files, an animated image, a compiled particle effect written by the
// demo's own Python writer, scene files written as XML, and a project tree of two locations
// with zooms, a HUD and a cut scene, over a real engine core whose file system serves the
// folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/effects/effect_manager.h"
#include "game/inventory/item.h"
#include "game/project/project_nodes.h"
#include "game/project/project_resources.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/memory_stream_writer.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/scene_zoom_options.h"
#include "support/mini_project.h"
#include "support/test_support.h"
#include "tools/resourceinfo/texture_information_manager.h"
#include "widgets/scroll_image.h"

namespace Velto::Test {

// Messages go to their own list and leave no entry in events, so a test can compare the order of
// started, progress and finished without messages in between.
class RecordingTextureListener final : public ITextureInformationListener {
public:
    std::vector<std::string> events;
    std::vector<float> progress;
    std::vector<std::string> messages;

    void OnProgress(float percentage) override {
        progress.push_back(percentage);
        events.push_back("progress");
    }
    void OnFinished() override { events.push_back("finished"); }
    void OnStarted() override { events.push_back("started"); }
    void OnMessage(const std::string& text) override { messages.push_back(text); }
};

class TextureProjectFixture : public ::testing::Test {
protected:
    // The particle creator is registered before StartServices so that it is in place when the
    // services come up. The manager is made last, once they run.
    void SetUp() override {
        mini_ = std::make_unique<MiniProject>();
        mini_->Creators().particles.create = [](const SServiceContext&) { return CreateEffectManager(); };
        mini_->StartServices();
        manager_ = std::make_shared<CTextureInformationManager>();
    }

    // Undoes SetUp from the back: the manager, then the trees, then the core. Clear is called on
    // each tree because emptying trees_ alone would not free one that project_ still holds. Scene
    // trees that were already emptied after saving are cleared a second time here.
    void TearDown() override {
        manager_.reset();
        for (const auto& tree : trees_)
            tree->Clear();
        trees_.clear();
        mini_.reset();
    }

    // A file under the served root "Game/".
    void Put(const std::string& relative, const std::string& bytes = std::string()) const {
        mini_->Folder().Put(std::string(MiniProject::kRoot) + "/" + relative, bytes);
    }
    // The full path on disk, for outside tools, where Put takes a path relative to the folder. No
    // slash is added after Program(), so that string has to end in one.
    std::string RootFile(const std::string& relative) const {
        return mini_->Folder().Program() + MiniProject::kRoot + "/" + relative;
    }
    // A small picture of ImageMagick's in the format the name's extension gives.
    void PutPicture(const std::string& relative, const char* colour = "red") const {
        // ImageMagick creates no folders, so an empty file is put first and the tool writes over
        // it.
        Put(relative, "");
        // A failed ASSERT leaves only this helper. The caller goes on, with the test already
        // marked as failed.
        ASSERT_EQ(RunTool("convert -size 4x4 xc:" + std::string(colour) + " '" + RootFile(relative) + "'"), 0)
            << relative;
    }
    void PutEffect(const std::string& relative, const std::vector<std::string>& textures) const {
        Put(relative, "");
        std::string list;
        // One emitter per name, in order and with repeats kept. For {"glow.dds", "flame.png"} the
        // list reads fx.emitter(texture='glow.dds'),fx.emitter(texture='flame.png'), and Python
        // accepts the trailing comma inside the brackets.
        for (const std::string& texture : textures)
            list += "fx.emitter(texture='" + texture + "'),";
        // The script stands in double quotes on the command line, so it may use only single quotes
        // itself. The output path reaches it as sys.argv[1].
        const std::string script = "import sys; sys.path.insert(0, '" + std::string(VELTO_DEMO_DIR) +
                                   "'); import make_effects as fx; open(sys.argv[1], 'wb').write(fx.effect([" + list +
                                   "]))";
        ASSERT_EQ(RunTool("/usr/bin/python3 -c \"" + script + "\" '" + RootFile(relative) + "'"), 0);
    }

    // The tree is recorded at once, so TearDown clears it even when a failed ASSERT makes the
    // caller return early.
    std::shared_ptr<CHierarchy> NewTree() {
        auto tree = std::dynamic_pointer_cast<CHierarchy>(mini_->Core().CreateHierarchy(true, false));
        trees_.push_back(tree);
        return tree;
    }
    // Writes the tree as the scene file "scenes/<name>".
    void SaveScene(CHierarchy& tree, const std::string& name) {
        CMemoryStreamWriter writer;
        ASSERT_TRUE(tree.SaveToXmlStream(writer));
        const auto& bytes = writer.GetBytes();
        Put("scenes/" + name, std::string(bytes.begin(), bytes.end()));
    }
    // Finds the field by its name and group, with an empty group by default, and checks that the
    // property exists before using it. A misspelt field therefore fails with its name instead of
    // crashing.
    static void SetText(CHierarchyObject& object, const std::string& field, const std::string& value,
                        const std::string& group = std::string()) {
        const auto property = object.FindProperty(field, group);
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(value)) << field;
    }
    // A scene file whose root holds a scroll image listing the values.
    void ListScene(const std::string& name, const std::vector<std::string>& values) {
        auto tree = NewTree();
        auto root = tree->NewObject(name, "CHierarchyRoot", nullptr);
        auto scroll = DynamicCast<CScrollImage>(tree->NewObject("Scroll", "CScrollImage", root));
        ASSERT_TRUE(scroll);
        scroll->SetImages(values);
        SaveScene(*tree, name);
        // Only the file is needed from here on. Emptying the tree leaves no live copy of the
        // scene's objects beside it.
        tree->Clear();
    }
    std::shared_ptr<CHierarchyObject> Node(const std::shared_ptr<CHierarchy>& tree, const std::string& className,
                                           const std::string& name, const std::shared_ptr<CHierarchyObject>& parent,
                                           const std::string& file) {
        // ASSERT works only in functions that return nothing, so a failed creation is reported
        // with EXPECT and the null check below keeps it from being used. An empty file name leaves
        // the Filename field as it was created.
        auto node = tree->NewObject(name, className, parent);
        EXPECT_TRUE(node) << className;
        if (node && !file.empty())
            SetText(*node, "Filename", file);
        return node;
    }

    // The whole fixture project; the project tree is project_.
    void MakeProject() {
        // The case of the names varies on purpose of the lookup: the file is Key.png, the scene
        // asks for Key.PNG and Items/Key.png, and the tests look for a single node called key.png.
        PutPicture("Textures/UI/Key.png");
        PutPicture("Textures/bg.jpg", "blue");
        for (const char* name : {"hit.png", "poe.png", "own.png", "hud.png", "key_icon.png", "flame.png",
                                 "spare.png", "Anims/walk_0.png", "Anims/walk_1.png"})
            PutPicture(std::string("Textures/") + name);
        PutPicture("atlas/atlas_0.png");
        Put("Movies/door.ogv");
        Put("Movies/door.veltomovie", "<movie source=\"door.ogv\"/>");
        Put("Movies/intro.webm");
        // The frames are named without a folder and do not lie beside this file: it is in Anims,
        // the pictures are in Textures/Anims.
        Put("Anims/walk.kyveimage", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                    "<AnimatedImage fps=\"8\" width=\"4\" height=\"4\">\n"
                                    "  <frame source=\"walk_0.png\"/>\n  <frame source=\"walk_1.png\"/>\n"
                                    "</AnimatedImage>\n");
        // One effect covers two special cases: flame.png is named twice, and glow.dds has no file
        // here. The tests still expect x.png as the only missing texture.
        PutEffect("Effects/flame.veltoeffect", {"glow.dds", "flame.png", "flame.png"});

        {
            auto tree = NewTree();
            auto scene = tree->NewObject("Loc1Scene", "CWideScene2D", nullptr);
            ASSERT_TRUE(scene);
            SetText(*scene, "Background Texture", "Key.PNG");
            // The policy is set as the number of the enum value written as text, and the field is
            // looked up in the group "Atlas".
            SetText(*scene, "Texture Downscale Policy", std::to_string(kDownscaleHalf), "Atlas");
            auto scroll = DynamicCast<CScrollImage>(tree->NewObject("Scroll", "CScrollImage", scene));
            ASSERT_TRUE(scroll);
            scroll->SetImages({"walk.kyveimage", "flame.veltoeffect", "Items/Key.png"});
            SetText(*scroll, "Hitmap file", "hit.png");
            SaveScene(*tree, "loc1.kyvemap");
            tree->Clear();
        }
        ListScene("zoom1.kyvemap", {"door.ogv", "intro.webm", "bg.jpg"});
        ListScene("poe.kyvemap", {"poe.png"});
        ListScene("own.kyvemap", {"own.png"});
        ListScene("hud.kyvemap", {"hud.png"});
        ListScene("cut.kyvemap", {"intro.webm"});
        {
            auto tree = NewTree();
            auto root = tree->NewObject("loc2", "CHierarchyRoot", nullptr);
            auto scroll = DynamicCast<CScrollImage>(tree->NewObject("Scroll", "CScrollImage", root));
            ASSERT_TRUE(scroll);
            // x.png is never written to disk, which makes it the missing texture the tests look
            // for.
            scroll->SetImages({"bg.jpg", "x.png"});
            auto item = tree->NewObject("Key", "CItem", root);
            ASSERT_TRUE(item);
            SetText(*item, "Icon Image", "key_icon.png");
            SaveScene(*tree, "loc2.kyvemap");
            tree->Clear();
        }
        // The files above were written after the services started, so the file system has to look
        // again before anything is searched for by name.
        mini_->RefreshFiles();

        project_ = NewTree();
        auto root = project_->NewObject("Game", "CProject_Group", nullptr);
        loc1_ = Node(project_, "CProject_Location", "Loc1", root, "loc1.kyvemap");
        zoom1_ = Node(project_, "CProject_Zoom", "Zoom1", loc1_, "zoom1.kyvemap");
        poe_ = Node(project_, "CProject_Zoom", "Zoom_POE", loc1_, "poe.kyvemap");
        own_ = Node(project_, "CProject_Zoom", "OwnZoom", loc1_, "own.kyvemap");
        SetText(*own_, "Use Own Res Group", "1");
        loc2_ = Node(project_, "CProject_Location", "Loc2", root, "loc2.kyvemap");
        hud_ = Node(project_, "CProject_HUD", "HUD", root, "hud.kyvemap");
        cut_ = Node(project_, "CProject_CutScene", "Intro", root, "cut.kyvemap");
        // Silent uses the same scene file as Loc2, so the two locations name the same textures and
        // only the flag below tells them apart.
        auto silent = Node(project_, "CProject_Location", "Silent", root, "loc2.kyvemap");
        SetText(*silent, "No Res Group", "1");
    }

    // The names of a table of the manager, in its order.
    static std::vector<std::string> Names(const CTextureInformationManager::TextureMap& map) {
        std::vector<std::string> names;
        for (const auto& [name, descriptor] : map)
            names.push_back(name);
        return names;
    }

    std::unique_ptr<MiniProject> mini_;
    std::shared_ptr<CTextureInformationManager> manager_;
    // Trees that the manager loads or builds do not pass through NewTree. A test has to add them
    // here itself if TearDown is to clear them.
    std::vector<std::shared_ptr<CHierarchy>> trees_;
    std::shared_ptr<CHierarchy> project_;
    // Null until MakeProject has run.
    std::shared_ptr<CHierarchyObject> loc1_, zoom1_, poe_, own_, loc2_, hud_, cut_;
};

} // namespace Velto::Test
