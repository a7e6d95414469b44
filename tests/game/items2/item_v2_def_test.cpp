// Item definitions and instances of the second item system: the instance limit (kept across
// saved games), names from GUIDs, binding and trading definitions, the live-instance look-up
// (never a deleted instance) and the widget made on demand.
#include "support/item_v2_kit.h"
#include "game/items2/item_v2_appearance.h"

#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"

#include <cstring>
#include <regex>

namespace Velto::Test {
namespace {

class ItemV2DefTest : public ItemV2Kit {};

// Fills the four words of the GUID directly. The trailing field is set to a nonzero value, and the
// expected names show that it plays no part in them.
KYVE_GUID GuidOfWords(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    KYVE_GUID guid{};
    const std::uint32_t words[4] = {a, b, c, d};
    std::memcpy(&guid.guid, words, sizeof(words));
    guid.trailing = 7;
    return guid;
}

} // namespace

// A limit of 0 means no limit. Otherwise the count only grows: destroying an instance does not
// give its place back, so a definition limited to 2 is used up after two, whatever became of them.
TEST_F(ItemV2DefTest, TheInstanceLimitCountsEveryInstanceEverMade) {
    const auto unlimited = MakeDef("Coin", 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(unlimited->CreateInstance()) << i;
    EXPECT_EQ(unlimited->createdInstances, 5);

    const auto limited = MakeDef("Key", 2);
    const auto first = limited->NewInstance();
    const auto second = limited->NewInstance();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_FALSE(limited->CreateInstance());
    DestroyItemInstance(first);
    DestroyItemInstance(second);
    EXPECT_FALSE(limited->CreateInstance()) << "destroyed instances still count";
    EXPECT_EQ(limited->createdInstances, 2);
}

// The count is set by hand without making any instance. The loaded copy therefore has no children
// to count, and only the saved number can stop it from creating one.
TEST_F(ItemV2DefTest, ASavedCountAtTheLimitCreatesNothingAfterLoading) {
    core.createXml = [] { return CreateXMLNode(); };
    const auto definition = MakeDef("Key", 5);
    definition->createdInstances = 5;
    // Both forms are written from the same hierarchy before either is read. Each pass then loads
    // into a fresh one, so neither load can lean on the other.
    CMemoryStreamWriter binary;
    hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
    CMemoryStreamWriter xmlText;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(xmlText));
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "XML form" : "binary form");
        const std::shared_ptr<CHierarchy> loaded = MakeSecondHierarchy();
        if (xml) {
            CMemoryStreamReader reader(xmlText.GetBytes());
            const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
            ASSERT_TRUE(node);
            ASSERT_TRUE(loaded->LoadFromXml(*node));
        } else {
            CMemoryStreamReader reader(binary.GetBytes());
            ASSERT_TRUE(loaded->LoadRaw(reader));
        }
        const auto copy = DynamicCast<CItemV2Def>(loaded->FindObjectByPath("Scene.Key"));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->createdInstances, 5);
        EXPECT_EQ(copy->maxInstances, 5);
        EXPECT_FALSE(copy->CreateInstance());
        // A refused creation must not leave a half-made child behind.
        EXPECT_EQ(copy->GetChildCount(), 0u);
    }
}

// Each word is written in upper-case hexadecimal without leading zeros, and a zero word as a
// single 0: 0x0000BEEF becomes BEEF and 0x00C0FFEE becomes C0FFEE.
TEST_F(ItemV2DefTest, AnInstanceIsNamedFromTheFourWordsOfItsGuid) {
    struct Case {
        KYVE_GUID guid;
        const char* name;
    };
    const Case cases[] = {
        {GuidOfWords(0, 0, 0, 0), "__ItemV2Instance_0_0_0_0"},
        {GuidOfWords(1, 0xABCDEF, 0x10, 0xFFFFFFFF), "__ItemV2Instance_1_ABCDEF_10_FFFFFFFF"},
        {GuidOfWords(0x0000BEEF, 0x80000000, 0, 0x00C0FFEE), "__ItemV2Instance_BEEF_80000000_0_C0FFEE"},
    };
    for (const Case& each : cases)
        EXPECT_EQ(MakeItemV2InstanceName(each.guid), each.name);

    const auto definition = MakeDef("Key");
    const auto instance = definition->NewInstance();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->GetName(), MakeItemV2InstanceName(instance->GetGuid()));
    // The instance's GUID differs from run to run, so only the form can be checked: four groups,
    // each either 0 or starting with a nonzero digit.
    EXPECT_TRUE(std::regex_match(instance->GetName(), std::regex("__ItemV2Instance(_(0|[1-9A-F][0-9A-F]*)){4}")))
        << instance->GetName();
    EXPECT_EQ(instance->GetParent(), definition);
    EXPECT_TRUE(instance->IsAlive());
    EXPECT_EQ(instance->GetItemDef(), definition);
    EXPECT_EQ(instance->GetItemName(), "Key");
}

// An instance made directly in the scene has no definition and counts as not alive until it is
// bound. A null definition is refused and leaves it free to be bound later; once bound, it keeps
// its first definition.
TEST_F(ItemV2DefTest, ADefinitionIsBoundOnceAndAnUnboundInstanceHasNoName) {
    const auto key = MakeDef("Key");
    const auto coin = MakeDef("Coin");
    const auto bare = Make<CItemV2Instance>("Bare", scene);
    EXPECT_EQ(bare->GetItemName(), "");
    EXPECT_FALSE(bare->IsAlive());
    EXPECT_FALSE(bare->GetDefaultInventory());
    EXPECT_FALSE(bare->BindDefinition(nullptr));
    EXPECT_TRUE(bare->BindDefinition(key));
    EXPECT_TRUE(bare->IsAlive());
    EXPECT_FALSE(bare->BindDefinition(coin));
    EXPECT_EQ(bare->GetItemDef(), key);
}

