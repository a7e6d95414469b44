#pragma once
// A fixture project for the resource information manager over a real headless engine core:
// the project file, its scene files, sound definitions, a text spreadsheet and pictures are
// written as text into the core's game folder, and the core's own file system, sound manager
// and locale system serve them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/kyve_interface.h"
#include "engine/engine_fixture.h"
#include "game/objects/game_classes.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/file_system.h"
#include "io/locale_system.h"
#include "reflection/rtti_system.h"
#include "support/test_support.h"
#include "tools/resourceinfo/resource_information_manager.h"

namespace Velto::Test {

using Strings = std::vector<std::string>;

// One object of a scene file: class, name and its properties.
struct SceneObject {
    std::string className;
    std::string name;
    std::vector<std::pair<std::string, std::string>> properties;
};

class ResourceProjectFixture : public EngineCoreFixture {
protected:
    void SetUp() override {
        EngineCoreFixture::SetUp();
        RegisterHierarchyClasses();
        RegisterGameClasses();
        ASSERT_TRUE(InitAllTypes());
        WriteConfig("<OPTION NAME=\"RendererType\">Null</OPTION><OPTION NAME=\"FileSystem.NoPacks\">1</OPTION>");
        std::filesystem::create_directories(dir_.Path() / "Game");
    }

    // A file of the game folder.
    void Put(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = dir_.Path() / "Game" / relative;
        std::filesystem::create_directories(path.parent_path());
        WriteFileBytes(path.string(), bytes);
    }
    std::string Dumps(const std::string& name) const { return dir_.File("dumps/" + name); }
    std::string Report(const std::string& name) const { return ReadFileBytes(Dumps(name)); }

