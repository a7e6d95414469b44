// Writes the seed files that only the engine or its test fixtures make: saved
// hierarchies in every form (the demo project and a small tree with a trigger),
// compressed streams, atlas tables, load descriptions, the texture fixtures, lip-sync
// binaries, a curve pack and the player's files (profiles, the global profile, achievement
// progress, saved games).
// Usage: fuzz_seed_writer <seed folder>; one subfolder per harness.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/caf_builder.h"
#include "game/profiles/profile.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy_support.h"
#include "io/compressed_stream_writer.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "player_fixtures.h"
#include "scene/curve.h"
#include "support/byte_streams.h"
#include "support/test_support.h"
#include "support/texture_fixtures.h"
#include "widgets/lip_data.h"

namespace {

using Velto::Test::LeF32;
using Velto::Test::LeText;
using Velto::Test::LeU32;

// Set once by main from its first argument, before the writers run; Put builds each path on it, so
// nothing here may call Put earlier.
std::filesystem::path root;

// Makes the harness's folder on demand, so writers need no setup order. Harness and name together
// form the path, so names have to differ within one harness.
void Put(const std::string& harness, const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(root / harness);
    Velto::Test::WriteFileBytes((root / harness / name).string(), bytes);
}
// For the engine's memory writers, whose bytes come as a vector. The string is built from the
// iterator range, so zero bytes inside the data are kept.
void Put(const std::string& harness, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    Put(harness, name, std::string(bytes.begin(), bytes.end()));
}

// Every saved form of the hierarchy's tree.
void SaveForms(Velto::CHierarchy& hierarchy, const std::string& name) {
    {
        // Each form gets a fresh writer, so a file holds one form only. The bytes are put only
        // after a save that reports success, and one save seeds two harnesses.
        auto writer = std::make_shared<Velto::CMemoryStreamWriter>();
        if (hierarchy.Save(writer)) {
            Put("hierarchy_binary", name, writer->GetBytes());
            Put("object_stream", name, writer->GetBytes());
        }
    }
    {
        auto writer = std::make_shared<Velto::CMemoryStreamWriter>();
        if (hierarchy.SaveCompressed(writer)) {
            Put("hierarchy_compressed", name, writer->GetBytes());
            Put("compressed_stream", name, writer->GetBytes());
        }
    }
    {
        Velto::CMemoryStreamWriter writer;
        // The raw form takes the object to write, so the hierarchy must have a root here; unlike
        // the other forms there is no result to test.
        hierarchy.SaveRaw(writer, *hierarchy.GetRoot());
        Put("hierarchy_raw", name, writer.GetBytes());
        Put("object_fields", name, writer.GetBytes());
        // Each direct child of the root is also written on its own, as the tree's name, an
        // underscore and the child's name: a child Knob in the tree "door" gives "door_Knob".
        // Deeper objects get no file of their own.
        for (const Velto::CHierarchyObject* child : hierarchy.GetRoot()->GetChildren()) {
            Velto::CMemoryStreamWriter one;
            hierarchy.SaveRaw(one, *child);
            Put("object_fields", name + "_" + child->GetName(), one.GetBytes());
        }
    }
    {
        Velto::Test::ByteStringWriter writer;
        if (hierarchy.SaveToXmlStream(writer)) {
            Put("hierarchy_xml", name, writer.Bytes());
            Put("xml_node", name, writer.Bytes());
            Put("xml_sax", name, writer.Bytes());
        }
    }
}

void WriteHierarchies(const std::string& demoProject) {
    Velto::Fuzz::Engine();
    {
        // The inner scope ends the demo project's hierarchy before the small tree below is built.
        Velto::Fuzz::ScopedHierarchy hierarchy;
        const std::string text = Velto::Test::ReadFileBytes(demoProject);
        Velto::Test::ByteStringReader reader(text);
        auto node = Velto::LoadXML(&reader);
        // A project that does not parse or load only drops the "demo_project" seeds; the small
        // tree is still written.
        if (node && hierarchy->LoadFromXml(*node)) SaveForms(*hierarchy, "demo_project");
    }
    Velto::Fuzz::ScopedHierarchy hierarchy;
    auto door = hierarchy->NewObject("Door", "CHierarchyObject2D", nullptr);
    auto knob = hierarchy->NewObject("Knob", "CHierarchyObject2D", door);
    hierarchy->NewObject("Logic", "CActionLogic", door);
    hierarchy->NewObject("Check", "CCondition", knob);
    // A trigger needs both of its ends, so it is connected only if both objects were made.
    if (door && knob) door->ConnectTrigger("OnFlightFinished", knob, "SetAlpha", false);
    SaveForms(*hierarchy, "door");
}

void WriteCompressedStreams() {
    // Declared outside the block because it has to outlive the compressing writer: the block
    // finishes and destroys that writer first, and the bytes are read from the target afterwards.
    auto target = std::make_shared<Velto::CMemoryStreamWriter>();
    {
        Velto::CCompressedStreamWriter writer(target);
        writer.Write32(std::uint32_t(7));
        writer.WriteString("a string inside a compressed stream");
        std::string pattern;
        // A long text that repeats every 23 characters, from 'a' to 'w' (character 23 is 'a'
        // again), so it compresses well while its unpacked length stays at 100000.
        for (int i = 0; i < 100000; ++i) pattern.push_back(static_cast<char>('a' + i % 23));
        writer.WriteString(pattern);
        writer.Finish();
    }
    Put("compressed_stream", "strings", target->GetBytes());
}

// The size field counts the header as well: one byte of kind, one of version and four of size make
// the 6, so a 4-byte body is stored with size 10. The braces matter too: in parentheses the two
// characters would be taken as a count and a fill character.
std::string Chunk(int kind, int version, const std::string& body) {
    return std::string{static_cast<char>(kind), static_cast<char>(version)} +
           LeU32(static_cast<std::uint32_t>(6 + body.size())) + body;
}

void WriteAtlases() {
    // Version 2 appends two more integers, 8 bytes, to the version 1 layout. The atlas below holds
    // one entry of each, so both layouts are in the seed.
    auto entry = [](const std::string& path, int version) {
        std::string body = LeText(path) + LeF32(0) + LeF32(10) + LeF32(0) + LeF32(10) + std::string(1, '\1');
        if (version >= 2) body += LeU32(20) + LeU32(30);
        return Chunk(4, version, body);
    };
    // The 2 before the entries is their count and must change with the number of entries appended.
    const std::string atlas = Chunk(3, 1, LeText("Sheet") + LeF32(256) + LeF32(128) + LeU32(2) + entry("a.png", 1) +
                                             entry("b.png", 2));
    // The chunks nest by kind, 1 around 2 around 3 around 4, with a count of 1 before each of the
    // inner chunks 2 and 3. Each body is complete before Chunk measures it, so the outer sizes
    // cover everything inside.
    Put("atlas_binary", "two_entries", Chunk(1, 1, LeU32(1) + Chunk(2, 1, LeU32(1) + atlas)));
}

void WriteLoadInfos() {
    // A count followed by that many texts; an empty list is just the count 0, as for "en" below.
    auto list = [](const std::vector<std::string>& texts) {
        std::string bytes = LeU32(static_cast<std::uint32_t>(texts.size()));
        for (const std::string& text : texts) bytes += LeText(text);
        return bytes;
    };
    auto block = [&](const std::string& tag) {
        // Built apart so that its byte length can be written before it: two floats, hence 8.
        std::string zoom = LeF32(2.0f) + LeF32(1.5f);
        return list({tag + "_pkg", "shared"}) + list({tag + "_loc"}) + list({tag + ".xml"}) + LeText(tag + ".kyvefont") +
               LeText("webm") + LeU32(5) + LeU32(static_cast<std::uint32_t>(zoom.size())) + zoom + std::string(1, '\1');
    };
    std::string bytes = LeU32(0x1234) + LeU32(2) + LeText("de") + list({"Game_de"}) + LeText("en") + list({}) + "\x01";
    bytes += LeU32(2);
    for (const std::string name : {"other", "windows"}) {
        // Every text that takes the tag differs between the blocks, such as "other.xml" and
        // "windows.xml". The block's byte length goes before it, so it has to be built first.
        const std::string b = block(name);
        bytes += LeText(name) + LeU32(static_cast<std::uint32_t>(b.size())) + b;
    }
    Put("load_info_binary", "two_devices", bytes);
}

void WriteTextures() {
    const auto& fixtures = Velto::Test::TextureFixtures::Get();
    // Without the tool only the texture seeds are left out; main goes on with the other writers.
    if (!fixtures.made) {
        std::fprintf(stderr, "seed writer: ImageMagick could not make the texture files\n");
        return;
    }
    for (const std::string& name : fixtures.names) {
        const std::string bytes = fixtures.Bytes(name);
        // For a name without a dot, rfind gives npos and adding 1 wraps to 0, so the whole name is
        // compared. An extension not listed below writes nothing.
        const std::string extension = name.substr(name.rfind('.') + 1);
        if (extension == "dds") {
            Put("texture_dds", name, bytes);
            Put("image_dds", name, bytes);
        } else if (extension == "pvr") {
            Put("texture_pvr", name, bytes);
        } else if (extension == "pkm") {
            Put("texture_pkm", name, bytes);
        } else if (extension == "vtex") {
            Put("texture_container", name, bytes);
        } else if (extension == "bmp") {
            Put("hitmap_bmp", name, bytes);
            Put("image_bmp", name, bytes);
        } else if (extension == "png") {
            Put("image_png", name, bytes);
        }
    }
}

// ffmpeg writes no AAC in CAF: its ADTS packets go into one as the decoder's tests build it.
void WriteAacCaf() {
    Velto::Test::TempDir dir;
    const std::string adts = dir.File("x.aac");
    // The output path is in single quotes so that a space in it does not split the argument. A
    // non-zero result skips both CAF seeds.
    if (Velto::Test::RunTool("ffmpeg -nostdin -v error -y -f lavfi -i 'sine=frequency=440:sample_rate=8000:duration=0.3'"
                             " -c:a aac -b:a 32k -f adts '" + adts + "'") != 0) {
        std::fprintf(stderr, "seed writer: ffmpeg could not make the AAC stream\n");
        return;
    }
    const Velto::Test::AdtsStream stream = Velto::Test::SplitAdts(Velto::Test::ReadFileBytes(adts));
    // 0.3 s at 8000 Hz is 2400 samples, so the rate and length given here must follow the ffmpeg
    // command if that changes. The two files differ only in the last argument.
    Put("audio_caff", "aac_cookie.caf", Velto::Test::AacCaf(stream, 8000, 1, 2400, true));
    Put("audio_caff", "aac.caf", Velto::Test::AacCaf(stream, 8000, 1, 2400, false));
}

// The binary lip-sync forms and a curve pack, as the engine's writers make them.
void WriteLipSyncAndCurves() {
    Velto::CMemoryStreamWriter timeline;
    Velto::WriteLipTimelineBinary({{0, Velto::MouthCodeOf("AI")}, {120, Velto::MouthCodeOf("Th")},
                                   {300, Velto::kClosedMouth}},
                                  timeline);
    Put("lip_sync", "line.lipbtex", timeline.GetBytes());
    Velto::CMemoryStreamWriter character;
    // Two mouth codes share one picture on purpose of coverage: the seed holds a repeated file
    // name beside a distinct one.
    Velto::WriteCharacterBinary({{Velto::MouthCodeOf("AI"), "mouth_ai.png"}, {Velto::MouthCodeOf("E"), "mouth_ai.png"},
                                 {Velto::kClosedMouth, "mouth_x.png"}},
                                character);
    Put("lip_sync", "hero.lipbcha", character.GetBytes());

    Velto::CMemoryStreamWriter pack;
    // The number of curves, written ahead of them; it must equal the count of names in the loop
    // below.
    pack.Write32(std::int32_t{2});
    for (const char* name : {"Fade", "Bounce"}) {
        Velto::CCatmulRomSpline spline(name, "seed.curves");
        for (const Velto::vec2& point : {Velto::vec2{0.0f, 0.0f}, Velto::vec2{0.4f, 1.2f}, Velto::vec2{1.0f, 1.0f}})
            spline.AddPoint(point);
        spline.Bake(16);
        spline.Save(pack);
    }
    Put("curve_pack", "seed.curves", pack.GetBytes());
}

// The player-file harnesses take a first byte that places the input (see each harness).
std::string Placed(int mode, const std::string& bytes) { return std::string(1, static_cast<char>(mode)) + bytes; }

void WritePlayerFiles() {
    Velto::Fuzz::Engine();
    const std::string ann = Velto::Fuzz::ProfileDocument("Ann", 1);
    // The name holds characters that XML text or attributes have to escape, and a carriage return;
    // the negative played time below adds a signed value to the same document.
    Velto::CProfile odd("A & <B> \"C\"\r", 12);
    odd.SetDifficulty(2);
    odd.SetLeftHandedMode(true);
    odd.SetPlayedTime(1, -7);
    odd.EnableCEContent();
    const std::string oddDocument = odd.BuildDocument();
    // The same two documents are written under each first byte from 0 to 3, eight files in all, so
    // that each placement starts from a full document.
    for (int mode = 0; mode < 4; ++mode) {
        Put("profile", "ann_" + std::to_string(mode), Placed(mode, ann));
        Put("profile", "odd_" + std::to_string(mode), Placed(mode, oddDocument));
    }
    Put("profile", "no_keys", Placed(0, "<root>\n\t<Player_name>Cid</Player_name>\n</root>\n"));
    // These go without the leading mode byte that the profile and saved game seeds carry.
    Put("global_profile", "two", Velto::Fuzz::GlobalProfileDocument(2, 1));
    Put("global_profile", "none_active", Velto::Fuzz::GlobalProfileDocument(250, -1));
    Put("global_profile", "tabbed", "<root>\n\t<Fullscreen>1</Fullscreen>\n\t<Profiles_count>3</Profiles_count>\n"
                                    "\t<Achievement_Completion>a|true|b</Achievement_Completion>\n</root>\n");
    {
        Velto::Fuzz::ScopedHierarchy progress;
        auto root = progress->NewObject("achievements", "CHierarchyRoot", nullptr);
        auto list = progress->NewObject("List", "CHierarchyObject", root);
        progress->NewObject("First door", "CHierarchyObject", list);
        progress->NewObject("Last coin", "CHierarchyObject", list);
        Velto::Test::ByteStringWriter writer;
        if (progress->SaveToXmlStream(writer))
            Put("achievement_progress", "progress", writer.Bytes());
    }
    {
        Velto::Fuzz::ScopedHierarchy scene;
        auto root = scene->NewObject("hall", "CHierarchyRoot", nullptr);
        auto scene2d = scene->NewObject("Scene", "CBaseScene2D", root);
        scene->NewObject("Door", "CActiveElement", scene2d);
        scene->NewObject("Pedestal", "CItemBox", scene2d);
        const std::string package = Velto::Fuzz::SavedGamePackage(*scene, "Save_01", "hall.kyvebin");
        const std::string replay = Velto::Test::ReadFileBytes(Velto::Test::DataFile("replay/Save_01.kyv"));
        // Three modes here, against four for profiles. An empty package or replay is skipped,
        // since Placed would otherwise leave a seed of the mode byte alone.
        for (int mode = 0; mode < 3; ++mode) {
            if (!package.empty())
                Put("saved_game", "hall_" + std::to_string(mode), Placed(mode, package));
            if (!replay.empty())
                Put("saved_game", "replay_" + std::to_string(mode), Placed(mode, replay));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <seed folder> <demo project file>\n", argv[0]);
        return 2;
    }
    // Has to come before the writers, which all put their files under it. A writer that lacks its
    // tool prints a message and returns, so the exit status is 0 even when some seeds were left
    // out.
    root = argv[1];
    WriteHierarchies(argv[2]);
    WriteCompressedStreams();
    WriteAtlases();
    WriteLoadInfos();
    WriteTextures();
    WriteAacCaf();
    WriteLipSyncAndCurves();
    WritePlayerFiles();
    return 0;
}
