// The garden's cat, played by SDL clicks through the real input path: it sits at the top of
// the path when the garden is entered; a click on the stop by the bucket sends it there by the
// shortest way, past the middle of the path and its bend, whose enter events fire in that
// order, and it meows on arriving and sits. The frame then equals a reviewed golden in
// tests/data/demo (VELTO_WRITE_GOLDENS=1 writes it), and the cat's fur lies where the stop's
// position and the cat's pivot put it, and no longer at the top of the path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/diary/graph.h"
#include "game/diary/graph_character.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/test_support.h"

namespace Velto {
namespace {

std::vector<std::string>& EnterLog() {
    static std::vector<std::string> log;
    return log;
}

// Writes the stops' "OnEnter" into the log, one function a stop.
class CCatStopRecorder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        bool ok = classInfo->AddFunction(MakeFunctionDef("Middle", &CCatStopRecorder::Middle)) != nullptr;
        ok = classInfo->AddFunction(MakeFunctionDef("Foot", &CCatStopRecorder::Foot)) != nullptr && ok;
        ok = classInfo->AddFunction(MakeFunctionDef("Bend", &CCatStopRecorder::Bend)) != nullptr && ok;
        return classInfo->AddFunction(MakeFunctionDef("Bucket", &CCatStopRecorder::Bucket)) != nullptr && ok;
    }

private:
    void Middle() { EnterLog().push_back("middle"); }
    void Foot() { EnterLog().push_back("foot"); }
    void Bend() { EnterLog().push_back("bend"); }
    void Bucket() { EnterLog().push_back("bucket"); }
};
VELTO_RTTI_CLASS(CCatStopRecorder, CHierarchyObject, "CCatStopRecorder", 0);

// The stop by the bucket, and where the cat's 48 x 40 picture lies with its pivot (24, 38)
// on a stop.
constexpr int kBucketX = 800, kBucketY = 630;
constexpr int kTopX = 512, kTopY = 520;

// Pixels of the cat's fur (#4A4A4A) in the 48 x 40 box the pivot gives at (x, y).
int FurAt(const Velto::Test::SFrame& frame, int x, int y) {
    int fur = 0;
    for (int row = y - 38; row < y + 2; ++row) {
        for (int column = x - 24; column < x + 24; ++column) {
            const std::uint8_t* p =
                &frame.rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.width) + column) * 4];
            fur += std::abs(p[0] - 0x4A) <= 6 && std::abs(p[1] - 0x4A) <= 6 && std::abs(p[2] - 0x4A) <= 6 ? 1 : 0;
        }
    }
    return fur;
}

class DemoCatTest : public Velto::Test::DemoGame {
protected:
    void RegisterTestClasses() override { CCatStopRecorder::StaticClassInfo(); }
};

TEST_F(DemoCatTest, AClickSendsTheCatByTheShortestWayAndItMeowsByTheBucket) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto cat = Find<CGraphCharacter>("Scene.Cat");
    const auto top = Find<CGraphNode>("Scene.Path top");
    const auto bucket = Find<CGraphNode>("Scene.By the bucket");
    ASSERT_TRUE(cat && top && bucket);
    EXPECT_EQ(GetActiveGraphCharacter(), cat);
    EXPECT_TRUE(cat->IsAt(top)) << "placed when the garden was entered";
    const auto recorder = project_->GetCurrentScene()->NewObject("Stops", "CCatStopRecorder", nullptr);
    ASSERT_TRUE(recorder);
    for (const auto& [path, function] : {std::pair{"Scene.Path middle", "Middle"}, std::pair{"Scene.Path foot", "Foot"},
                                         std::pair{"Scene.Path bend", "Bend"}, std::pair{"Scene.By the bucket", "Bucket"}}) {
        const auto node = Find<CGraphNode>(path);
        ASSERT_TRUE(node) << path;
        ASSERT_TRUE(node->ConnectTrigger("OnEnter", recorder, function, false));
    }
    EnterLog().clear();

    Click(kBucketX, kBucketY);
    EXPECT_TRUE(cat->IsMoving());
    ASSERT_TRUE(FramesUntil([&] { return cat->IsAt(bucket); }, 160));
    EXPECT_EQ(EnterLog(), (std::vector<std::string>{"middle", "bend", "bucket"})) << "not by the foot of the path";
    EXPECT_TRUE(Playing("Meow.snd"));
    EXPECT_EQ(cat->GetTextureName(), "cat_idle.kyveimage");

    MoveTo(1000, 20);
    Frames(2);
    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/garden_cat_by_the_bucket_1024x768.png"),
                                   dir_.File("cat.rgba"), "the cat sitting by the bucket", 3);
    EXPECT_GT(FurAt(frame, kBucketX, kBucketY), 300) << "the cat by the bucket";
    // One of the sitting cat's two pictures, as ImageMagick reads them, with its pivot on the stop.
    float sitting = 0.0f;
    for (const char* picture : {"cat_idle_0.png", "cat_idle_1.png"}) {
        const Velto::Test::SPicture cat =
            Velto::Test::ReadPicture(dir_.File(std::string("Game/pictures/cat/") + picture), dir_.File("cat_picture.rgba"));
        ASSERT_EQ(cat.width, 48) << picture;
        sitting = std::max(sitting, Velto::Test::OpaqueShareShown(frame, cat, kBucketX - 24, kBucketY - 38));
    }
    EXPECT_GE(sitting, 0.9f);
    EXPECT_EQ(FurAt(frame, kTopX, kTopY), 0) << "and no longer at the top of the path";
}

}  // namespace
}  // namespace Velto
