// The custom map: asked for its file, it loads it on the I/O manager's loader thread (also
// under ThreadSanitizer) and, once the manager is idle, the project tree's update moves the
// file's top-level objects under the asker's parent and fires "OnLoad" once.
#include "game/project/project.h"

#include "core/io_manager_interface.h"
#include "engine/default_services.h"
#include "game/project/project_nodes.h"
#include "game/project/project_zoom_fixture.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace Velto::Test {

// Hears "OnLoad" and notes what stood under the watched parent at that moment.
class CTestCustomMapListener : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        // SetUp connects the trigger by the name "Heard", so the string registered here must match
        // the one passed to ConnectTrigger.
        classInfo->AddFunction(MakeFunctionDef("Heard", &CTestCustomMapListener::Heard));
        return true;
    }
    // Reads the children at the moment of the call, so an "OnLoad" fired before the last move
    // would leave a shorter list. A call with the watched parent gone still adds an empty list,
    // which keeps the size of `heard` equal to the number of calls.
    void Heard(const SEventCallInfo&) {
        std::vector<std::string> names;
        if (const std::shared_ptr<CHierarchyObject> parent = watched.lock())
            for (const CHierarchyObject* child : parent->GetChildren())
                names.push_back(child->GetName());
        heard.push_back(names);
    }
    // Weak, so that watching does not keep a parent alive that a test destroys.
    std::weak_ptr<CHierarchyObject> watched;
    std::vector<std::vector<std::string>> heard;
};

VELTO_RTTI_CLASS(CTestCustomMapListener, CHierarchyObject, "CTestCustomMapListener", 0);

namespace {

// The engine's manager, which the test may report busy on top of its own work.
class HoldableIOManager final : public IIOManager {
public:
    explicit HoldableIOManager(std::shared_ptr<IIOManager> real) : real_(std::move(real)) {}
    bool LoadXmlInto(const std::shared_ptr<IHierarchy>& h, const std::shared_ptr<IXMLNode>& n,
                     const std::shared_ptr<CHierarchyObject>& p) override {
        return real_->LoadXmlInto(h, n, p);
    }
    bool LoadFileInto(const std::shared_ptr<IHierarchy>& h, const std::string& path,
                      const std::shared_ptr<CHierarchyObject>& p) override {
        // Counted before forwarding, so a load that the real manager refuses counts as well.
        ++fileLoads;
        return real_->LoadFileInto(h, path, p);
    }
    bool LoadXml(const std::shared_ptr<IHierarchy>& h, const std::shared_ptr<IXMLNode>& n, bool clear) override {
        return real_->LoadXml(h, n, clear);
    }
    bool LoadFile(const std::shared_ptr<IHierarchy>& h, const std::string& path, bool flag) override {
        return real_->LoadFile(h, path, flag);
    }
    bool ActivateHierarchy(const std::shared_ptr<IHierarchy>& h) override { return real_->ActivateHierarchy(h); }
    bool SaveHierarchy(const std::shared_ptr<IHierarchy>& h, const std::shared_ptr<IStreamWriter>& w) override {
        return real_->SaveHierarchy(h, w);
    }
    // The hold can only add to the real answer: with `held` false, work still running in the real
    // manager is reported as busy.
    bool IsBusy() override { return held || real_->IsBusy(); }
    // Takes no notice of `held`. A test can therefore wait for the real loader to end while the
    // hold is on, without blocking on a flag that only the test itself clears.
    void WaitUntilIdle() override { real_->WaitUntilIdle(); }
    void AddListener(const std::shared_ptr<IIOManagerListener>& l) override { real_->AddListener(l); }
    void RemoveListener(const std::shared_ptr<IIOManagerListener>& l) override { real_->RemoveListener(l); }
    void RemoveAllListeners() override { real_->RemoveAllListeners(); }
    std::shared_ptr<IAsyncTask> CreateAsyncTask() override { return real_->CreateAsyncTask(); }