    static std::string Escaped(const std::string& text) {
        std::string out;
        for (const char c : text) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
            }
        }
        return out;
    }

    // A scene file of the objects under one root; fileIndex keeps the GUIDs apart.
    void PutScene(const std::string& file, int fileIndex, const std::vector<SceneObject>& objects) const {
        const std::string guid = "7:71:" + std::to_string(fileIndex) + ":0:0:0:0:0:0:0:";
        std::string text = "<HIERARCHY>\n\t<OBJECT NAME=\"" + file.substr(0, file.find('.')) +
                           "\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + guid + "1\">\n";
        int next = 2;
        for (const SceneObject& object : objects) {
            text += "\t\t<OBJECT NAME=\"" + Escaped(object.name) + "\" CLASSNAME=\"" + object.className +
                    "\" GUID=\"" + guid + std::to_string(next++) + "\">\n\t\t\t<SCHEMA>\n";
            for (const auto& [name, value] : object.properties)
                text += "\t\t\t\t<PROPERTY NAME=\"" + Escaped(name) + "\">" + Escaped(value) + "</PROPERTY>\n";
            text += "\t\t\t</SCHEMA>\n\t\t</OBJECT>\n";
        }
        Put(file, text + "\t</OBJECT>\n</HIERARCHY>\n");
    }

    // A project file: scene nodes (name, file) and songs (file, collector's edition only).
    void PutProject(const std::string& file, bool collectorsEdition, const std::vector<std::pair<std::string, std::string>>& scenes,
                    const std::vector<std::pair<std::string, bool>>& songs) const {
        const std::string guid = "7:70:0:0:0:0:0:0:0:0:";
        std::string text = "<HIERARCHY>\n\t<OBJECT NAME=\"project\" CLASSNAME=\"CProject\" GUID=\"" + guid +
                           "1\">\n\t\t<SCHEMA>\n\t\t\t<PROPERTY NAME=\"is_ce\">" + (collectorsEdition ? "1" : "0") +
                           "</PROPERTY>\n\t\t</SCHEMA>\n";
        int next = 2;
        for (const auto& [name, scene] : scenes)
            text += "\t\t<OBJECT NAME=\"" + name + "\" CLASSNAME=\"CProject_Location\" GUID=\"" + guid +
                    std::to_string(next++) + "\">\n\t\t\t<SCHEMA>\n\t\t\t\t<PROPERTY NAME=\"Filename\">" + scene +
                    "</PROPERTY>\n\t\t\t</SCHEMA>\n\t\t</OBJECT>\n";
        for (const auto& [song, onlyCE] : songs)
            text += "\t\t<OBJECT NAME=\"" + song + "\" CLASSNAME=\"CProject_Song\" GUID=\"" + guid +
                    std::to_string(next++) + "\">\n\t\t\t<SCHEMA>\n\t\t\t\t<PROPERTY NAME=\"Filename\">" + song +
                    "</PROPERTY>\n\t\t\t\t<PROPERTY NAME=\"Editor Only.CE_Only\">" + (onlyCE ? "1" : "0") +
                    "</PROPERTY>\n\t\t\t</SCHEMA>\n\t\t</OBJECT>\n";
        Put(file, text + "\t</OBJECT>\n</HIERARCHY>\n");
    }

    // The text spreadsheet, rows in the order given.
    void PutTexts(const std::vector<std::pair<std::string, std::string>>& rows) const {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
                           "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                           "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                           " <ss:Worksheet ss:Name=\"Texts\">\n  <Table>\n";
        for (const auto& [key, value] : rows)
            text += "   <Row>\n    <Cell><Data ss:Type=\"String\">" + Escaped(key) +
                    "</Data></Cell>\n    <Cell><Data ss:Type=\"String\">" + Escaped(value) + "</Data></Cell>\n   </Row>\n";
        Put("text.xml", text + "  </Table>\n </ss:Worksheet>\n</Workbook>\n");
    }

    // The standard fixture: two scenes sharing a sound definition, one scene whose keys all
    // exist, a node whose file is missing, a plain song and a collector's edition song.
    void PutStandardProject(bool collectorsEdition) const {
        PutScene("hall.kyvemap", 1,
                 {{"CLabel", "Sign", {{"Caption", "HALL_SIGN"}}},
                  {"CLabel", "Note", {{"Caption", "NO_<SUCH>_KEY"}}},
                  {"CLabel", "Door", {{"Caption", "door"}}},
                  {"CAmbientSound", "Wind", {{"Sound", "wind.snd"}}},
                  {"CHOItem", "Key", {{"HO Item name", "HO_KEY"}, {"Texture Name", "key.png"}}}});
        PutScene("attic.kyvemap", 2,
                 {{"CLabel", "Sign", {{"Caption", "HALL_SIGN"}}}, {"CAmbientSound", "Wind", {{"Sound", "wind.snd"}}}});
        PutProject("fixture.kyveproject", collectorsEdition,
                   {{"Hall", "hall.kyvemap"}, {"Attic", "attic.kyvemap"}, {"Lost", "lost.kyvemap"}},
                   {{"music.ogg", false}, {"bonus.ogg", true}});
        Put("wind.snd", R"(<S><CSample><F FileName="wind.wav"/></CSample></S>)");
        Put("door.snd", R"(<S><CSample><F FileName="door.wav"/><F FileName="creak.wav"/></CSample></S>)");
        for (const char* name : {"wind.wav", "door.wav", "creak.wav", "music.ogg", "bonus.ogg", "unused.wav",
                                 "unused.ogg"})
            Put(name, std::string("sound bytes of ") + name);
        PutTexts({{"HALL_SIGN", "The hall"}, {"HO_KEY", "Golden key"}, {"door", "A door"}, {"GAME_TITLE", "Fixture"}});
    }

    // Starts the core over the files written so far and loads the text spreadsheet.
    bool Start() {
        core_ = CreateEngineCore(startup_);
        if (!core_)
            return false;
        if (const std::shared_ptr<ILocaleSystem> locale = core_->GetLocaleSystem())
            locale->LoadTexts({"text.xml"});
        manager_ = core_->GetResourceInformationManager();
        return manager_ != nullptr;
    }

    Strings Used() const {
        return Strings(manager_->GetUsedResources().begin(), manager_->GetUsedResources().end());
    }

    // What a python3 script prints for the file, line by line.
    Strings Python(const std::string& script, const std::string& argument) const {
        const std::string file = dir_.File("script.py");
        const std::string out = dir_.File("python.txt");
        WriteFileBytes(file, script);
        EXPECT_EQ(RunTool("/usr/bin/python3 '" + file + "' '" + argument + "' > '" + out + "'"), 0);
        Strings lines;
        std::istringstream text(ReadFileBytes(out));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }

    IKyve* core_ = nullptr;
    std::shared_ptr<CResourceInformationManager> manager_;
};

} // namespace Velto::Test
