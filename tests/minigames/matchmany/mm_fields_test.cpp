// The match-many classes' registered fields in registration order, with their groups, flags,
// second texts and the values a new object shows: projects and saved games name them, with
// their stored spellings.
#include "matchmany_fixture.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"

namespace Velto::Test {

// The kit's classes.
VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);
VELTO_RTTI_CLASS(CMMLoggedBoard, CMatchManyMinigame, "CMMLoggedBoard", 0);
VELTO_RTTI_CLASS(CMMTestScenario, CScenario, "CMMTestScenario", 0);
VELTO_RTTI_CLASS(CMMTestAnimatedObject, CMMObject, "CMMTestAnimatedObject", 0);
namespace {

// The compiler joins the two literals into one string. The first ends with its own ";;", so the
// entry for all formats stays a separate part. The tests compare the whole text, order and spaces
// included.
constexpr const char* kImages = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;"
                                "All image formats (*.dds *.jpg *.jpeg *.png)";
// Only these four bits are compared. A field may carry other flags and still match its row, while
// a row naming a flag outside this mask could not match at all.
constexpr std::uint32_t kCheckedFlags = kFieldFlagReported | kFieldFlagFileName | kFieldFlag40 | kFieldFlagEditorKind1;

// One expected field. A row is written as a braced list and may stop after the value, in which
// case the second text is expected to be empty.
struct FieldRow {
    const char* name;
    const char* group;
    std::uint32_t flags;
    // Null: not checked (a bare entry has no text).
    const char* value;
    // An empty text here is still compared, so a row without a second text states that the field
    // has none.
    const char* secondText = "";
};

// Compares by position, so a field that moved fails even when its name and values are unchanged. A
// failed ASSERT leaves only this helper, and the calling test goes on with its next statement.
void ExpectOwnFields(const CHierarchyObject& object, const std::vector<FieldRow>& rows) {
    const auto& info = object.GetClassTypeInfo();
    ASSERT_EQ(info->GetOwnFieldCount(), rows.size());
    // A class lists the inherited fields first and its own at the end. With 19 fields in all and 7
    // of its own, the own ones start at index 19 - 7 = 12.
    const std::size_t first = info->GetFieldCount() - info->GetOwnFieldCount();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const FieldRow& row = rows[k];
        // The helper serves several classes and loops over many rows, so the trace names the row
        // in each failure message.
        SCOPED_TRACE(row.name);
        const auto field = info->GetField(first + k);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->GetName(), row.name);
        EXPECT_EQ(field->GetGroupPrefix(), row.group);
        EXPECT_EQ(field->GetFlags() & kCheckedFlags, row.flags);
        EXPECT_EQ(field->GetSecondText(), row.secondText);
        // The value is read from the object and not from the registration, through a lookup that
        // needs both name and group. It is compared as text, so a number must be written the way
        // the property prints it, such as "0.1" or "15000".
        if (row.value != nullptr) {
            const auto property = object.FindProperty(row.name, row.group);
            ASSERT_TRUE(property);
            EXPECT_EQ(property->GetText(), row.value);
        }
    }
}

class MatchManyFieldsTest : public MatchManyKit {};

TEST_F(MatchManyFieldsTest, TheMinigameRegistersItsFieldsAfterTheHiddenObjectBasesOwn) {
    // The object is only made here, with no board laid out, so the values below are the ones it
    // starts with.
    const auto game = Make<CMatchManyMinigame>("Board");
    const char* tiles = "Tiles generation";
    // The first five rows share a group and must be looked up with it. The others are registered
    // with an empty group.
    ExpectOwnFields(*game, {
                               {"Columns count", tiles, 0, "30"},
                               {"Rows count", tiles, 0, "15"},
                               {"Tile size", tiles, 0, "25"},
                               {"Generate tiles", tiles, 0, "0"},
                               {"Generation texture", tiles, kFieldFlagFileName, "tile_template.png", kImages},
                               {"Gem templates", "", 0, nullptr},
                               {"Garbage", "", 0, nullptr},
                               {"Obstacles", "", 0, nullptr},
                               {"HO item template", "", 0, nullptr},
                               {"HOitem create scenario", "", 0, nullptr},
                               {"Win scenario", "", 0, nullptr},
                               {"Disable barricades", "", 0, "0"},
                               {"Ghost texture", "", kFieldFlagFileName, "", kImages},
                               {"Destroy sound interval", "", 0, "0.1"},
                               {"Minigame destroy time", "", 0, "3"},
                               {"Destroy gems at end", "", 0, "0"},
                               {"Max HO pick items", "", 0, "0"},
                           });
    // The scenarios of the view switch, the run-time state and the hint screen are the base's,
    // under the same names.
    for (const char* inherited :
         {"Activate scenario", "Deactivate scenario", "loaded_from_save", "is_paused", "Hint screen"})
        EXPECT_TRUE(game->FindProperty(inherited, "")) << inherited;
    // A minigame that was just made does not count as restored from a saved game.
    EXPECT_EQ(game->FindProperty("loaded_from_save", "")->GetText(), "0");
}