    bool held = false;
    int fileLoads = 0;

private:
    std::shared_ptr<IIOManager> real_;
};

class CustomMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        SServiceCreators defaults;
        InstallDefaultServiceCreators(defaults);
        // Taken by value into the lambda below, because `defaults` ends with SetUp. The wrapper is
        // also kept in `io`, which gives the tests its hold flag and load counter.
        auto makeReal = defaults.ioManager.create;
        mini.Creators().ioManager.create = [this, makeReal](const SServiceContext& context) {
            io = std::make_shared<HoldableIOManager>(makeReal(context));
            return std::static_pointer_cast<IIOManager>(io);
        };
        mini.Creators().ioManager.shutdown = defaults.ioManager.shutdown;
        project = mini.Load();
        // `io` is set only when the core really asked the replaced creator for its manager, so
        // this also proves that the wrapper is in use.
        ASSERT_TRUE(project && io);
        // "Inner" becomes a child of "Second", which leaves three top-level objects to move:
        // First, Second and Third.
        mini.Folder().Put(std::string(MiniProject::kRoot) + "/board.kyvemap",
                          HierarchyText("board", {"First", "Second", ">Inner", "Third"}, 1));
        mini.RefreshFiles();
        map = DynamicCast<CProject_CustomMap>(
            mini.GetHierarchy()->NewObject("Board", "CProject_CustomMap", mini.GetHierarchy()->GetRoot()));
        ASSERT_TRUE(map);
        ASSERT_TRUE(map->FindProperty("Filename", "")->SetString("board.kyvemap"));
        // The target is a hierarchy apart from the project tree. Frame() updates the project tree
        // alone, so what arrives in `scene` was put there by the map node.
        scene = CreateHierarchy(false, false);
        host = scene->NewObject("Host", "CHierarchyObject", scene->GetRoot());
        other = scene->NewObject("Other host", "CHierarchyObject", scene->GetRoot());
        listener = DynamicCast<CTestCustomMapListener>(
            scene->NewObject("Listener", "CTestCustomMapListener", scene->GetRoot()));
        ASSERT_TRUE(host && other && listener);
        listener->watched = host;
        ASSERT_TRUE(map->ConnectTrigger("OnLoad", listener, "Heard", false));
    }
    // The loader has to end before the scene is cleared and the members go. Both pointers are
    // tested because SetUp may have stopped at a failed assertion before setting them.
    void TearDown() override {
        if (io)
            io->WaitUntilIdle();
        if (scene)
            scene->Clear();
    }
    // One frame of the project tree, which updates its nodes.
    void Frame() { mini.GetHierarchy()->Update(0.0f); }
    // Frames until the background load has ended and the next frame has seen it.
    void FinishLoad() {
        // The order matters: the node looks at the manager during its update, so a frame run
        // before the wait could still find it busy and do nothing.
        io->WaitUntilIdle();
        Frame();
    }
    static std::vector<std::string> ChildNames(const CHierarchyObject& parent) {
        std::vector<std::string> names;
        for (const CHierarchyObject* child : parent.GetChildren())
            names.push_back(child->GetName());
        return names;
    }

    // Declared first and so destroyed last, after the pointers below have let go of the project,
    // its nodes and the scene.
    MiniProject mini;
    std::shared_ptr<HoldableIOManager> io;
    std::shared_ptr<CProject> project;
    std::shared_ptr<CProject_CustomMap> map;
    std::shared_ptr<CHierarchy> scene;
    std::shared_ptr<CHierarchyObject> host;
    std::shared_ptr<CHierarchyObject> other;
    std::shared_ptr<CTestCustomMapListener> listener;
};

using Names = std::vector<std::string>;

TEST_F(CustomMapTest, ARequestWithoutParentAndHierarchyIsRefused) {
    EXPECT_FALSE(map->RequestLoad(nullptr, nullptr));
    EXPECT_EQ(map->GetLoadState(), CProject_CustomMap::kIdle);
    // A frame is run to show that the refused request left nothing behind that a later update
    // would pick up.
    Frame();
    EXPECT_EQ(io->fileLoads, 0);
}

TEST_F(CustomMapTest, TheFileLoadsInTheBackgroundAndItsObjectsMoveUnderTheParentInOrder) {
    // Set before the request, so that the frames below meet a busy manager although no real work
    // is running.
    io->held = true;
    ASSERT_TRUE(map->RequestLoad(host, nullptr));
    EXPECT_EQ(map->GetLoadState(), CProject_CustomMap::kLoadRequested);
    // The load waits while the manager is busy.
    Frame();
    // A second frame shows that the request stays pending and is neither dropped nor started after
    // one refusal.
    Frame();
    EXPECT_EQ(map->GetLoadState(), CProject_CustomMap::kLoadRequested);
    EXPECT_EQ(io->fileLoads, 0);
    io->held = false;
    Frame();
    EXPECT_EQ(map->GetLoadState(), CProject_CustomMap::kLoading);
    EXPECT_EQ(io->fileLoads, 1);
    // The merge waits too.
    io->WaitUntilIdle();
    // The real manager is idle by now, so the hold alone keeps the loaded objects from being
    // merged.
    io->held = true;
    Frame();
    EXPECT_EQ(map->GetLoadState(), CProject_CustomMap::kLoading);
    EXPECT_TRUE(host->GetChildren().empty());
    EXPECT_TRUE(listener->heard.empty());
    io->held = false;
    Frame();
    EXPECT_EQ(map->GetLoadState(), CProject_CustomMap::kIdle);

    // "Inner" is missing here because only top-level objects are moved by themselves; it comes
    // along below "Second".
    EXPECT_EQ(ChildNames(*host), (Names{"First", "Second", "Third"}));
    const auto inner = scene->FindObjectByPath("Host.Second.Inner");
    ASSERT_TRUE(inner);
    // The move changes the owning hierarchy of the whole branch, for the nested object as well as
    // for the top-level one.
    EXPECT_EQ(inner->GetOwningHierarchy(), scene.get());
    EXPECT_EQ(host->GetChildren().front()->GetOwningHierarchy(), scene.get());
    // Once, after the last move.
    EXPECT_EQ(listener->heard, (std::vector<Names>{{"First", "Second", "Third"}}));
    Frame();
    Frame();
    // Two more frames neither fire the trigger again nor start another load.
    EXPECT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(io->fileLoads, 1);
}

