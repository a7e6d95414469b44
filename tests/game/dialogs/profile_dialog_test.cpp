// The profile dialogs over the real profile manager writing real profile files into a
// temporary folder: the first start that asks a name and cannot be left without one, the
// suggested and refused names, the start-up checks with and without an audio device, damaged
// profiles reported and kept beside under ".damaged", choosing, listing past the rows,
// deleting through the question, and the written files as other XML readers see them.
#include "game/dialogs/dialog_fixture.h"

#include "game/dialogs/check_profiles_action.h"
#include "game/dialogs/create_new_profile_dialog.h"
#include "game/dialogs/info_corrupted_profiles_dialog.h"
#include "game/dialogs/info_dialog.h"
#include "game/dialogs/profile_dialog.h"
#include "game/dialogs/question_delete_profile_dialog.h"
#include "game/profiles/profile.h"
#include "support/sound_doubles.h"
#include "support/test_support.h"
#include "io/json_manager.h"
#include "widgets/edit_box.h"
#include "widgets/label.h"

#include <filesystem>
#include <fstream>

namespace Velto::Test {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

class ProfileDialogTest : public DialogFixture {
protected:
    virtual bool WithAudioDevice() const { return true; }

    void SetUp() override {
        if (WithAudioDevice())
            mini.Creators().audioDevice.create = [](const SServiceContext&) -> std::shared_ptr<IAudioDevice> {
                return std::make_shared<RecordingSoundDevice>();
            };
        else
            mini.Creators().audioDevice.create = [](const SServiceContext&) -> std::shared_ptr<IAudioDevice> {
                return nullptr;
            };
        DialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(profiles->GetProfileCount(), 0);
        profiles->SetProfileFolder(dir.Path().string());
    }

    // The dialogs as a project lays them out; OnLoaded once the references are set.
    void Build(int rows = 5, int reportRows = 3) {
        list = MakeDialog<CProfileDialog>(dialogs, "Profiles", "CProfileDialog");
        for (int i = 0; i < rows; ++i)
            list->profileLabels.emplace_back(Add<CLabel>(dialogs, "Row" + std::to_string(i), "CLabel", list));
        panel = Add<CPanel>(dialogs, "Selected", "CPanel", list);
        list->selectedPanel = panel;
        active = Add<CLabel>(scene, "Active", "CLabel", scene2D);
        list->activeProfileLabel = active;
        newButton = Add<CWidget>(dialogs, "New", "CWidget", list);
        deleteButton = Add<CWidget>(dialogs, "Delete", "CWidget", list);
        selectButton = Add<CWidget>(dialogs, "Select", "CWidget", list);
        list->newProfileButton = newButton;
        list->deleteProfileButton = deleteButton;
        list->selectProfileButton = selectButton;

        create = MakeDialog<CCreateNewProfileDialog>(dialogs, "NewProfile", "CCreateNewProfileDialog");
        box = Add<CEditBox>(dialogs, "Name", "CEditBox", create);
        box->SetActive(true);
        box->SetMaxWidth(20.0f);
        ok = Add<CWidget>(dialogs, "OK", "CWidget", create);
        cancel = Add<CWidget>(dialogs, "Cancel", "CWidget", create);
        cancel->SetColor(color{0.2f, 0.4f, 0.6f, 1.0f});
        create->editBox = box;
        create->okWidget = ok;
        create->cancelWidget = cancel;
        create->inactiveCancelColor = color{0.5f, 0.5f, 0.5f, 0.5f};
        create->defaultPlayerName = "Player";

        report = MakeDialog<CInfoCorruptedProfilesDialog>(dialogs, "Corrupted", "CInfoCorruptedProfilesDialog");
        for (int i = 0; i < reportRows; ++i)
            report->profileLabels.emplace_back(Add<CLabel>(dialogs, "Damaged" + std::to_string(i), "CLabel", report));
        question = MakeDialog<CQuestionDeleteProfileDialog>(dialogs, "DeleteQ", "CQuestionDeleteProfileDialog");
        questionLabel = Add<CLabel>(dialogs, "Question", "CLabel", question);
        question->questionLabel = questionLabel;
        question->defaultQuestion = "Delete $(PLAYER_NAME)? $(PLAYER_NAME)";
        badName = MakeDialog<CInfoBadProfileNameDialog>(dialogs, "BadName", "CInfoBadProfileNameDialog");
        MakeDialog<CInfoListFullDialog>(dialogs, "Full", "CInfoListFullDialog");
        noSelection = MakeDialog<CInfoNoProfileSelectedDialog>(dialogs, "NoSelection", "CInfoNoProfileSelectedDialog");
        noSound = MakeDialog<CInfoNoSoundCardDialog>(dialogs, "NoSound", "CInfoNoSoundCardDialog");
        for (const auto& dialog : std::initializer_list<std::shared_ptr<CDialog>>{list, create, report, question})
            dialog->OnLoaded();
        check = Add<CCheckProfilesAction>(scene, "Check", "CCheckProfilesAction", scene2D);
        TakeLog();
    }

