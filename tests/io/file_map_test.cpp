/*
 * CFileMap is filled, edited and emptied through AddEntry, UpdateEntry, RemoveEntry and Clear, and
 * after the steps the tests ask what FindEntry answers, which records the list still walks and
 * what the names signature is. Records are looked up by their lower-cased base name, so files of
 * the same name in different folders share one key.
 */
#include "io/file_map.h"

#include <gtest/gtest.h>

namespace Velto {
namespace {

// Collects the full paths in the order ForEachRecord walks them, which lets a test see records
// that FindEntry does not answer with.
std::vector<std::string> Paths(const CFileMap& map) {
    std::vector<std::string> paths;
    map.ForEachRecord([&](const SFileMapEntry& record) { paths.push_back(record.path); });
    return paths;
}

TEST(FileMapTest, TheFirstRecordOfANameAnswersAndTheListKeepsEveryRecord) {
    CFileMap map;
    SFileMapEntry* first = map.AddEntry("Game/Logo.PNG", 1, nullptr, 0);
    // Both slash styles end a folder, and case is folded, so this path gets the key logo.png as
    // well. The list then holds two records, but GetNameCount counts one name.
    SFileMapEntry* second = map.AddEntry("Other\\logo.png", 2, nullptr, 0);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->key, "logo.png");
    EXPECT_STREQ(second->BaseName(), "logo.png");
    EXPECT_EQ(map.FindEntry("LOGO.png"), first);
    EXPECT_EQ(map.GetNameCount(), 1u);
    EXPECT_EQ(Paths(map), (std::vector<std::string>{"Game/Logo.PNG", "Other\\logo.png"}));

    // Removing the record that never answered leaves the answer alone; removing the
    // answering one leaves the name unanswered.
    map.RemoveEntry(second);
    EXPECT_EQ(map.FindEntry("logo.png"), first);
    map.RemoveEntry(first);
    // Removing the same record a second time must change nothing.
    map.RemoveEntry(first);
    EXPECT_EQ(map.FindEntry("logo.png"), nullptr);
    EXPECT_TRUE(Paths(map).empty());

    SFileMapEntry* record = map.AddEntry("a.txt", 3, nullptr, 0);
    // An update moves the existing record to its new key: a.txt stops answering, and b.txt answers
    // with the same pointer.
    map.UpdateEntry(record, "Sub/b.txt", 4, nullptr, 9);
    EXPECT_EQ(map.FindEntry("a.txt"), nullptr);
    EXPECT_EQ(map.FindEntry("b.txt"), record);
    EXPECT_EQ(record->offset, 9u);
    map.Clear();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_TRUE(Paths(map).empty());
}

TEST(FileMapTest, NamesWithoutAPlaceInAKeyNeverEnter) {
    CFileMap map;
    EXPECT_EQ(map.AddEntry("Game/", 0, nullptr, 0), nullptr);
    EXPECT_EQ(map.AddEntry("", 0, nullptr, 0), nullptr);
    // The whole path counts towards the limit, not just the key: 5 + 255 = 260 characters are
    // refused although the key has 255, while the bare name of 259 below gets in.
    EXPECT_EQ(map.AddEntry("Game/" + std::string(255, 'x'), 0, nullptr, 0), nullptr);
    EXPECT_NE(map.AddEntry(std::string(259, 'y'), 0, nullptr, 0), nullptr);
    EXPECT_NE(map.FindEntry(std::string(259, 'Y')), nullptr);
    // A lookup longer than any name that can enter finds nothing, and so does an empty one.
    EXPECT_EQ(map.FindEntry(std::string(260, '\xFF')), nullptr);
    EXPECT_EQ(map.FindEntry(""), nullptr);
    EXPECT_EQ(map.GetNameCount(), 1u);
}

TEST(FileMapTest, TheNamesSignatureFollowsTheSetOfNamesNotHowItWasBuilt) {
    CFileMap map;
    const std::uint64_t empty = map.GetNamesSignature();
    map.AddEntry("Game/a.png", 1, nullptr, 0);
    SFileMapEntry* b = map.AddEntry("Game/b.png", 1, nullptr, 0);
    const std::uint64_t ab = map.GetNamesSignature();
    EXPECT_NE(ab, empty);
    // A second record of a known name, or a move of one, answers for no new name.
    map.AddEntry("Other/A.PNG", 2, nullptr, 0);
    map.UpdateEntry(b, "Moved/b.png", 3, nullptr, 0);
    EXPECT_EQ(map.GetNamesSignature(), ab);

    // The same names built again in another order sign the same.
    map.Clear();
    EXPECT_EQ(map.GetNamesSignature(), empty);
    map.AddEntry("x/b.png", 1, nullptr, 0);
    SFileMapEntry* a = map.AddEntry("y/a.png", 1, nullptr, 0);
    EXPECT_EQ(map.GetNamesSignature(), ab);

    // A name that comes, goes or is renamed changes it.
    SFileMapEntry* c = map.AddEntry("c.png", 1, nullptr, 0);
    EXPECT_NE(map.GetNamesSignature(), ab);
    map.RemoveEntry(c);
    EXPECT_EQ(map.GetNamesSignature(), ab);
    // The set goes from {a, b} to {d, b}: the number of names is the same, yet the signature must
    // differ.
    map.UpdateEntry(a, "y/d.png", 1, nullptr, 0);
    EXPECT_NE(map.GetNamesSignature(), ab);
    map.RemoveEntry(a);
    // The pointer to this record was not kept when it was added, so it is looked up by name. With
    // both names gone, the signature is back at its empty value.
    map.RemoveEntry(map.FindEntry("b.png"));
    EXPECT_EQ(map.GetNamesSignature(), empty);
}

} // namespace
} // namespace Velto
