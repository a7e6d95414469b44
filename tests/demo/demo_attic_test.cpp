// The attic, the demo's hidden-object room, played through: the engine core on a copy of
// demo/ with the Direct3D 9 back end over the OpenGL device (headless on Mesa), SDL's dummy
// audio device, and clicks pushed as SDL events that reach the Win32 input source through the
// window procedure. The hall's ceiling hatch leads up; entering starts the attic's game, which
// reports its start and shows the magnifier. The game chooses its own items from the ten in
// the attic (the demo's seed fixes the choice): it asks for eight names, and the search lowers
// that to the six that two columns of three rows hold on the shelf. The attic, read back from
// the renderer, equals a reviewed golden in tests/data/demo (VELTO_WRITE_GOLDENS=1 writes it).
// Three quick misses on bare wall punish: the next item click is ignored until two seconds
// have passed. Then the listed items are clicked; each vanishes and flies to its name, which
// counts up and greys, and after the last the hall is current again, its hatch with no game
// left, also after a restart from the saved game. Leaving the attic before the end and coming
// back, the game asks for the same items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "core/kyve_interface.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item_base.h"
#include "io/locale_system.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "game/zoom/ho_switcher.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "scene/scenario.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "support/demo_game.h"
#include "support/event_reporter_double.h"
#include "support/freetype_ink.h"
#include "support/golden_frames.h"
#include "support/test_support.h"

namespace Velto {
namespace {

class RecordingReporter final : public Velto::Test::NullEventReporter {
public:
    void ReportStartHoGame(const char* path) override { started.push_back(Velto::Test::PathText(path)); }
    std::vector<std::string> started;
};

class DemoAtticTest : public Velto::Test::DemoGame {
protected:
    // The items the game asks for, in its list's order.
    static std::vector<std::shared_ptr<CHOItem>> Listed(const std::shared_ptr<CHOInstance>& game) {
        std::vector<std::weak_ptr<CHOItemBase>> entries;
        game->GetItemsToCollect(entries);
        std::vector<std::shared_ptr<CHOItem>> items;
        for (const auto& entry : entries)
            if (auto item = DynamicCast<CHOItem>(entry.lock()))
                items.push_back(item);
        return items;
    }
    static std::vector<std::string> NamesOf(const std::vector<std::shared_ptr<CHOItem>>& items) {
        std::vector<std::string> names;
        for (const auto& item : items)
            names.push_back(item->GetName());
        return names;
    }
    // The items of the group the item belongs to.
    static int GroupSize(const std::vector<std::shared_ptr<CHOItem>>& listed, const std::shared_ptr<CHOItem>& item) {
        return static_cast<int>(std::count_if(listed.begin(), listed.end(), [&](const auto& other) {
            return other->GetNameKey() == item->GetNameKey();
        }));
    }
    // The text the list shows for a name key, worked out from the demo's texts.
    static std::string Translated(const std::string& key) {
        IKyve* core = GetEngineCore();
        const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
        std::string text = key;
        if (locale)
            locale->GetText(key.c_str(), text);
        return text;
    }
    void ClickItem(const std::shared_ptr<CHOItem>& item) {
        const vec2 at = item->GetPositionAbsolute();
        Click(static_cast<int>(at.x + item->GetWidth() / 2.0f), static_cast<int>(at.y + item->GetHeight() / 2.0f));
    }
    bool UpTheHatch() {
        Click(656, 44);
        if (!FramesUntil([&] { return Current() == "Attic"; }))
            return false;
        Settle();
        return true;
    }
    std::vector<std::shared_ptr<CLabel>> Labels() const {
        std::vector<std::shared_ptr<CLabel>> labels;
        const auto area = Find<CWidget>("Scene.Item list.List panel.Labels");
        for (std::size_t index = 0; area && index < area->GetChildCount(); ++index)
            if (auto label = DynamicCast<CLabel>(area->GetChild(index)))
                labels.push_back(label);
        return labels;
    }
};

TEST_F(DemoAtticTest, TheHatchLeadsToTheAtticWhoseGameChoosesItsItemsAndTakesClicks) {
    const auto reporter = Velto::Test::ReporterForNextCore<RecordingReporter>();
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    const auto hatch = Find<CHOSwitcher>("Scene.Hatch");
    ASSERT_TRUE(hatch);
    EXPECT_TRUE(hatch->IsActive()) << "the attic's game waits for its enter";
    EXPECT_TRUE(reporter->started.empty());

    // The hatch lies at (600, 16), 112 x 56.
    ASSERT_TRUE(UpTheHatch()) << Current();
    const auto game = Find<CHOInstance>("Scene.Attic game");
    const auto candle = Find<CHOItem>("Scene.Candle");
    ASSERT_TRUE(game && candle);
    EXPECT_TRUE(game->IsActive());
    EXPECT_FALSE(game->IsLaunchOnEnter());
    ASSERT_EQ(reporter->started.size(), 1u);
    EXPECT_EQ(reporter->started[0], game->GetFullPath());
    const std::shared_ptr<ICursor> cursor = GetCoreCursor();
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->GetCursor(1).name, "Custom 1");
    EXPECT_EQ(cursor->GetCursorImage("Custom 1", true), "cursor_magnifier.png");

