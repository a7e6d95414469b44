// A book drawn by the real renderer while it turns: the engine core on the Direct3D 9 back end
// over OpenGL (headless on Mesa), the demo's help pages over its wide background, the leaving
// page squeezed towards the spine. The frame read back equals a reviewed golden in
// tests/data/widgets; VELTO_WRITE_GOLDENS=1 writes it. Apart from the golden, each page's picture
// is found where the flip puts it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "scene/wide_scene_2d.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/scene_owner_double.h"
#include "support/test_support.h"
#include "support/wide_scene_golden.h"
#include "widgets/book.h"
#include "widgets/book_page.h"

namespace Velto::Test {
namespace book_golden {
namespace {

constexpr int kTolerance = 2;

class BookGoldenTest : public WideSceneGoldenTest {
protected:
    void ReleaseObjects() override {
        book_.reset();
        pages_.clear();
    }

    bool Start() { return WideSceneGoldenTest::Start("book"); }

    std::shared_ptr<CBook> book_;
    std::vector<std::shared_ptr<CBookPage>> pages_;
};

TEST_F(BookGoldenTest, TheLeavingPageNarrowsTowardsTheSpine) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    book_ = std::dynamic_pointer_cast<CBook>(hierarchy_->NewObject("Book", "CBook", scene_));
    ASSERT_TRUE(book_);
    book_->SetPosition({512.0f, 184.0f});
    const char* pictures[] = {"help_front.png",  "help_page_1.png", "help_page_2.png",
                              "help_page_3.png", "help_page_4.png", "help_back.png"};
    pages_.assign(6, nullptr);
    for (const int index : {4, 2, 0, 1, 3, 5}) {
        auto page = std::dynamic_pointer_cast<CBookPage>(
            hierarchy_->NewObject("Page " + std::to_string(index), "CBookPage", book_));
        ASSERT_TRUE(page);
        page->SetWidth(300.0f);
        page->SetHeight(400.0f);
        // Left pages hang from the spine; a changed pivot moves the page to keep its picture in
        // place, so the position is set after it.
        if (index % 2 != 0)
            page->SetPivot({300.0f, 0.0f});
        page->SetPosition({0.0f, 0.0f});
        page->SetTexture(pictures[index]);
        pages_[static_cast<std::size_t>(index)] = page;
    }
    std::vector<reference_ptr<CBookPage>> references(pages_.begin(), pages_.end());
    const auto field = book_->GetClassTypeInfo()->FindField("Pages");
    ASSERT_TRUE(field && field->SetValue(book_.get(), &references, 0));
    ASSERT_TRUE(book_->FindProperty("Current page number", "")->SetInt(1));
    book_->OnLoaded();
    // A quarter of the way from spread 1 | 2 to 3 | 4: page 2 at half its width.
    book_->FlipForward();
    for (const auto& page : pages_)
        page->Update(0.25f);
    ASSERT_FLOAT_EQ(pages_[2]->GetScale().x, 0.5f);
    const SFrame frame = RenderWindow();
    ExpectGoldenFrame(frame, DataFile("widgets/book_turning_256x192.png"), dir_.File("frame.rgba"), "book_turning",
                      kTolerance);

    // Apart from the golden: the spine at 512, pages of 300 x 400 from 184, drawn at a quarter.
    // Page 1 hangs left of the spine whole; page 2, half as wide, leaves from the spine over
    // page 4, whose right half shows beyond it.
    const std::string folder = dir_.File("Game/pictures/");
    const struct {
        const char* picture;
        SPicturePlacement at;
        int fewest;
    } pages[] = {
        {"help_page_1.png", {53, 46, 128, 146}, 5000},
        {"help_page_2.png", {128, 46, 165.5, 146}, 2000},
        {"help_page_4.png", {128, 46, 203, 146, 0, 0, 1, 1, SBox{166, 0, 256, 192}}, 2000},
    };
    for (const auto& page : pages) {
        const SPicture picture = ReadPicture(folder + page.picture, dir_.File("page.rgba"));
        ASSERT_EQ(picture.width, 300) << page.picture;
        EXPECT_GT(ExpectPictureBlended(frame, frame, picture, page.at, Blended(EBlend::Normal), kTolerance,
                                       page.picture),
                  page.fewest)
            << page.picture;
    }
}

} // namespace
} // namespace book_golden
} // namespace Velto::Test
