// The "Minigames" library: one at a time, its core gone with it, and its class list against
// the reference list of every minigame class (tests/data/minigames), naming those still to
// be built; each present class is created by name.
#include "minigames/framework/minigames_objects_library.h"

#include "minigames/framework/base_minigame.h"
#include "reflection/rtti_system.h"
#include "support/game_kit.h"
#include "support/test_support.h"

#include <fstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

class MinigamesObjectsLibraryTest : public GameKit {};

TEST_F(MinigamesObjectsLibraryTest, OneLibraryAtATimeAndItsCoreGoesWithIt) {
    RegisterMinigameFrameworkClasses();
    std::shared_ptr<VeltoMinigamesObjectsLibrary> library = CreateMinigamesLibrary(&core);
    ASSERT_TRUE(library);
    EXPECT_STREQ(library->GetLibraryName(), "Minigames");
    EXPECT_EQ(GetMinigamesCore(), &core);
    EXPECT_EQ(GetMinigamesLibrary(), library);
    EXPECT_FALSE(CreateMinigamesLibrary(&core)) << "a second one while the first lives";
    library.reset();
    EXPECT_FALSE(GetMinigamesLibrary());
    EXPECT_EQ(GetMinigamesCore(), nullptr);
    library = CreateMinigamesLibrary(&core);
    EXPECT_TRUE(library) << "a new one once the first is gone";
}

TEST_F(MinigamesObjectsLibraryTest, TheClassListIsTheReferenceListAndPresentClassesAreCreatedByName) {
    std::ifstream file(DataFile("minigames/minigame_class_names.txt"));
    ASSERT_TRUE(file);
    std::vector<std::string> reference;
    for (std::string line; std::getline(file, line);)
        if (!line.empty())
            reference.push_back(line);
    ASSERT_EQ(reference.size(), 250u);
    EXPECT_EQ(GetMinigameClassNames(), reference);

    // A name outside the list is ignored.
    AddMinigameClassRows({{"CNotAMinigame", &CBaseMinigame::StaticClassInfo}});
    const std::vector<std::string> present = GetPresentMinigameClasses();
    std::vector<std::string> missing;
    for (const std::string& name : reference)
        if (std::find(present.begin(), present.end(), name) == present.end())
            missing.push_back(name);
    std::string list;
    for (const std::string& name : missing)
        list += (list.empty() ? "" : ", ") + name;
    std::printf("Minigame classes still to be built (%zu of %zu): %s\n", missing.size(), reference.size(),
                list.c_str());
    EXPECT_EQ(present.size() + missing.size(), reference.size());

    const std::shared_ptr<VeltoMinigamesObjectsLibrary> library = CreateMinigamesLibrary(&core);
    ASSERT_TRUE(library);
    ASSERT_TRUE(InitAllTypes());
    for (const std::string& name : present) {
        SCOPED_TRACE(name);
        const auto object = hierarchy->NewObject(name + " object", name, nullptr);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetClassName(), name);
    }
    // The framework's base is no row of the list, and is created by name as well.
    EXPECT_TRUE(DynamicCast<CBaseMinigame>(hierarchy->NewObject("Plain", "CBaseMinigame", nullptr)));
}

} // namespace
} // namespace Velto::Test