    // The choice: eight names asked for, six kept, written into the game; the items it did not
    // choose stay free.
    EXPECT_TRUE(game->IsItemsAssigned());
    EXPECT_EQ(game->GetRequiredItemsCount(), 6);
    const std::vector<std::shared_ptr<CHOItem>> listed = Listed(game);
    std::vector<std::string> keys;
    for (const auto& item : listed) {
        EXPECT_EQ(item->GetInstanceOwner(), game) << item->GetName();
        EXPECT_FALSE(item->IsNoInput()) << item->GetName();
        if (std::find(keys.begin(), keys.end(), item->GetNameKey()) == keys.end())
            keys.push_back(item->GetNameKey());
    }
    ASSERT_EQ(keys.size(), 6u);
    EXPECT_EQ(game->GetRealItemsToFound(), static_cast<std::int32_t>(listed.size()));
    EXPECT_EQ(game->GetOwnedItems().size(), listed.size());

    // The list names them in the font "List" on the shelf between its markers (120 and 1000
    // on the 1024-wide panel), a group of two on one counted label.
    const auto labelsArea = Find<CWidget>("Scene.Item list.List panel.Labels");
    ASSERT_TRUE(labelsArea);
    EXPECT_EQ(labelsArea->GetWidth(), 880.0f);
    EXPECT_EQ(labelsArea->GetPosition().x, 120.0f);
    const std::vector<std::shared_ptr<CLabel>> labels = Labels();
    ASSERT_EQ(labels.size(), 6u);
    std::vector<std::string> texts;
    for (const auto& label : labels) {
        texts.push_back(label->ResolveText());
        EXPECT_EQ(label->GetFontName(), "List");
        EXPECT_GT(label->GetWidth(), 20.0f) << "measured in its font";
    }
    for (const auto& item : listed) {
        const int group = GroupSize(listed, item);
        const std::string expected = Translated(item->GetNameKey()) + (group > 1 ? " 0/" + std::to_string(group) : "");
        const auto label = DynamicCast<CLabel>(item->GetListLabel());
        ASSERT_TRUE(label) << item->GetName();
        EXPECT_EQ(label->ResolveText(), expected);
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end());
    }
    // Worked out with FreeType alone: each label is as wide as its text's advances in DejaVu
    // Sans 20, as high as the face's line. Two columns of three rows, filled column by column
    // widest first; the columns spaced by max(0.5 x mean column, free / 2) and centred, the
    // rows spaced by 0.3 of a line unless three of those pass the area's 94 px, whole pixels.
    const float areaHeight = labelsArea->GetHeight();
    EXPECT_EQ(areaHeight, 94.0f);
    EXPECT_EQ(labelsArea->GetPosition().y, 3.0f);
    const std::string face = dir_.File("Game/fonts/DejaVuSans.ttf");
    std::vector<std::pair<float, std::size_t>> measured;
    for (std::size_t index = 0; index < labels.size(); ++index) {
        const Velto::Test::SLineInk ink = Velto::Test::FreeTypeLineInk(face, 20, texts[index]);
        ASSERT_GT(ink.advance, 0) << texts[index];
        EXPECT_NEAR(labels[index]->GetWidth(), static_cast<float>(ink.advance), 1.0f) << texts[index];
        EXPECT_NEAR(labels[index]->GetLineHeight(), static_cast<float>(ink.lineHeight), 1.0f) << texts[index];
        measured.emplace_back(labels[index]->GetWidth(), index);
    }
    std::stable_sort(measured.begin(), measured.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const float columns = measured[0].first + measured[3].first;
    const float gap = std::max(0.5f * columns / 2.0f, (880.0f - columns) / 2.0f);
    const float left = (880.0f - (gap + columns)) / 2.0f;
    const float line = labels[0]->GetHeight();
    float spacing = 0.3f * line;
    if (3.0f * (line + spacing) > areaHeight)
        spacing = areaHeight / 3.0f - line;
    const float top = (areaHeight - (2.0f * spacing + 3.0f * line)) / 2.0f;
    for (std::size_t at = 0; at < measured.size(); ++at) {
        const auto& label = labels[measured[at].second];
        SCOPED_TRACE(texts[measured[at].second]);
        const float x = at < 3 ? left : left + measured[0].first + gap;
        const float y = top + static_cast<float>(at % 3) * (line + spacing);
        EXPECT_EQ(label->GetPosition().x, std::trunc(x + 0.5f));
        EXPECT_EQ(label->GetPosition().y, std::trunc(y + 0.5f));
        // Inside the labels area.
        EXPECT_GE(label->GetPosition().x, 0.0f);
        EXPECT_LE(label->GetPosition().x + label->GetWidth(), 880.0f);
        EXPECT_GE(label->GetPosition().y, 0.0f);
        EXPECT_LE(label->GetPosition().y + label->GetLineHeight(), areaHeight);
    }

    project_->Render();
    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/attic_1024x768.png"), dir_.File("attic.rgba"),
                                   "Attic", 2);
    // Worked out apart from the renderer: the candle's wax shows its picture unscaled.
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> picture =
        Velto::Test::DecodePng(dir_.File("Game/pictures/attic_candle.png"), width, height);
    ASSERT_EQ(width, 24);
    const std::size_t inPicture = (40u * 24u + 12u) * 4u;
    ASSERT_EQ(picture[inPicture + 3], 255);
    const std::size_t shown = ((420u + 40u) * 1024u + (300u + 12u)) * 4u;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(frame.rgba[shown + channel], picture[inPicture + channel], 3) << "channel " << channel;
    // The shelf shows its picture unscaled at (0, 648); white text stands on it only between
    // the markers, left of them (past the way back) and right of them the board is bare, and
    // below its brass rim: the rim's four rows keep the rim's gold all along.
    const std::vector<std::uint8_t> shelf = Velto::Test::DecodePng(dir_.File("Game/pictures/attic_list.png"), width, height);
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 100);
    const auto whiteAt = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * 1024u + static_cast<std::size_t>(x)) * 4u;
        return frame.rgba[at] > 200 && frame.rgba[at + 1] > 200 && frame.rgba[at + 2] > 200;
    };
    int inkInside = 0;
    int inkOutside = 0;
    for (int y = 648 + 4; y < 648 + 94; ++y)
        for (int x = 92; x < 1024; ++x)
            (x >= 120 && x < 1000 ? inkInside : inkOutside) += whiteAt(x, y) ? 1 : 0;
    EXPECT_GT(inkInside, 200) << "the names are drawn";
    EXPECT_EQ(inkOutside, 0);
    int rimCovered = 0;
    for (int y = 648; y < 648 + 4; ++y)
        for (int x = 0; x < 1024; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * 1024u + static_cast<std::size_t>(x)) * 4u;
            const bool gold = std::abs(frame.rgba[at] - 0xC9) <= 3 && std::abs(frame.rgba[at + 1] - 0xA2) <= 3 &&
                              std::abs(frame.rgba[at + 2] - 0x27) <= 3;
            rimCovered += gold ? 0 : 1;
        }
    EXPECT_EQ(rimCovered, 0) << "the first row of names stands clear of the rim";
    const std::size_t boardInPicture = (40u * 1024u + 100u) * 4u;
    const std::size_t boardShown = ((648u + 40u) * 1024u + 100u) * 4u;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(frame.rgba[boardShown + channel], shelf[boardInPicture + channel], 3) << "channel " << channel;

    // The pointer resting on a name shows its item's silhouette on the sonar at (904, 560),
    // 96 on its longer side; after leaving, the show time of a second runs out. The first
    // listed item with a silhouette whose middle is ink.
    const auto sonar = Find<CPanel>("Scene.Item list.Sonar");
    ASSERT_TRUE(sonar);
    EXPECT_FALSE(sonar->IsVisible());
    std::shared_ptr<CHOItem> hinted;
    std::vector<std::uint8_t> silhouette;
    for (const auto& item : listed) {
        if (item->GetHintImage().empty())
            continue;
        silhouette = Velto::Test::DecodePng(dir_.File("Game/pictures/" + item->GetHintImage()), width, height);
        if (!silhouette.empty() &&
            silhouette[((static_cast<std::size_t>(height) / 2u) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(width) / 2u) * 4u + 3u] == 255) {
            hinted = item;
            break;
        }
    }
    ASSERT_TRUE(hinted) << "a listed item with a silhouette";
    const auto hintedLabel = DynamicCast<CLabel>(hinted->GetListLabel());
    ASSERT_TRUE(hintedLabel);
    const vec2 hintedName = hintedLabel->GetPositionAbsolute();
    MoveTo(static_cast<int>(hintedName.x + hintedLabel->GetWidth() / 2.0f), static_cast<int>(hintedName.y + 12.0f));
    Frames(2);
    ASSERT_TRUE(sonar->IsVisible());
    EXPECT_EQ(sonar->GetTextureName(), hinted->GetHintImage());
    const float sonarWidth = height >= width ? 96.0f * static_cast<float>(width) / static_cast<float>(height) : 96.0f;
    const float sonarHeight = height >= width ? 96.0f : 96.0f * static_cast<float>(height) / static_cast<float>(width);
    EXPECT_FLOAT_EQ(sonar->GetWidth(), sonarWidth);
    EXPECT_FLOAT_EQ(sonar->GetHeight(), sonarHeight);
    project_->Render();
    const Velto::Test::SFrame sonarFrame = ReadBack();
    Velto::Test::ExpectGoldenFrame(sonarFrame, Velto::Test::DataFile("demo/attic_sonar_1024x768.png"),
                                   dir_.File("attic_sonar.rgba"), "Attic sonar", 2);
    // Worked out apart from the renderer: the middle of the panel shows the silhouette's ink.
    const std::size_t inkInPicture =
        ((static_cast<std::size_t>(height) / 2u) * static_cast<std::size_t>(width) + static_cast<std::size_t>(width) / 2u) * 4u;
    const std::size_t inkShown = ((560u + static_cast<std::size_t>(sonarHeight / 2.0f)) * 1024u +
                                  (904u + static_cast<std::size_t>(sonarWidth / 2.0f))) * 4u;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(sonarFrame.rgba[inkShown + channel], silhouette[inkInPicture + channel], 8) << "channel " << channel;
    MoveTo(500, 120);
    Frames(2);
    EXPECT_TRUE(sonar->IsVisible()) << "shown for a while after leaving";
    EXPECT_TRUE(FramesUntil([&] { return !sonar->IsVisible(); }, 180));

    // Three quick clicks on bare wall punish at difficulty 1: the "HO Punish" cursor shows and
    // an item click is ignored until the two seconds of the punishment have passed.
    const std::shared_ptr<CProfileManager> profiles = GetProfileManager();
    ASSERT_TRUE(profiles && profiles->GetActiveProfile());
    profiles->GetActiveProfile()->SetDifficulty(1);
    const auto list = Find<CHOInventory>("Scene.Item list");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->IsActive());
    EXPECT_FLOAT_EQ(list->GetOpenProgress(), 1.0f);
    const float shownY = list->GetPosition().y;
    for (int miss = 0; miss < 3; ++miss)
        Click(500 + 10 * miss, 180);
    Frames(1);
    EXPECT_TRUE(list->IsPunishing());
    EXPECT_EQ(cursor->GetCursor(2).name, "HO Punish");
    ClickItem(listed[0]);
    Frames(2);
    EXPECT_FALSE(listed[0]->IsItemFound()) << "ignored while punished";
    EXPECT_TRUE(listed[0]->IsVisible());
    ASSERT_TRUE(FramesUntil([&] { return !list->IsPunishing(); }, 200));
    EXPECT_TRUE(cursor->GetCursor(2).name.empty());

    // The listed items clicked in the list's order. Each flies to its name; a completed name
    // counts up and turns grey.
    const auto grey = [](const color& c) { return c.r < 0.6f && c.g < 0.6f && c.b < 0.6f; };
    std::map<std::string, int> foundOfName;
    for (std::size_t at = 0; at < listed.size(); ++at) {
        const auto& item = listed[at];
        SCOPED_TRACE(item->GetName());
        ClickItem(item);
        if (at + 1 == listed.size())
            break;
        Frames(2);
        EXPECT_TRUE(item->IsItemFound());
        EXPECT_FALSE(item->IsVisible()) << "a found item vanishes";
        EXPECT_FALSE(item->IsItemInInventory()) << "its copy is on its way";
        if (at == 3) {
            // The copy mid-flight, under its flight's clone in the scene.
            std::shared_ptr<CHOItem> copy;
            const auto scene = Find<CHierarchyObject>("Scene");
            for (std::size_t index = 0; scene && index < scene->GetChildCount(); ++index)
                if (const auto flight = DynamicCast<CScenario>(scene->GetChild(index)))
                    for (std::size_t child = 0; child < flight->GetChildCount(); ++child)
                        if (auto found = DynamicCast<CHOItem>(flight->GetChild(child)))
                            copy = found;
            ASSERT_TRUE(copy);
            const vec2 from = item->GetPositionAbsolute();
            const vec2 copyAt = copy->GetPositionAbsolute();
            const vec2 name = item->GetListTarget();
            EXPECT_TRUE(copyAt.x != from.x || copyAt.y != from.y) << "left its place";
            EXPECT_LT(copyAt.y, name.y) << "not yet at its name";
            project_->Render();
            const Velto::Test::SFrame flying = ReadBack();
            Velto::Test::ExpectGoldenFrame(flying, Velto::Test::DataFile("demo/attic_flight_1024x768.png"),
                                           dir_.File("attic_flight.rgba"), "Attic, an item flying", 2);
            // Worked out apart from the renderer: the item's picture shows unscaled at the copy's
            // place, at the first ink of its middle row.
            const std::vector<std::uint8_t> itemPicture =
                Velto::Test::DecodePng(dir_.File("Game/pictures/" + item->GetTextureName()), width, height);
            ASSERT_FALSE(itemPicture.empty());
            const auto row = static_cast<std::size_t>(height / 2);
            std::size_t column = 0;
            while (column < static_cast<std::size_t>(width) &&
                   itemPicture[(row * static_cast<std::size_t>(width) + column) * 4u + 3u] != 255)
                ++column;
            ASSERT_LT(column, static_cast<std::size_t>(width) - 2u);
            column += 2;
            ASSERT_EQ(itemPicture[(row * static_cast<std::size_t>(width) + column) * 4u + 3u], 255);
            const std::size_t inItem = (row * static_cast<std::size_t>(width) + column) * 4u;
            const std::size_t itemShown = (static_cast<std::size_t>(std::lround(copyAt.y) + static_cast<long>(row)) * 1024u +
                                           static_cast<std::size_t>(std::lround(copyAt.x) + static_cast<long>(column))) * 4u;
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(flying.rgba[itemShown + channel], itemPicture[inItem + channel], 3) << "channel " << channel;
        }
        ASSERT_TRUE(FramesUntil([&] { return item->IsItemInInventory(); }, 120));
        Frames(30);
        const int group = GroupSize(listed, item);
        const int found = ++foundOfName[item->GetNameKey()];
        const auto label = DynamicCast<CLabel>(item->GetListLabel());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->ResolveText(), Translated(item->GetNameKey()) +
                                            (group > 1 ? " " + std::to_string(found) + "/" + std::to_string(group) : ""));
        EXPECT_EQ(grey(label->GetColor()), found == group);
        if (at != 2)
            continue;
        // Three finds: the completed names are grey, the names not yet found still white.
        project_->Render();
        const Velto::Test::SFrame foundFrame = ReadBack();
        Velto::Test::ExpectGoldenFrame(foundFrame, Velto::Test::DataFile("demo/attic_found_1024x768.png"),
                                       dir_.File("attic_found.rgba"), "Attic after three finds", 2);
        const auto brightest = [&](const std::shared_ptr<CLabel>& shownLabel) {
            const vec2& position = shownLabel->GetPositionAbsolute();
            int most = 0;
            for (int y = static_cast<int>(position.y); y < static_cast<int>(position.y + shownLabel->GetLineHeight()); ++y)
                for (int x = static_cast<int>(position.x); x < static_cast<int>(position.x + shownLabel->GetWidth()); ++x) {
                    const std::size_t pixel = (static_cast<std::size_t>(y) * 1024u + static_cast<std::size_t>(x)) * 4u;
                    most = std::max(most, int{std::min({foundFrame.rgba[pixel], foundFrame.rgba[pixel + 1],
                                                         foundFrame.rgba[pixel + 2]})});
                }
            return most;
        };
        // Grey 0.55:0.5:0.45 is at most 141 in any channel; white text reaches 255 in all three,
        // the shelf and the room behind the top row do not.
        for (std::size_t other = 0; other < listed.size(); ++other) {
            const auto shownLabel = DynamicCast<CLabel>(listed[other]->GetListLabel());
            const int groupOf = GroupSize(listed, listed[other]);
            const int foundOf = foundOfName.count(listed[other]->GetNameKey()) ? foundOfName[listed[other]->GetNameKey()] : 0;
            if (foundOf == groupOf)
                EXPECT_LE(brightest(shownLabel), 145) << listed[other]->GetName();
            else if (foundOf == 0)
                EXPECT_GE(brightest(shownLabel), 240) << listed[other]->GetName();
            // A completed name is struck through: the stroke's red (#B8402E of
            // demo/make_pictures.sh) on the label's middle row near both its ends and at its
            // centre, as the label's own place and size put it; a name still to find has none.
            const vec2& at = shownLabel->GetPositionAbsolute();
            const int middle = static_cast<int>(at.y + shownLabel->GetHeight() * 0.5f);
            const auto red = [&](int x) {
                for (int y = middle - 1; y <= middle; ++y) {
                    const std::size_t pixel = (static_cast<std::size_t>(y) * 1024u + static_cast<std::size_t>(x)) * 4u;
                    if (std::abs(foundFrame.rgba[pixel] - 0xB8) <= 8 && std::abs(foundFrame.rgba[pixel + 1] - 0x40) <= 8 &&
                        std::abs(foundFrame.rgba[pixel + 2] - 0x2E) <= 8)
                        return true;
                }
                return false;
            };
            const int left = static_cast<int>(at.x) + 2;
            const int right = static_cast<int>(at.x + shownLabel->GetWidth()) - 3;
            const int centre = (left + right) / 2;
            if (foundOf == groupOf) {
                EXPECT_TRUE(red(left) && red(centre) && red(right)) << listed[other]->GetName() << " struck through";
                EXPECT_FALSE(red(right + 8)) << listed[other]->GetName() << ": the stroke ends with the name";
            } else {
                EXPECT_FALSE(red(centre)) << listed[other]->GetName() << " not struck";
            }
        }
    }
    // The finished game's list slides down, its 120 pixels in half a second, while the hall
    // fades in.
    ASSERT_TRUE(FramesUntil([&] { return list->IsListMoving(); }, 40));
    ASSERT_TRUE(FramesUntil([&] { return list->GetOpenProgress() <= 0.0f; }, 14));
    EXPECT_FLOAT_EQ(list->GetPosition().y, shownY + 120.0f);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; }, 120)) << Current();
    Settle();
    EXPECT_TRUE(game->IsComplete(false));
    const auto hatchAgain = Find<CHOSwitcher>("Scene.Hatch");
    ASSERT_TRUE(hatchAgain);
    EXPECT_FALSE(hatchAgain->IsActive()) << "no game is left up there";

    // From the saved game the attic's game stays finished.
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    const auto hatchRestarted = Find<CHOSwitcher>("Scene.Hatch");
    ASSERT_TRUE(hatchRestarted);
    EXPECT_FALSE(hatchRestarted->IsActive()) << "the game is still finished";
}