TEST_F(MatchManyFieldsTest, TheTileTheObjectAndTheTextureRecordRegisterTheirFields) {
    const auto tile = Make<CMMTile>("Tile");
    ExpectOwnFields(*tile, {
                               {"Gem", "", 0, nullptr},
                               {"Shield", "", 0, nullptr},
                               {"current gem", "", kFieldFlagReported, nullptr},
                               {"current shield", "", kFieldFlagReported, nullptr},
                               {"Is HO generation point", "", 0, "0"},
                               {"HOPickItem generate at start", "", 0, "0"},
                               {"Is Gem Drop Target", "", 0, "1"},
                           });
    // The description is a text of its own, apart from the second text that the rows compare.
    EXPECT_EQ(tile->GetClassTypeInfo()->FindField("Is Gem Drop Target")->GetDescription(),
              "When selected, new gems can be generated above and dropped on this tile.");

    const auto object = Make<CMMObject>("Object");
    // The four texture stage fields are numbered from 0, and each is a file field with the same
    // image filter. "Destruction texture" takes a narrower filter than the other image fields.
    ExpectOwnFields(*object, {
                                 {"Texture Stages", "", kFieldFlagEditorKind1, nullptr},
                                 {"current tex stage", "", kFieldFlagReported, "0"},
                                 {"Destruction type", "", kFieldFlag40, "0"},
                                 {"Destroy scenario", "", 0, nullptr},
                                 {"Idle scenario", "", 0, nullptr},
                                 {"Destruction texture", "", kFieldFlagFileName, "", "KYVE image (*.kyveimage)"},
                                 {"Ghost target", "", 0, nullptr},
                                 {"template_object", "", kFieldFlagReported, nullptr},
                                 {"Ghost texture", "", kFieldFlagFileName, "", kImages},
                                 {"Destroy sound", "", kFieldFlagFileName, "",
                                  "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)"},
                                 {"Texture stage 0", "", kFieldFlagFileName, "", kImages},
                                 {"Texture stage 1", "", kFieldFlagFileName, "", kImages},
                                 {"Texture stage 2", "", kFieldFlagFileName, "", kImages},
                                 {"Texture stage 3", "", kFieldFlagFileName, "", kImages},
                                 {"state", "", kFieldFlagReported, "0"},
                             });
    // The class records are compared by identity, so this holds only for the direct base. A class
    // inserted between the two would fail here.
    EXPECT_EQ(object->GetClassTypeInfo()->GetBaseClass(), CPhysicsObject2D::StaticClassInfo());
    // The values run from 0 to 3. The last two rows take the number just past each end, 4 and -1,
    // and both must give "Unknown" instead of reading outside the names.
    const std::vector<std::pair<int, const char*>> names = {
        {0, "PHYSICS1"},        {1, "PHYSICS2"}, {2, "CUSTOM_SCENARIO"},
        {3, "IMAGE_ANIMATION"}, {4, "Unknown"},  {-1, "Unknown"}};
    // The names are C strings, so EXPECT_STREQ compares their characters and not their addresses.
    for (const auto& [type, name] : names)
        EXPECT_STREQ(CMMObject::DestructionTypeName(type), name);

    // The temporary record lives until the end of this full expression, so the reference passed to
    // the helper stays valid for the whole comparison.
    ExpectOwnFields(*Make<CMMTexture>("Record"), {{"Texture", "", kFieldFlagFileName, "", kImages}});
}

TEST_F(MatchManyFieldsTest, TheExplosiveAndThePowerExplosionRegisterTheirFields) {
    const auto explosive = Make<CMMExplosiveItem>("Bomb");
    // A new explosive starts with type 1, which the name table below gives as CROSS, and with size
    // 1.
    ExpectOwnFields(*explosive, {
                                    {"Explosion type", "", kFieldFlag40, "1"},
                                    {"Explosion size", "", 0, "1"},
                                    {"Explosion particle effect", "", 0, nullptr},
                                });
    EXPECT_EQ(explosive->GetClassTypeInfo()->GetBaseClass(), CMMObject::StaticClassInfo());
    // As with the destruction types, 4 and -1 lie just outside the valid range of 0 to 3.
    const std::vector<std::pair<int, const char*>> names = {
        {0, "RECTANGLE"}, {1, "CROSS"}, {2, "HORIZONTAL"}, {3, "VERTICAL"}, {4, "Unknown"}, {-1, "Unknown"}};
    for (const auto& [type, name] : names)
        EXPECT_STREQ(ExplosionTypeName(type), name);

    const auto power = Make<CMMPowerExplosion>("Power");
    // The explosion fields share their names with the explosive's but start from other values:
    // type 0 and size 3 here, against 1 and 1 there. The last row is the only one in a group, so
    // its lookup needs "Events" as well as the name.
    ExpectOwnFields(*power, {
                                {"Activation object count", "", 0, "50"},
                                {"corrent_objects_count", "", kFieldFlagReported, "0"},
                                {"Object template", "", 0, nullptr},
                                {"Shake power", "", 0, "15000"},
                                {"Shake count", "", 0, "1"},
                                {"Shake interval", "", 0, "0.1"},
                                {"Explosion type", "", kFieldFlag40, "0"},
                                {"Explosion size", "", 0, "3"},
                                {"Explosion max offset", "", 0, "3"},
                                {"Explosion particle effect", "", 0, nullptr},
                                {"Center particle effect", "", 0, "1"},
                                {"OnFull scenario", "", 0, nullptr},
                                {"OnUse scenario", "", 0, nullptr},
                                {"Progress scenario", "", 0, nullptr},
                                {"Set powerup to mouse height", "", 0, "0"},
                                {"Set powerup to mouse X", "", 0, "0"},
                                {"Delay to explosion", "", 0, "0"},
                                {"OnPowerUpFull", "Events", kFieldFlagEditorKind1, nullptr},
                            });
    EXPECT_EQ(power->GetClassTypeInfo()->GetBaseClass(), CProgressBar::StaticClassInfo());
    // The function is looked up by its name in the class's registration, so renaming it there
    // would break the triggers that call it.
    EXPECT_TRUE(power->GetClassTypeInfo()->FindFunction("OnOpenDialog", nullptr)) << "a dialog's trigger reaches it";
}

} // namespace
} // namespace Velto::Test