TEST_F(ItemV2DefTest, DefinitionsAreTradedOnlyBetweenUnownedLiveInstances) {
    const auto key = MakeDef("Key");
    const auto coin = MakeDef("Coin");
    const auto slot = MakeSlot("Slot");
    const auto owned = Place(key, slot);
    const auto looseKey = key->NewInstance();
    const auto looseCoin = coin->NewInstance();
    const auto dead = coin->NewInstance();
    // Clears only the flag, so the instance still has its definition and the refusal can come only
    // from its being dead.
    dead->alive = false;
    struct Case {
        const char* label;
        std::shared_ptr<CItemV2Instance> self;
        std::shared_ptr<CItemV2Instance> other;
    };
    const Case cases[] = {
        {"this one is owned", owned, looseCoin}, {"the other is owned", looseCoin, owned},
        {"this one is dead", dead, looseKey},    {"the other is dead", looseKey, dead},
        {"no other", looseKey, nullptr},
    };
    // Every rule is tried from both sides, as the instance asked and as the one passed in. A
    // refused trade must leave the definition untouched.
    for (const Case& each : cases) {
        const std::shared_ptr<CItemV2Def> before = each.self->GetItemDef();
        EXPECT_FALSE(each.self->SwapDefinitionWith(each.other)) << each.label;
        EXPECT_EQ(each.self->GetItemDef(), before) << each.label;
    }
    EXPECT_EQ(owned->GetItemDef(), key);
    EXPECT_EQ(dead->GetItemDef(), coin);

    // A traded instance's widget shows its new definition.
    const auto widget = looseKey->GetItemV2Widget(true);
    ASSERT_TRUE(widget && widget->GetAppearance());
    // The appearance shown belongs to the widget, not to the definition that holds the template.
    EXPECT_EQ(widget->GetAppearance()->GetParent(), widget);
    EXPECT_TRUE(looseKey->SwapDefinitionWith(looseCoin));
    EXPECT_EQ(looseKey->GetItemDef(), coin);
    EXPECT_EQ(looseCoin->GetItemDef(), key);
    EXPECT_EQ(looseKey->GetItemName(), "Coin");
    ASSERT_TRUE(coin->defaultAppearance.Lock());
    EXPECT_EQ(widget->GetAppearance()->GetName(), coin->defaultAppearance.Lock()->GetName());
}

// The lookup returns the earliest made instance that is still alive, and moves on to the next as
// each one goes, by its flag, with its slot or by being destroyed.
TEST_F(ItemV2DefTest, TheLiveInstanceIsTheEarliestAliveAndNeverADeletedOne) {
    const auto key = MakeDef("Key");
    const auto coin = MakeDef("Coin");
    EXPECT_FALSE(FindLiveInstance(nullptr));
    EXPECT_FALSE(FindLiveInstance(key));
    // An older live instance of another definition, which must not be returned for the key.
    coin->NewInstance();
    const auto first = key->NewInstance();
    const auto second = key->NewInstance();
    const auto third = key->NewInstance();
    EXPECT_EQ(FindLiveInstance(key), first);
    first->alive = false;
    EXPECT_EQ(FindLiveInstance(key), second);

    // A slot deleted with its item through the hierarchy, not through the item system.
    const auto slot = MakeSlot("Slot");
    ASSERT_TRUE(slot->InsertItem(second, false));
    // The test still holds a pointer to the item, so the object itself exists after the deletion.
    // It must nevertheless report that it is not alive, or the lookup would hand out an item that
    // has left the hierarchy.
    hierarchy->DeleteObject(slot);
    EXPECT_FALSE(second->IsAlive());
    EXPECT_EQ(FindLiveInstance(key), third);
    DestroyItemInstance(third);
    EXPECT_FALSE(FindLiveInstance(key));
}

// Asking with false only looks, and so does asking for the hint target: neither adds a child to
// the instance. The first request with true makes the widget, and later calls of either kind
// return that same one.
TEST_F(ItemV2DefTest, TheWidgetIsMadeOnlyWhenAskedAndOnlyOnce) {
    const auto definition = MakeDef("Key");
    const auto instance = definition->NewInstance();
    EXPECT_FALSE(instance->GetWidget(false));
    EXPECT_FALSE(instance->GetHintTarget());
    EXPECT_EQ(instance->GetChildCount(), 0u);
    const auto widget = instance->GetItemV2Widget(true);
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->GetName(), "__ItemV2Widget");
    EXPECT_EQ(widget->GetParent(), instance);
    EXPECT_EQ(widget->GetInstance(), instance);
    EXPECT_EQ(instance->GetItemV2Widget(true), widget);
    EXPECT_EQ(instance->GetItemWidget(false), widget);
    // One child after repeated requests shows that no second widget was made on the side.
    EXPECT_EQ(instance->GetChildCount(), 1u);
    // The hint target is the appearance's marker.
    ASSERT_TRUE(widget->GetAppearance());
    EXPECT_EQ(instance->GetHintTarget(), widget->GetAppearance()->GetHintTarget());
    EXPECT_EQ(instance->GetHintTarget()->GetName(), "__HINT_TARGET");
}

} // namespace Velto::Test
