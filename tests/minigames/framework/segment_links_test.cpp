// The two-ended links: found by one end or by both, in either order, the first match winning,
// and ends that are gone matching nothing.
#include "minigames/framework/segment_links.h"

#include "support/game_kit.h"
#include "widgets/widget.h"

namespace Velto::Test {
namespace {

class SegmentLinksTest : public GameKit {};

TEST_F(SegmentLinksTest, LinksAreFoundByEitherEndAndByBothEndsInEitherOrder) {
    const auto a = Make<CWidget>("A");
    const auto b = Make<CWidget>("B");
    const auto c = Make<CWidget>("C");
    const auto gone = Make<CWidget>("Gone");
    SegmentList links{std::make_shared<SSegment>(a, b), std::make_shared<SSegment>(c, a),
                      std::make_shared<SSegment>(b, a), std::make_shared<SSegment>(gone, c)};
    EXPECT_EQ(FindLinkWithEnd(links, a.get()), links[0]);
    EXPECT_EQ(FindLinkWithEnd(links, c.get()), links[1]) << "as the second end too";
    EXPECT_EQ(FindLinkByEnds(links, b.get(), a.get()), links[0]) << "the first joining them, either order";
    EXPECT_EQ(FindLinkByEnds(links, a.get(), c.get()), links[1]);
    EXPECT_FALSE(FindLinkByEnds(links, b.get(), c.get()));
    EXPECT_FALSE(FindLinkWithEnd(links, nullptr));
    const CHierarchyObject* goneAddress = gone.get();
    hierarchy->DeleteObject(gone);
    links[3]->first.reset();
    EXPECT_FALSE(FindLinkByEnds(links, goneAddress, c.get())) << "an end that is gone";
    EXPECT_EQ(FindLinkWithEnd(links, c.get()), links[1]);
}

} // namespace
} // namespace Velto::Test