// Leaving the attic with one item found and coming back: the game asks for the same items
// (its choice is kept with it), and finding the rest by clicks completes it.
TEST_F(DemoAtticTest, TheAtticAsksForTheSameItemsAfterLeavingAndComingBack) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    ASSERT_TRUE(UpTheHatch()) << Current();
    auto game = Find<CHOInstance>("Scene.Attic game");
    ASSERT_TRUE(game);
    const std::vector<std::shared_ptr<CHOItem>> listed = Listed(game);
    ASSERT_FALSE(listed.empty());
    const std::vector<std::string> chosen = NamesOf(listed);
    std::set<std::string> names;
    for (const auto& item : listed)
        names.insert(item->GetNameKey());
    EXPECT_LE(names.size(), 6u);
    ClickItem(listed[0]);
    ASSERT_TRUE(FramesUntil([&] { return listed[0]->IsItemInInventory(); }, 120));
    Settle();
    EXPECT_EQ(game->GetFoundItems(), 1);

    // Down by the way back at the lower left, and up again.
    Click(64, 704);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; }, 120)) << Current();
    Settle();
    ASSERT_TRUE(UpTheHatch()) << Current();
    game = Find<CHOInstance>("Scene.Attic game");
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->IsActive());
    const std::vector<std::shared_ptr<CHOItem>> again = Listed(game);
    EXPECT_EQ(NamesOf(again), chosen);
    EXPECT_EQ(game->GetRequiredItemsCount(), 6);
    EXPECT_EQ(Labels().size(), names.size());
    ASSERT_FALSE(again.empty());
    EXPECT_TRUE(again[0]->IsItemFound());
    for (std::size_t at = 1; at < again.size(); ++at) {
        EXPECT_FALSE(again[at]->IsItemFound()) << again[at]->GetName();
        ClickItem(again[at]);
        if (at + 1 < again.size())
            ASSERT_TRUE(FramesUntil([&] { return again[at]->IsItemInInventory(); }, 120)) << again[at]->GetName();
    }
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; }, 120)) << Current();
    Settle();
    const auto hatch = Find<CHOSwitcher>("Scene.Hatch");
    ASSERT_TRUE(hatch);
    EXPECT_FALSE(hatch->IsActive()) << "the game is finished";
}

} // namespace
} // namespace Velto