TEST_F(CustomMapTest, TheMergeStopsAtTheFirstMoveThatFails) {
    // A child of the same name already stands under the parent.
    ASSERT_TRUE(scene->NewObject("Second", "CHierarchyObject", host));
    ASSERT_TRUE(map->RequestLoad(host, scene));
    Frame();
    FinishLoad();
    EXPECT_EQ(map->GetLoadState(), CProject_CustomMap::kIdle);
    // The parent starts with its own "Second". "First" is moved behind it, the file's "Second"
    // then collides, and "Third" is not tried any more.
    EXPECT_EQ(ChildNames(*host), (Names{"Second", "First"}));
    // The "Second" found under the host is the one made above, not the file's, so it has no
    // "Inner".
    EXPECT_FALSE(scene->FindObjectByPath("Host.Second.Inner"));
    // The trigger fires even though the merge broke off.
    EXPECT_EQ(listener->heard.size(), 1u);
}

TEST_F(CustomMapTest, ATargetGoneWhileLoadingIsAbandonedSilently) {
    struct Case {
        const char* name;
        bool destroyParent;
    };
    for (const Case& c : {Case{"the parent destroyed", true}, Case{"no parent, only a hierarchy", false}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one map node and one listener, so calls heard in an earlier case must
        // not count in the next.
        listener->heard.clear();
        std::shared_ptr<CHierarchyObject> parent = scene->NewObject("Doomed", "CHierarchyObject", scene->GetRoot());
        // A hierarchy without a parent is enough for the request to be accepted, but at the end
        // there is no parent to move the objects to.
        ASSERT_TRUE(map->RequestLoad(c.destroyParent ? parent : nullptr, scene));
        Frame();
        ASSERT_EQ(map->GetLoadState(), CProject_CustomMap::kLoading);
        if (c.destroyParent) {
            scene->DeleteObject(parent);
            // Drops the test's own reference too, which would otherwise keep the deleted parent
            // alive.
            parent.reset();
        }
        FinishLoad();
        EXPECT_EQ(map->GetLoadState(), CProject_CustomMap::kIdle);
        EXPECT_TRUE(listener->heard.empty());
        EXPECT_FALSE(scene->FindObjectByPath("First"));
        EXPECT_FALSE(scene->FindObjectByPath("Doomed.First"));
        // Null in the first case. In the second the object still exists, but was not named in the
        // request and has to stay empty.
        if (parent) {
            EXPECT_TRUE(parent->GetChildren().empty());
        }
        EXPECT_TRUE(host->GetChildren().empty());
    }
}

TEST_F(CustomMapTest, ASecondRequestWhileLoadingRetargetsAndLoadsAgain) {
    ASSERT_TRUE(map->RequestLoad(host, nullptr));
    Frame();
    ASSERT_EQ(map->GetLoadState(), CProject_CustomMap::kLoading);
    ASSERT_TRUE(map->RequestLoad(other, nullptr));
    // The new request puts the state back from loading to requested, although the first load may
    // still be running.
    EXPECT_EQ(map->GetLoadState(), CProject_CustomMap::kLoadRequested);
    FinishLoad();
    // This frame found the first load ended and started the second one instead of merging, hence
    // two file loads and an empty first host.
    EXPECT_EQ(map->GetLoadState(), CProject_CustomMap::kLoading);
    EXPECT_EQ(io->fileLoads, 2);
    FinishLoad();
    EXPECT_EQ(map->GetLoadState(), CProject_CustomMap::kIdle);
    EXPECT_TRUE(host->GetChildren().empty());
    EXPECT_EQ(ChildNames(*other), (Names{"First", "Second", "Third"}));
    // Two loads, but one merge and therefore one call.
    ASSERT_EQ(listener->heard.size(), 1u);
}

// A node that goes while its file loads waits for the loader before it lets go of the
// hierarchy the loader writes into.
TEST_F(CustomMapTest, ANodeDestroyedWhileLoadingLeavesNothingBehind) {
    ASSERT_TRUE(map->RequestLoad(host, nullptr));
    Frame();
    ASSERT_EQ(map->GetLoadState(), CProject_CustomMap::kLoading);
    // The load may still be running here. Deleting the node and then dropping the test's reference
    // lets it go before the explicit wait below.
    mini.GetHierarchy()->DeleteObject(map);
    map.reset();
    io->WaitUntilIdle();
    // The project tree must also update normally once the node has gone.
    Frame();
    EXPECT_TRUE(host->GetChildren().empty());
    EXPECT_TRUE(listener->heard.empty());
}

} // namespace
} // namespace Velto::Test
