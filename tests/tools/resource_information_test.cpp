/*
 * Writes small projects as text into the core's game folder, collects their resources, and checks
 * which files count as used, which names count as missing and what the reports hold. Most tests
 * keep one order: write the files, call Start(), collect, then read back through Used(),
 * GetMissing() or Report(). Two probe classes stand in scene files as objects: CScanProbe records
 * what it sees while loading in a static list, and CNamesProbe supplies sound names and text keys.
 * A probe class has to be registered before a scene that names it is loaded. The last two tests
 * need neither a project nor a core.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/project/project.h"
#include "game/project/project_loader.h"
#include "hierarchy/hierarchy.h"
#include "io/file_system_fixture.h"
#include "io/package_creator.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "resource_information_kit.h"
#include "tools/resourceinfo/scan_hierarchy.h"

namespace Velto::Test {
namespace {

// Notes, as it loads, whether its tree reads as a resource scan.
class CScanProbe : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // A probe without an owning hierarchy records false, the same as one in a tree that is no
    // scan. Each load adds one entry, so the length of the list also tells how many probes were
    // loaded.
    void OnLoaded() override {
        CHierarchyObject::OnLoaded();
        const CHierarchy* hierarchy = GetOwningHierarchy();
        Seen().push_back(hierarchy != nullptr && hierarchy->IsResourceScan());
    }
    // Static because the tests never hold the probe objects, which live in trees the collection
    // opens and drops. Entries stay until cleared, so a test clears the list before each load it
    // wants to judge.
    static std::vector<bool>& Seen() {
        static std::vector<bool> seen;
        return seen;
    }
};

// The quoted name is what scene files give as CLASSNAME, so it must match the class name passed to
// PutScene().
VELTO_RTTI_CLASS(CScanProbe, CHierarchyObject, "CScanProbe", 0);

// Names sounds and text keys in each way a class can: a plain text field marked as naming a
// sound, a file-name field with the sound filter and one without, a plain field marked as a
// shown text, a key list, and names its code builds from its "Code" field.
class CNamesProbe : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The field names given here are also the PROPERTY names in the test scenes and the field
    // names in the expected missing entries. Renaming one means changing all three.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
        using C = CNamesProbe;
        // The sound and text marks are put on a field before it is added, while flags are applied
        // to what AddField() returns.
        info->AddField(MarkSoundNameField(CreateStringField("", "Plain sound", VELTO_FIELD_OFFSET(C, plainSound))));
        SetFieldSecondText(ApplyFieldFlags(info->AddField(CreateStringField("", "Filtered sound",
                                                                            VELTO_FIELD_OFFSET(C, filteredSound))),
                                           kFieldFlagFileName),
                           "Sounds (*.snd *.wav)");
        // Has the same flag as "Filtered sound" but no filter text. That difference alone keeps
        // key.png out of both the used sounds and the missing names.
        ApplyFieldFlags(info->AddField(CreateStringField("", "Picture", VELTO_FIELD_OFFSET(C, picture))), kFieldFlagFileName);
        info->AddField(MarkTextKeyField(CreateStringField("", "Shown text", VELTO_FIELD_OFFSET(C, shownText))));
        // One property value holds several keys parted by "|": "HO_KEY|NO_STEP" is checked as two
        // keys, and just the second is reported missing.
        ApplyFieldFlags(info->AddField(CreateStringListField("", "Steps", VELTO_FIELD_OFFSET(C, steps))),
                        kFieldFlagStringEditor14);
        info->AddField(CreateStringField("", "Code", VELTO_FIELD_OFFSET(C, code)));
        return true;
    }
    // "wind" gives the sound wind.snd and the key CODE_wind. An empty code returns early, or each
    // probe without one would report ".snd" and "CODE_" as missing. Names given here belong to no
    // field, so their missing entries carry an empty field name.
    void CollectCodeResourceNames(std::vector<std::string>& sounds, std::vector<std::string>& keys) const override {
        if (code.empty())
            return;
        sounds.push_back(code + ".snd");
        keys.push_back("CODE_" + code);
    }
    // This class's own code reads just "code"; the other members are reached through the offsets
    // registered above.
    std::string plainSound, filteredSound, picture, shownText, code;
    std::vector<std::string> steps;
};

VELTO_RTTI_CLASS(CNamesProbe, CHierarchyObject, "CNamesProbe", 0);

class ResourceInformationTest : public ResourceProjectFixture {
protected:
    // For a test that rewrites game files while the core is running: call it after the writing and
    // before the next collection.
    void Refresh() {
        if (const std::shared_ptr<IFileSystem> files = core_->GetFileSystem())
            files->Refresh(nullptr);
    }
};

TEST_F(ResourceInformationTest, CollectionAddsTheScenesSoundsAndTheSongs) {
    PutStandardProject(false);
    ASSERT_TRUE(Start());
    // No object names door.snd as its sound. What leads to it is the hall's label with the caption
    // "door", a text key of the same name, and the script then brings door.wav and creak.wav.
    manager_->CollectProjectResources("fixture.kyveproject", false, false, false);
    // wind.snd, used by both scenes, is there once; bonus.ogg is for the collector's edition.
    EXPECT_EQ(Used(), (Strings{"creak.wav", "door.snd", "door.wav", "music.ogg", "wind.snd", "wind.wav"}));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("dumps"))) << "no report was asked for";
    // The project also lists lost.kyvemap, which does not exist: a missing scene leaves no
    // message, unlike a project that fails to load.
    EXPECT_TRUE(manager_->GetMessages().empty());

    // The project as a collector's edition: its song joins what is there.
    PutStandardProject(true);
    Refresh();
    manager_->CollectProjectResources("fixture.kyveproject", false, false, false);
    EXPECT_EQ(Used(),
              (Strings{"bonus.ogg", "creak.wav", "door.snd", "door.wav", "music.ogg", "wind.snd", "wind.wav"}));
}

// The trees the scan opens read as scans; any other editor-mode tree does not.
TEST_F(ResourceInformationTest, TheScansTreesReadAsScansAndNoOtherEditorTreeDoes) {
    // The fixture's SetUp() has already run InitAllTypes() without this class, so the class is
    // registered here and the types are initialised again before a scene uses it.
    CScanProbe::StaticClassInfo();
    ASSERT_TRUE(InitAllTypes());
    PutScene("probe.kyvemap", 1, {{"CScanProbe", "Probe", {}}});
    PutProject("probe.kyveproject", false, {{"Probe", "probe.kyvemap"}}, {});
    ASSERT_TRUE(Start());
    CScanProbe::Seen().clear();
    manager_->CollectProjectResources("probe.kyveproject", false, false, false);
    // One entry and not two: the collection loads the scene's single probe once.
    EXPECT_EQ(CScanProbe::Seen(), (std::vector<bool>{true}));

    const auto editor = std::dynamic_pointer_cast<CHierarchy>(core_->CreateHierarchy(true, false));
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->IsResourceScan());
    CScanProbe::Seen().clear();
    editor->LoadHierarchyFile("probe.kyvemap", true);
    EXPECT_EQ(CScanProbe::Seen(), (std::vector<bool>{false}));
    editor->Clear();
}

// Each way of naming a sound is found as the sound manager finds the name, by the name as it
// stands: a script brings its samples, an audio file comes alone, a name without its extension
// is no file, and a picture's file field names no sound. Shown texts and list keys join the
// keys; what the files lack is named with its object and field.
TEST_F(ResourceInformationTest, SoundsAndKeysNamedByMarkedFieldsListsAndCodeAreFoundOrNamedAsMissing) {
    CNamesProbe::StaticClassInfo();
    ASSERT_TRUE(InitAllTypes());
    PutStandardProject(false);
    PutScene("names.kyvemap", 3,
             {{"CNamesProbe", "Script", {{"Plain sound", "door.snd"}, {"Shown text", "HALL_SIGN"}}},
              {"CNamesProbe", "Audio", {{"Plain sound", "unused.wav"}, {"Filtered sound", "unused.ogg"}}},
              {"CNamesProbe", "No extension", {{"Plain sound", "wind"}, {"Filtered sound", "door"}}},
              {"CNamesProbe", "Picture", {{"Picture", "key.png"}}},
              {"CNamesProbe", "Keys", {{"Steps", "HO_KEY|NO_STEP"}, {"Shown text", "NO_HELP"}}},
              {"CNamesProbe", "Code", {{"Code", "wind"}}},
              {"CNamesProbe", "Lost code", {{"Code", "gone"}}}});
    // The project lists this scene alone. The hall and attic files lie in the folder too, but
    // their names, such as the hall's unknown caption key, must not turn up below.
    PutProject("names.kyveproject", false, {{"Names", "names.kyvemap"}}, {});
    Put("key.png", "picture bytes");
    // Replaces the standard spreadsheet, and must come before Start(), which loads it. NO_STEP,
    // NO_HELP and CODE_gone are left out so that they count as missing.
    PutTexts({{"HALL_SIGN", "The hall"}, {"HO_KEY", "Golden key"}, {"CODE_wind", "Wind"}});
    ASSERT_TRUE(Start());
    manager_->CollectProjectResourcesWithReports("names.kyveproject");
    // door.snd brings creak.wav and door.wav, the code "wind" brings wind.snd and wind.wav, and
    // the two unused files are here because the "Audio" object names them directly.
    EXPECT_EQ(Used(), (Strings{"creak.wav", "door.snd", "door.wav", "unused.ogg", "unused.wav", "wind.snd", "wind.wav"}));
    Strings missing;
    for (const SMissingResource& entry : manager_->GetMissing())
        missing.push_back(entry.file + " " + entry.objectPath + " \"" + entry.field + "\" " +
                          (entry.sound ? "sound " : "text ") + entry.name);
    // Objects come in scene order, but fields do not follow the scene text: "Keys" writes "Steps"
    // first, yet "Shown text" leads here, as it does in RegisterMembers(). For names built by code
    // the sound precedes the key.
    EXPECT_EQ(missing, (Strings{"names.kyvemap names.No extension \"Plain sound\" sound wind",
                                "names.kyvemap names.No extension \"Filtered sound\" sound door",
                                "names.kyvemap names.Keys \"Shown text\" text NO_HELP",
                                "names.kyvemap names.Keys \"Steps\" text NO_STEP",
                                "names.kyvemap names.Lost code \"\" sound gone.snd",
                                "names.kyvemap names.Lost code \"\" text CODE_gone"}));
    const std::string lines = Report("missingTexts.html");
    for (const char* key : {"<b>NO_HELP</b> (names.Keys)", "<b>NO_STEP</b> (names.Keys)", "<b>CODE_gone</b> (names.Lost code)"})
        EXPECT_NE(lines.find(key), std::string::npos) << key << " in " << lines;
    const std::string sheet = Report("usedTexts.xml");
    // The brackets around the key make it match only as the whole text of an element, not as part
    // of a longer one.
    for (const char* key : {"HALL_SIGN", "HO_KEY", "CODE_wind"})
        EXPECT_NE(sheet.find(std::string(">") + key + "<"), std::string::npos) << key;
}

// The names of a scene read from a tree loaded before the collection give what loading the
// file gives: the sounds, the missing names in order with their files, and every report.
TEST_F(ResourceInformationTest, NamesKeptFromLoadedScenesGiveTheSameCollectionOnce) {
    CNamesProbe::StaticClassInfo();
    ASSERT_TRUE(InitAllTypes());
    PutStandardProject(false);
    PutScene("names.kyvemap", 3,
             {{"CNamesProbe", "Script", {{"Plain sound", "door.snd"}, {"Shown text", "HALL_SIGN"}}},
              {"CNamesProbe", "No extension", {{"Plain sound", "wind"}, {"Filtered sound", "door"}}},
              {"CNamesProbe", "Keys", {{"Steps", "HO_KEY|NO_STEP"}, {"Shown text", "NO_HELP"}}},
              {"CNamesProbe", "Code", {{"Code", "wind"}}},
              {"CNamesProbe", "Lost code", {{"Code", "gone"}}},
              {"CHOItem", "Coin", {{"HO Item name", "HO_COIN"}, {"Texture Name", "coin.png"}}}});
    PutProject("both.kyveproject", false,
               {{"Hall", "hall.kyvemap"}, {"Names", "names.kyvemap"}, {"Lost", "lost.kyvemap"},
                {"Attic", "attic.kyvemap"}},
               {{"music.ogg", false}});
    ASSERT_TRUE(Start());
    const char* const reports[] = {"missingTexts.html", "usedSoundsAndMusic.html", "usedTexts.xml", "hoItems.html"};
    // Reads manager_ at the time of the call, so after the manager is replaced below the same
    // lambda lists the new one's entries.
    const auto missing = [&] {
        Strings lines;
        for (const SMissingResource& entry : manager_->GetMissing())
            lines.push_back(entry.file + " " + entry.objectPath + " \"" + entry.field + "\" " +
                            (entry.sound ? "sound " : "text ") + entry.name);
        return lines;
    };
    manager_->CollectProjectResourcesWithReports("both.kyveproject");
    const Strings used = Used();
    const Strings named = missing();
    // The names scene alone gives six missing names: two each from "No extension", "Keys" and
    // "Lost code". Without this floor, two empty lists would compare equal.
    ASSERT_GE(named.size(), 6u);
    // The reports are kept as text because the second collection writes to the same paths.
    Strings written;
    for (const char* report : reports)
        written.push_back(Report(report));

    // A fresh manager, so that its tables hold only what the second collection finds.
    manager_ = CResourceInformationManager::CreateInstance();
    for (const char* scene : {"hall.kyvemap", "names.kyvemap", "attic.kyvemap"}) {
        const auto tree = CreateScanHierarchy();
        ASSERT_TRUE(tree && tree->LoadHierarchyFile(scene, true)) << scene;
        // Names are kept under the file name the project uses for the scene, and must be taken
        // before Clear() empties the tree.
        manager_->KeepSceneNames(scene, *tree);
        tree->Clear();
        // Only the kept names can give the collection this scene now.
        std::filesystem::remove(dir_.Path() / "Game" / scene);
    }
    // With the old files gone, a report that the second collection did not write cannot pass on
    // the first one's copy.
    for (const char* report : reports)
        std::filesystem::remove(Dumps(report));
    manager_->CollectProjectResourcesWithReports("both.kyveproject");
    EXPECT_EQ(Used(), used);
    EXPECT_EQ(missing(), named);
    for (std::size_t index = 0; index < std::size(reports); ++index)
        EXPECT_EQ(Report(reports[index]), written[index]) << reports[index];

    // The names serve one collection: the next finds the scenes gone.
    manager_->CollectProjectResourcesWithReports("both.kyveproject");
    // The manager is the same as in the collection before, so this also shows that missing names
    // do not carry over into the next report.
    EXPECT_EQ(Report("missingTexts.html").find("NO_HELP"), std::string::npos);
}

TEST_F(ResourceInformationTest, AProjectThatDoesNotLoadChangesNothing) {
    PutStandardProject(false);
    // The text breaks off inside the OBJECT tag, so this file exists but cannot be parsed, while
    // absent.kyveproject does not exist at all.
    Put("broken.kyveproject", "<HIERARCHY><OBJECT NAME=\"x\" CLASSNAME=\"CHierarchyRoot\"");
    ASSERT_TRUE(Start());
    for (const char* file : {"absent.kyveproject", "broken.kyveproject"}) {
        SCOPED_TRACE(file);
        manager_->CollectProjectResourcesWithReports(file);
        EXPECT_TRUE(Used().empty());
        EXPECT_FALSE(std::filesystem::exists(dir_.File("dumps")));
    }
    // One message for each of the two files.
    EXPECT_EQ(manager_->GetMessages().size(), 2u);
}

TEST_F(ResourceInformationTest, AProjectOutsideAHierarchyGivesItsScenesButNoSongsAndNoReport) {
    PutStandardProject(false);
    ASSERT_TRUE(Start());
    CHierarchyFileLoads loads;
    const std::shared_ptr<CProject> project = LoadProject(*core_, loads, "fixture.kyveproject", false, true);
    ASSERT_TRUE(project);
    // Holds the tree while the project is detached from it, so that it can be given back and
    // cleared at the end.
    const auto tree = std::dynamic_pointer_cast<CHierarchy>(project->GetHierarchy());
    ASSERT_TRUE(tree);
    project->SetHierarchy(nullptr);
    // All three flags are true, yet no dumps folder appears. The sounds match those of the
    // standard project except for music.ogg, its one plain song.
    manager_->CollectFromProject(project, true, true, true);
    EXPECT_EQ(Used(), (Strings{"creak.wav", "door.snd", "door.wav", "wind.snd", "wind.wav"}));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("dumps")));
    project->SetHierarchy(tree);
    tree->Clear();
}

TEST_F(ResourceInformationTest, TheStateComparesExactlyAndThePackageWriterIgnoresCase) {
    PutStandardProject(false);
    ASSERT_TRUE(Start());
    manager_->CollectProjectResources("fixture.kyveproject", false, false, false);
    // In both queries 0 stands for a used file and 2 for one that is not. GetResourceState() takes
    // "Music.ogg" for another name than "music.ogg"; GetResourceUse() finds it in either case.
    EXPECT_EQ(manager_->GetResourceState("music.ogg"), 0);
    EXPECT_TRUE(manager_->IsResourceUsed("music.ogg"));
    EXPECT_EQ(manager_->GetResourceState("Music.ogg"), 2);
    EXPECT_FALSE(manager_->IsResourceUsed("Music.ogg"));
    EXPECT_EQ(manager_->GetResourceState("unused.wav"), 2) << "a file that exists but is not used";
    EXPECT_EQ(manager_->GetResourceUse("Music.ogg"), 0);
    EXPECT_EQ(manager_->GetResourceUse("MUSIC.OGG"), 0);
    EXPECT_EQ(manager_->GetResourceUse("bonus.ogg"), 2);
}

// The package writer with the manager as its question, over the fixture's files, one of them
// spelt on disk in another case than the sound definition names it.
TEST_F(ResourceInformationTest, PackagesHoldTheUsedFilesOnly) {
    PutStandardProject(false);
    // The standard project has already written creak.wav. It is removed so that Creak.WAV is the
    // only spelling on disk, while door.snd still asks for creak.wav.
    std::filesystem::remove(dir_.Path() / "Game" / "creak.wav");
    Put("Creak.WAV", "creak bytes");
    ASSERT_TRUE(Start());
    manager_->CollectProjectResources("fixture.kyveproject", false, false, false);

    SFileSystemServices services = Services();
    // Passes a raw pointer, which keeps nothing alive: manager_ must stay in place until
    // BuildPackages() has returned.
    services.packageBuild = [this](SPackageBuildServices& build) { build.resources = manager_.get(); };
    auto builder = MakeFileSystem(Roots("Game"), services);
    ASSERT_TRUE(builder->BuildPackages("", true, false, false));
    const std::string package = dir_.File("Game.kyv");
    ASSERT_TRUE(std::filesystem::exists(package));
    // The script prints names with the four listed extensions only, in Python's sort order, which
    // puts capitals before small letters.
    const Strings listing =
        Python("import subprocess, sys\n"
               "out = subprocess.run([sys.executable, '" + DataFile("io/read_package.py") + "', sys.argv[1], "
               "'--form', '" + std::string(IsPackagePlainForm() ? "plain" : "scrambled") +
                   "'], capture_output=True, text=True, check=True).stdout\n"
                   "for line in sorted(out.splitlines()):\n"
                   "    name = line.split('\\t')[0]\n"
                   "    if name.lower().rsplit('.', 1)[-1] in ('wav', 'ogg', 'snd', 'png'): print(name)\n",
               package);
    // unused.wav, unused.ogg and bonus.ogg are in the folder but not in the package. Creak.WAV is
    // matched without regard to case and stored under its spelling on disk.
    EXPECT_EQ(listing, (Strings{"Creak.WAV", "door.snd", "door.wav", "music.ogg", "wind.snd", "wind.wav"}));
}

TEST_F(ResourceInformationTest, UsedTexturesComeFromTheDumpWithTheMoviesTheyPlay) {
    Put("intro.veltomovie", "<movie source=\"intro.webm\"/>");
    Put("intro.webm", "webm bytes");
    Put("usedtextures.dump", "<used_textures>\n\t<texture name=\"intro.veltomovie\"/>\n\t<texture name=\"Key.png\"/>\n"
                             "\t<texture name=\"gone.veltomovie\"/>\n</used_textures>\n");
    ASSERT_TRUE(Start());
    manager_->LoadUsedTextures("none.kyveres");
    // none.kyveres was never written, so the names come from the dump. Key.png and gone.veltomovie
    // have no files and still count, with their case kept; intro.webm is added through the source
    // named in intro.veltomovie.
    EXPECT_EQ(Used(), (Strings{"Key.png", "gone.veltomovie", "intro.veltomovie", "intro.webm"}));
}

TEST_F(ResourceInformationTest, UsedTexturesComeFromTheResourcesTreeLowerCased) {
    const auto resources = [](const std::string& inner) {
        return "<HIERARCHY><OBJECT NAME=\"resources\" CLASSNAME=\"CProject_ResourcesRoot\" "
               "GUID=\"7:72:0:0:0:0:0:0:0:0:1\">" + inner + "</OBJECT></HIERARCHY>";
    };
    // The number ends the GUID and has to differ for each object of a file: groups take 2 and 3,
    // the two textures below 4 and 5, the root 1.
    const auto group = [](const std::string& name, int guid, const std::string& inner) {
        return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"CProject_TextureResources\" GUID=\"7:72:0:0:0:0:0:0:0:0:" +
               std::to_string(guid) + "\">" + inner + "</OBJECT>";
    };
    const std::string nodes = "<OBJECT NAME=\"Key.PNG\" CLASSNAME=\"CProject_TextureResource\" "
                              "GUID=\"7:72:0:0:0:0:0:0:0:0:4\"/><OBJECT NAME=\"\xC3\x84pfel.png\" "
                              "CLASSNAME=\"CProject_TextureResource\" GUID=\"7:72:0:0:0:0:0:0:0:0:5\"/>";
    Put("good.kyveres", resources(group("textures", 2, group("used", 3, nodes))));
    Put("nounused.kyveres", resources(group("textures", 2, group("unused", 3, nodes))));
    Put("notextures.kyveres", resources(group("sounds", 2, group("used", 3, nodes))));
    Put("empty.kyveres", "<HIERARCHY/>");
    ASSERT_TRUE(Start());
    // These run before the good file, while nothing is used yet, so an empty list shows that each
    // adds nothing. In turn they lack any object, the "textures" group, the "used" group and the
    // file itself.
    for (const char* file : {"empty.kyveres", "notextures.kyveres", "nounused.kyveres", "absent.kyveres"}) {
        manager_->LoadUsedTextures(file);
        EXPECT_TRUE(Used().empty()) << file;
    }
    manager_->LoadUsedTextures("good.kyveres");
    // The bytes C3 84 are a capital A with umlaut in UTF-8 and C3 A4 the small one, so
    // lower-casing reaches beyond ASCII.
    EXPECT_EQ(Used(), (Strings{"key.png", "\xC3\xA4pfel.png"}));
}

TEST(ResourceInformationInstance, EachCallMakesANewManagerAndTheLatestIsKnownWhileItLives) {
    auto first = CResourceInformationManager::CreateInstance();
    auto second = CResourceInformationManager::CreateInstance();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(CResourceInformationManager::GetLatest(), second);
    first.reset();
    EXPECT_EQ(CResourceInformationManager::GetLatest(), second) << "an older manager leaves the latest alone";
    second.reset();
    // GetLatest() does not keep the manager alive: once the last owner lets go it gives null, and
    // it does not fall back to an older one.
    EXPECT_FALSE(CResourceInformationManager::GetLatest());
}

// ".." is refused only as a whole path part, so "a..b.png" and "..png" pass while "items/.." does
// not. Backslashes part names as slashes do, and a leading separator is refused. A letter before
// the colon reads as a drive, a digit does not, so "1:x.png" passes.
TEST(ResourcePictureNames, OnlyNamesThatStayInThePicturesFolderAreSafe) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"key.png", true},         {"items/key.png", true},  {"a..b.png", true},    {"..png", true},
        {"", false},               {"../x.png", false},      {"../../x.png", false}, {"a/../../x.png", false},
        {"a\\..\\x.png", false},   {"..", false},            {"/etc/x.png", false}, {"\\x.png", false},
        {"C:x.png", false},        {"c:\\x.png", false},     {"items/..", false},    {"1:x.png", true},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(IsSafePictureName(entry.name), entry.safe) << entry.name;
}

} // namespace
} // namespace Velto::Test