    // Profiles made in list order: the manager puts each new one first.
    void MakeProfiles(const Lines& names) {
        for (auto name = names.rbegin(); name != names.rend(); ++name)
            ASSERT_TRUE(profiles->CreateProfile(*name)) << *name;
    }
    Lines Names() const {
        Lines names;
        for (const auto& profile : profiles->GetProfiles())
            names.push_back(profile->GetName());
        return names;
    }
    Lines Rows() const {
        Lines rows;
        for (const auto& row : list->profileLabels)
            rows.push_back(DynamicCast<CLabel>(row.Lock())->GetText());
        return rows;
    }
    std::shared_ptr<CLabel> Row(int i) const { return DynamicCast<CLabel>(list->profileLabels[i].Lock()); }
    std::string Top() const {
        const auto top = scene->GetTopDialog();
        return top ? top->GetName() : "none";
    }
    void Type(const std::string& text) {
        for (char c : text)
            box->Char(static_cast<unsigned char>(c));
    }
    int Credentials() const { return static_cast<int>(std::count(profiles->log.begin(), profiles->log.end(), "credentials")); }

    TempDir dir;
    std::shared_ptr<CProfileDialog> list;
    std::shared_ptr<CPanel> panel;
    std::shared_ptr<CLabel> active;
    std::shared_ptr<CWidget> newButton, deleteButton, selectButton, ok, cancel;
    std::shared_ptr<CCreateNewProfileDialog> create;
    std::shared_ptr<CEditBox> box;
    std::shared_ptr<CInfoCorruptedProfilesDialog> report;
    std::shared_ptr<CQuestionDeleteProfileDialog> question;
    std::shared_ptr<CLabel> questionLabel;
    std::shared_ptr<CCheckProfilesAction> check;
    std::shared_ptr<CInfoDialog> badName, noSelection, noSound;
};

bool Same(const color& a, const color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool Same(const vec2& a, const vec2& b) { return a.x == b.x && a.y == b.y; }

class NoSoundCardTest : public ProfileDialogTest {
protected:
    bool WithAudioDevice() const override { return false; }
};

TEST_F(ProfileDialogTest, FirstStartAsksANameAndOnlyACreatedProfileClosesTheDialog) {
    Build();
    ASSERT_EQ(GetProfileDialog(), list);
    check->Execute();
    ASSERT_EQ(Top(), "NewProfile");
    EXPECT_EQ(scene->GetOpenDialogCount(), 1u);
    EXPECT_TRUE(list->IsFirstShowDone());
    // No way out but a name: greyed, disabled Cancel, no Escape, no cancelling hide.
    EXPECT_TRUE(Same(cancel->GetColor(), color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(cancel->IsEnabled());
    EXPECT_FALSE(create->CancelsOnEscape());
    create->Hide(true, 0.0f);
    cancel->MouseClick(0, {});
    Step(scene, 0.3f);
    EXPECT_EQ(Top(), "NewProfile");
    EXPECT_EQ(profiles->GetProfileCount(), 0);
    EXPECT_EQ(Credentials(), 0);
    // The suggestion goes with the first typed character; Enter in the box is OK.
    EXPECT_EQ(box->GetText(), "Player");
    EXPECT_EQ(box->GetCaretIndex(), 6);
    Type("Tester");
    EXPECT_EQ(box->GetText(), "Tester");
    box->FireTrigger("OnAccept");
    EXPECT_EQ(Names(), Lines{"Tester"});
    EXPECT_EQ(profiles->GetActiveProfile()->GetName(), "Tester");
    EXPECT_EQ(active->GetText(), "Tester");
    EXPECT_TRUE(create->IsProfileCreated());
    EXPECT_EQ(Credentials(), 0) << "only after the fade-out";
    // A second Enter while it fades out: no further profile, no bad-name report.
    box->FireTrigger("OnAccept");
    ok->MouseClick(0, {});
    EXPECT_EQ(Top(), "NewProfile");
    EXPECT_EQ(Names(), Lines{"Tester"});
    EXPECT_EQ(scene->GetOpenDialogCount(), 1u) << "no report over it";
    Step(scene, 0.3f);
    EXPECT_EQ(scene->GetOpenDialogCount(), 0u);
    EXPECT_EQ(Credentials(), 1);
    EXPECT_TRUE(fs::exists(dir.Path() / "Profile_01.prf"));
    EXPECT_EQ(box->GetText(), "") << "emptied by the close";
}

TEST_F(ProfileDialogTest, TheSuggestionSkipsUsedNamesAndARefusedNameIsReportedOverTheDialog) {
    Build();
    MakeProfiles({"player", "Player1"});
    EXPECT_EQ(create->MakeDefaultPlayerName(), "Player2");
    create->Show(scene, 0.0f);
    EXPECT_TRUE(cancel->IsEnabled());
    EXPECT_TRUE(Same(cancel->GetColor(), color{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(box->GetText(), "Player2");
    Type("PLAYER");
    ok->MouseClick(0, {});
    EXPECT_EQ(Top(), "BadName");
    EXPECT_EQ(box->GetText(), "PLAYER") << "the typed text stays";
    EXPECT_EQ(profiles->GetProfileCount(), 2);
    // A locale key typed as a name shows as typed.
    badName->Hide();
    Step(scene, 0.3f);
    box->SetText("GAME_TITLE");
    ok->MouseClick(0, {});
    Step(scene, 0.3f);
    EXPECT_EQ(Names().front(), "GAME_TITLE");
    EXPECT_EQ(active->GetText(), "GAME_TITLE");
    EXPECT_FALSE(active->IsTranslateText());
    list->RefreshProfileLabels();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Row(i)->IsTranslateText()) << i;
}

TEST_F(ProfileDialogTest, CancellingWithAnActiveProfileLeadsBackToTheList) {
    Build();
    MakeProfiles({"Anna"});
    list->Show(scene, 0.0f);
    newButton->MouseClick(0, {});
    Step(scene, 0.3f);
    ASSERT_EQ(Top(), "NewProfile");
    EXPECT_TRUE(create->CancelsOnEscape());
    cancel->MouseClick(0, {});
    Step(scene, 0.3f);
    EXPECT_EQ(Top(), "Profiles");
    EXPECT_EQ(Names(), Lines{"Anna"});
}

TEST_F(NoSoundCardTest, WithoutAnAudioDeviceTheNoticeShowsFirstAndTheProfileCheckFollowsItsFadeOut) {
    Build();
    check->Execute();
    ASSERT_EQ(Top(), "NoSound");
    Step(scene, 0.3f);
    EXPECT_FALSE(list->IsFirstShowDone());
    noSound->OnOKClick();
    EXPECT_FALSE(list->IsFirstShowDone()) << "not before the fade-out";
    Step(scene, 0.3f);
    EXPECT_TRUE(list->IsFirstShowDone());
    EXPECT_EQ(Top(), "NewProfile");
    EXPECT_GE(check->GetStep(), 2);
}

TEST_F(ProfileDialogTest, WithAnAudioDeviceAndHealthyProfilesBothChecksRunAtOnce) {
    Build();
    MakeProfiles({"Anna"});
    check->Execute();
    EXPECT_EQ(scene->GetOpenDialogCount(), 0u);
    EXPECT_TRUE(list->IsFirstShowDone());
    EXPECT_EQ(Credentials(), 1);
    // The first showing was the check: the list now just shows.
    list->Show(scene, 0.0f);
    EXPECT_EQ(Top(), "Profiles");
}

TEST_F(ProfileDialogTest, ADamagedProfileIsReportedByItsPlaceAndKeptBesideWithItsSaves) {
    Build();
    // Written by a first manager, then damaged, then read by the game's.
    {
        auto writer = std::make_shared<CProfileManager>();
        writer->SetProject(project);
        writer->SetProfileFolder(dir.Path().string());
        for (const char* name : {"Dora", "Cleo", "Bert", "Anna"})
            ASSERT_TRUE(writer->CreateProfile(name));
        const auto bert = writer->GetProfile(2);
        ASSERT_EQ(bert->GetName(), "Cleo");
    }
    const std::string main = ReadFileBytes(dir.File("Profile_03.prf"));
    const std::string backup = ReadFileBytes(dir.File("Profile_03_bak.prf"));
    ASSERT_FALSE(main.empty());
    const std::string cutMain = main.substr(0, main.size() * 3 / 4);
    const std::string cutBackup = backup.substr(0, backup.size() * 3 / 4);
    WriteFileBytes(dir.File("Profile_03.prf"), cutMain);
    WriteFileBytes(dir.File("Profile_03_bak.prf"), cutBackup);
    profiles->LoadProfiles();
    ASSERT_EQ(Names(), (Lines{"Anna", "Bert", "Cleo", "Dora"}));
    const auto damaged = profiles->GetProfile(2);
    ASSERT_TRUE(damaged->IsCorrupted());
    const std::string saveName = damaged->GetSaveName(0);
    ASSERT_FALSE(saveName.empty()) << "the cut file still tells its saves";
    WriteFileBytes(dir.File(saveName + ".kyv"), "save bytes");
    WriteFileBytes(dir.File(saveName + ".damaged"), "");
    const std::string sameName = dir.File(saveName + ".kyv.damaged");
    WriteFileBytes(sameName, "an older damaged save");

    list->Show(scene, 0.0f);
    EXPECT_EQ(Top(), "Corrupted") << "the list is not shown";
    EXPECT_EQ(DynamicCast<CLabel>(report->profileLabels[0].Lock())->GetText(), "CORRUPTED_PROFILE_NAME 3");
    EXPECT_EQ(DynamicCast<CLabel>(report->profileLabels[1].Lock())->GetText(), "");
    EXPECT_EQ(Names(), (Lines{"Anna", "Bert", "Dora"}));
    EXPECT_EQ(ReadFileBytes(dir.File("Profile_03.prf.damaged")), cutMain);
    EXPECT_EQ(ReadFileBytes(dir.File("Profile_03_bak.prf.damaged")), cutBackup);
    EXPECT_EQ(ReadFileBytes(sameName), "an older damaged save") << "never renamed over a file";
    EXPECT_EQ(ReadFileBytes(sameName + ".1"), "save bytes");
    EXPECT_FALSE(fs::exists(dir.File(saveName + ".kyv")));
    // The healthy ones were written again under their new numbers.
    {
        CProfileManager reader;
        reader.SetProfileFolder(dir.Path().string());
        reader.LoadProfiles();
        Lines names;
        for (const auto& profile : reader.GetProfiles())
            names.push_back(profile->GetName());
        EXPECT_EQ(names, (Lines{"Anna", "Bert", "Dora"}));
    }
    Step(scene, 0.3f);
    report->OnOKClick();
    Step(scene, 0.3f);
    EXPECT_EQ(scene->GetOpenDialogCount(), 0u) << "the list waits for another opening";
    EXPECT_EQ(DynamicCast<CLabel>(report->profileLabels[0].Lock())->GetText(), "");
    EXPECT_EQ(report->GetNameCount(), 0);
    // Once by the check, once when the report has gone.
    EXPECT_EQ(Credentials(), 2);
    list->Show(scene, 0.0f);
    EXPECT_EQ(Top(), "Profiles");
}

TEST_F(ProfileDialogTest, AFirstClickSelectsASecondActivatesAndEmptyRowsDoNotReact) {
    Build();
    MakeProfiles({"Anna", "Bert"});
    list->Show(scene, 0.0f);
    EXPECT_EQ(Rows(), (Lines{"Anna", "Bert", "", "", ""}));
    EXPECT_EQ(list->GetSelectedIndex(), 1) << "the active profile, made first";
    Row(0)->SetPosition(vec2{40.0f, 70.0f});
    Row(4)->MouseClick(0, {});
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    Row(0)->MouseClick(0, {});
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    EXPECT_TRUE(Same(panel->GetPositionAbsolute(), Row(0)->GetPositionAbsolute()));
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(Top(), "Profiles");
    EXPECT_EQ(profiles->GetActiveProfile()->GetName(), "Bert");
    Row(0)->MouseClick(0, {});
    EXPECT_EQ(profiles->GetActiveProfile()->GetName(), "Anna");
    EXPECT_EQ(active->GetText(), "Anna");
    Step(scene, 0.3f);
    EXPECT_EQ(scene->GetOpenDialogCount(), 0u);
}

TEST_F(ProfileDialogTest, SelectAndDeleteWithoutASelectionSayNothingIsSelected) {
    Build();
    MakeProfiles({"Anna"});
    list->Show(scene, 0.0f);
    list->SetSelection(-1);
    for (const auto& button : {selectButton, deleteButton}) {
        button->MouseClick(0, {});
        EXPECT_EQ(Top(), "NoSelection");
        noSelection->Hide();
        Step(scene, 0.3f);
        EXPECT_EQ(Top(), "Profiles");
    }
}

// "max_profiles_count" 3 in a game.json written by python's json module, read by jq and by
// the engine's settings reader.
class ThreeProfilesTest : public ProfileDialogTest {
protected:
    void SetUp() override {
        const std::string json = settings.File("game.json");
        EXPECT_EQ(RunTool("python3 -c \"import json,sys; json.dump({'max_profiles_count': '3'}, open(sys.argv[1], 'w'))\" '" +
                          json + "'"),
                  0);
        EXPECT_EQ(RunTool("test \"$(jq -r .max_profiles_count '" + json + "')\" = 3"), 0);
        CJSONManager reader(json, {});
        std::string text;
        EXPECT_TRUE(reader.TryGetString("max_profiles_count", text));
        profiles = std::make_shared<RecordingProfileManager>(true, false, CProfileManager::MaxProfilesFromSetting(text));
        ProfileDialogTest::SetUp();
    }
    TempDir settings;
};

TEST_F(ThreeProfilesTest, AFullListShowsTheListFullInformationAndTheListStays) {
    Build();
    EXPECT_EQ(list->GetLabelCapacity(), 3);
    MakeProfiles({"A", "B", "C"});
    list->Show(scene, 0.0f);
    EXPECT_EQ(Rows(), (Lines{"A", "B", "C", "", ""}));
    newButton->MouseClick(0, {});
    EXPECT_EQ(Top(), "Full");
    EXPECT_EQ(scene->GetOpenDialogCount(), 2u);
    EXPECT_FALSE(list->AddProfile("D"));
}

TEST_F(ProfileDialogTest, MoreProfilesThanRowsShowTheFirstRowsAndOfferNoFurtherProfile) {
    Build();
    MakeProfiles({"A", "B", "C", "D", "E", "F"});
    profiles->SetActiveProfile(profiles->GetProfile(5));
    list->Show(scene, 0.0f);
    EXPECT_EQ(Rows(), (Lines{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(list->GetShownProfileCount(), 6);
    EXPECT_EQ(Top(), "Profiles") << "the first showing does not take the list for empty";
    EXPECT_EQ(profiles->GetActiveProfile()->GetName(), "F") << "the refresh does not move the active profile";
    newButton->MouseClick(0, {});
    EXPECT_EQ(Top(), "Full");
    EXPECT_FALSE(list->AddProfile("G"));
    EXPECT_EQ(profiles->GetProfileCount(), 6);
}

TEST_F(ProfileDialogTest, TheDeleteQuestionNamesTheProfileAndDeletingTheLastAsksANewName) {
    Build();
    MakeProfiles({"Anna", "Bert"});
    const auto anna = profiles->GetProfile(0);
    WriteFileBytes(dir.File(anna->GetSaveName(0) + ".kyv"), "save");
    list->Show(scene, 0.0f);
    Row(0)->MouseClick(0, {});
    list->SetSelection(0);
    deleteButton->MouseClick(0, {});
    Step(scene, 0.3f);
    ASSERT_EQ(Top(), "DeleteQ");
    EXPECT_EQ(questionLabel->GetText(), "Delete Anna? $(PLAYER_NAME)");
    EXPECT_FALSE(questionLabel->IsTranslateText());
    question->OnCancelClick();
    Step(scene, 0.3f);
    EXPECT_EQ(Top(), "Profiles");
    EXPECT_EQ(Names(), (Lines{"Anna", "Bert"}));
    deleteButton->MouseClick(0, {});
    Step(scene, 0.3f);
    question->OnOKClick();
    Step(scene, 0.3f);
    EXPECT_EQ(Names(), Lines{"Bert"});
    EXPECT_FALSE(fs::exists(dir.File(anna->GetSaveName(0) + ".kyv")));
    EXPECT_EQ(Top(), "Profiles");
    // The last one: the list closes and a name is asked.
    list->SetSelection(0);
    deleteButton->MouseClick(0, {});
    Step(scene, 0.3f);
    question->OnOKClick();
    Step(scene, 0.3f);
    EXPECT_EQ(profiles->GetProfileCount(), 0);
    EXPECT_EQ(Top(), "NewProfile");
    EXPECT_EQ(scene->GetOpenDialogCount(), 1u);
}

TEST_F(ProfileDialogTest, TheWrittenFilesAreXmlThatOtherReadersTakeAsTheDialogsLeftThem) {
    Build();
    check->Execute();
    Step(scene, 0.3f);
    Type("Tester");
    ok->MouseClick(0, {});
    Step(scene, 0.3f);
    list->Show(scene, 0.0f);
    newButton->MouseClick(0, {});
    Step(scene, 0.3f);
    box->SetText("Second");
    ok->MouseClick(0, {});
    Step(scene, 0.3f);
    const std::string folder = dir.Path().string();
    for (const char* file : {"GlobalProfile.prf", "Profile_01.prf", "Profile_02.prf"})
        EXPECT_EQ(RunTool("xmllint --noout '" + folder + "/" + file + "'"), 0) << file;
    const std::string script = "import xml.etree.ElementTree as E,sys\n"
                               "d=sys.argv[1]\n"
                               "g=E.parse(d+'/GlobalProfile.prf').getroot()\n"
                               "n=[E.parse(d+'/Profile_%02d.prf'%i).getroot().findtext('Player_name') for i in (1,2)]\n"
                               "sys.exit(0 if g.findtext('Profiles_count')=='2' and n==['Second','Tester'] else 1)\n";
    WriteFileBytes(dir.File("check.py"), script);
    EXPECT_EQ(RunTool("python3 '" + folder + "/check.py' '" + folder + "'"), 0);
}

TEST_F(ProfileDialogTest, AskingForTheNewProfileDialogTwiceStillCallsTheLogInHookOnce) {
    Build();
    list->ShowNewProfileDialog(scene);
    list->ShowNewProfileDialog(scene);
    Step(scene, 0.3f);
    Type("Tester");
    ok->MouseClick(0, {});
    Step(scene, 0.3f);
    EXPECT_EQ(scene->GetOpenDialogCount(), 0u);
    EXPECT_EQ(Credentials(), 1);
}

TEST_F(ProfileDialogTest, SettingAsideAProfileNotInTheListDoesNothing) {
    Build();
    MakeProfiles({"Anna"});
    EXPECT_FALSE(profiles->SetAsideProfile(std::make_shared<CProfile>("Anna")));
    EXPECT_FALSE(profiles->SetAsideProfile(nullptr));
    EXPECT_EQ(Names(), Lines{"Anna"});
    EXPECT_TRUE(fs::exists(dir.Path() / "Profile_01.prf"));
}

} // namespace
} // namespace Velto::Test
