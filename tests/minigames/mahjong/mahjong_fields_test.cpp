// The three mahjong classes' registered fields, in registration order, with their groups,
// flags and the values a new object shows: projects and saved games name them.
#include "mahjong_fixture.h"

#include "minigames/mahjong/mahjong_shuffle_button.h"

#include "reflection/class_field.h"

namespace Velto::Test {
namespace {

// Holds tables of expected rows against the reflection data of newly made objects. One helper
// walks a table beside the fields a class adds itself, leaving out the inherited ones, and
// compares name, group, flag bits and, where the row gives one, the value as text. Rows are
// matched by position, so a field that is renamed, moved or put in between others fails its test.
// The getter checks after the tables cover defaults that are easier to compare as numbers than as
// text.
struct FieldRow {
    const char* name;
    const char* group;
    std::uint32_t flags;
    const char* value;
};

// Inherited fields come first in the type's numbering and the class's own fields last, so the walk
// starts behind the inherited ones. With 30 fields in all, 6 of them own, row 0 is compared with
// field 24 and row 5 with field 29.
void ExpectOwnFields(const CHierarchyObject& object, const std::vector<FieldRow>& rows) {
    const auto& info = object.GetClassTypeInfo();
    // Keeps every index below in range. The class may own more fields than the table has rows;
    // only a shorter list fails.
    ASSERT_GE(info->GetOwnFieldCount(), rows.size());
    const std::size_t first = info->GetFieldCount() - info->GetOwnFieldCount();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const FieldRow& row = rows[k];
        SCOPED_TRACE(row.name);
        const auto field = info->GetField(first + k);
        // A failed ASSERT leaves this helper only, so the calling test still goes on to its getter
        // checks.
        ASSERT_TRUE(field);
        EXPECT_EQ(field->GetName(), row.name);
        EXPECT_EQ(field->GetGroupPrefix(), row.group);
        // The flags given at registration (a list marks itself as well).
        EXPECT_EQ(field->GetFlags() & (kFieldFlagReported | kFieldFlagFileName | kFieldFlag40), row.flags);
        // A null value leaves the text unchecked, while an empty string demands that the field
        // shows an empty text.
        if (row.value != nullptr) {
            // The lookup takes the name and the group together, so the row's group is tried as a
            // key here as well as compared above.
            const auto property = object.FindProperty(row.name, row.group);
            ASSERT_TRUE(property);
            EXPECT_EQ(property->GetText(), row.value);
        }
    }
}

class MahjongFieldsTest : public MahjongKit {};

TEST_F(MahjongFieldsTest, TheMinigameRegistersItsTwentyThreeFieldsAndTheReshuffleEvent) {
    const auto game = Make<CMahjongMinigame>("Mahjong");
    ExpectOwnFields(*game, {
                               {"Level description", "", 0, ""},
                               {"Piece width", "", 0, "60"},
                               {"Piece height", "", 0, "80"},
                               {"Piece margin X", "", 0, nullptr},
                               {"Piece margin Y", "", 0, nullptr},
                               {"Piece parent", "", 0, nullptr},
                               {"Collect sound", "", 0, ""},
                               {"Selection color", "", 0, nullptr},
                               {"Highlight color", "", 0, nullptr},
                               {"Pieces to collect count", "", 0, nullptr},
                               {"Not collectable color", "", 0, nullptr},
                               {"Hint particle effect 1", "", 0, nullptr},
                               {"Hint particle effect 2", "", 0, nullptr},
                               {"Unlock piece particle effect", "", 0, nullptr},
                               {"Layer offset X", "", 0, nullptr},
                               {"Layer offset Y", "", 0, nullptr},
                               {"Selection panel 1", "", 0, nullptr},
                               {"Collection scenario", "", 0, nullptr},
                               {"Collection effect", "", 0, nullptr},
                               {"Use additive selection", "", 0, "1"},
                               {"Additive layer intensity", "", 0, nullptr},
                               {"Idle animation interval", "", 0, nullptr},
                               {"Pieces unlock sound", "", 0, ""},
                           });
    // Exact comparison holds because the defaults are plain float constants. One channel of each
    // colour is looked at; the table leaves these values out.
    EXPECT_EQ(game->GetSelectionColor().r, 0.6f);
    EXPECT_EQ(game->GetHighlightColor().r, 0.8f);
    EXPECT_EQ(game->GetNotCollectableColor().g, 0.9f);
    EXPECT_EQ(game->GetAdditiveIntensity(), 0.5f);
    EXPECT_EQ(game->GetIdleInterval(), 40.0f);
    // The event may be registered with or without its group in front of the name; either form
    // passes.
    EXPECT_TRUE(game->GetClassTypeInfo()->FindField("Events.OnAutomaticReshuffle") ||
                game->GetClassTypeInfo()->FindField("OnAutomaticReshuffle"));
    // Functions are not part of the field table, so each is looked up by its name in the type
    // info.
    EXPECT_TRUE(game->GetClassTypeInfo()->FindFunction("Squeeze", nullptr));
    EXPECT_TRUE(game->GetClassTypeInfo()->FindFunction("PerformShuffle", nullptr));
}

TEST_F(MahjongFieldsTest, TheShuffleButtonRegistersItsRecharge) {
    const auto button = Make<CMahjongShuffleButton>("Shuffle");
    ExpectOwnFields(*button, {
                                 {"Recharge time", "", 0, "15"},
                                 {"Recharge scenario", "", 0, nullptr},
                                 {"Use scenario", "", 0, nullptr},
                             });
    // The same default as the "15" in the table, this time through the getter, so the field and
    // the getter are shown to share one value.
    EXPECT_EQ(button->GetRechargeTime(), 15.0f);
}

TEST_F(MahjongFieldsTest, ThePieceAndThePieceTypeRegisterTheirFields) {
    // Made without a parent or a board, so the piece has no cell yet: column, layer and row show
    // -1 and not 0, which would be a real cell.
    const auto piece = Make<CMahjongPiece>("Piece");
    ExpectOwnFields(*piece, {
                                {"mahjong_column", "", kFieldFlagReported, "-1"},
                                {"mahjong_layer", "", kFieldFlagReported, "-1"},
                                {"mahjong_row", "", kFieldFlagReported, "-1"},
                                {"mahjong_ho_picker", "", kFieldFlagReported, "0"},
                                {"lock_obj", "", kFieldFlagReported, nullptr},
                                {"is_locked", "", kFieldFlagReported, "0"},
                            });
    // Quality shows 0 on a new type, the setting under which the generator halves the picture's
    // size.
    const auto type = Make<CMahjongPieceType>("Type");
    ExpectOwnFields(*type, {
                               {"Textures", "", kFieldFlagFileName, ""},
                               {"HO item", "", 0, "0"},
                               {"Special final item", "", 0, "0"},
                               {"Hitmap file", "", kFieldFlagFileName, ""},
                               {"Generate hitmap", "Hitmap Generation", 0, "0"},
                               {"Generation quality", "Hitmap Generation", kFieldFlag40, "0"},
                               {"Hitmap generation base", "Hitmap Generation", kFieldFlagFileName, ""},
                           });
    EXPECT_EQ(type->GetClassTypeInfo()->FindField("Hitmap file")->GetDescription(), "Provide a filename of a hitmap file.");
}

} // namespace
} // namespace Velto::Test
