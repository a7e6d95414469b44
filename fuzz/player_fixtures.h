#pragma once
// Sound player files as the game writes them, for the folders the player-file harnesses read
// and for their seeds: profile documents, the global profile and a saved game.
#include <cstdint>
#include <memory>
#include <string>

#include "game/profiles/profile.h"
#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/package_creator.h"
#include "player_files.h"

namespace Velto::Fuzz {

inline std::string ProfileDocument(const std::string& name, std::int32_t saveIndex) {
    CProfile profile(name, saveIndex);
    profile.SetSoundVolume(0.8f);
    profile.IncrementProgress(0);
    profile.SetGameStarted(0);
    profile.SetPlayedTime(0, 123456);
    profile.EnableExtras();
    return profile.BuildDocument();
}

// The global profile as the manager writes it.
inline std::string GlobalProfileDocument(int count, int active) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <Fullscreen>0</Fullscreen>\n"
           "  <Aspect_correction>0</Aspect_correction>\n  <First_Run>0</First_Run>\n"
           "  <Achievement_Completion>First door|true|Last coin|false</Achievement_Completion>\n"
           "  <Active_profile_index>" + std::to_string(active) + "</Active_profile_index>\n"
           "  <Profiles_count>" + std::to_string(count) + "</Profiles_count>\n"
           "  <Global_User_ID>1:2:3:4:5:6:7:8:9:10:11</Global_User_ID>\n</root>\n";
}

// A saved game of one scene: the hierarchy in its compressed binary form, under the name the
// restore looks for, packed by the engine's writer. Empty when a step fails.
inline std::string SavedGamePackage(CHierarchy& scene, const std::string& saveName, const std::string& sceneFile) {
    auto writer = std::make_shared<CMemoryStreamWriter>();
    if (!scene.SaveCompressed(writer))
        return std::string();
    const std::vector<std::uint8_t>& bytes = writer->GetBytes();
    PlayerFolder scratch;
    const std::string entryName = saveName + "_" + sceneFile;
    {
        CPackageCreator creator(saveName, scratch.Path());
        if (!creator.IsOpen() ||
            !creator.AddStream(std::make_shared<CMemoryStreamReader>(
                bytes.data(), static_cast<std::uint32_t>(bytes.size()), entryName.c_str())) ||
            !creator.Finish())
            return std::string();
    }
    return ReadBytes(scratch.Path() + saveName + ".kyv");
}

} // namespace Velto::Fuzz
