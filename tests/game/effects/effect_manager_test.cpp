// The effect manager: keys that fold case and drop only the last component's extension, the
// compiled stream before the document, empty instances kept for missing files, one warning
// for a damaged stream, the demo's effects from the demo data, and the core's slot.
#include "game/effects/effect_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "effect_fixtures.h"
#include "game/effects/effect_instance.h"
#include "support/fake_data_files.h"
#include "support/null_engine_core.h"

namespace Velto::Test {
namespace {

// Warnings logged while it lives.
class WarningLog {
public:
    WarningLog() {
        previous_ = SetLogSink([this](int level, const char*, int, const char*, const std::string& message) {
            if (level == LogWarning)
                messages.push_back(message);
        });
    }
    ~WarningLog() { SetLogSink(previous_); }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    std::vector<std::string> messages;

private:
    LogSink previous_;
};

class EffectManagerTest : public ::testing::Test {
protected:
    EffectManagerTest() { manager_.SetFileSource(files_); }

    std::shared_ptr<FakeDataFiles> files_ = std::make_shared<FakeDataFiles>();
    CEffectManager manager_;
    NullEngineCore core_;
    ScopedEngineCore installed_{&core_};
};

TEST_F(EffectManagerTest, KeysDropOnlyTheExtensionOfTheLastComponent) {
    struct Case {
        const char* path;
        const char* key;
    };
    const Case cases[] = {
        {"fx/Fire.veltoeffect", "fx/Fire"},
        {"fx/fire.kyve_effect", "fx/fire"},
        {"FX/FIRE", "FX/FIRE"},
        {"fx/fire.old.veltoeffect", "fx/fire.old"},
        // A dotted folder keeps its name, with either separator.
        {"a.b/fire", "a.b/fire"},
        {"a.b\\fire", "a.b\\fire"},
        {"a.b\\fire.veltoeffect", "a.b\\fire"},
        {".veltoeffect", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CEffectManager::MakeKey(c.path), c.key) << c.path;
}

TEST_F(EffectManagerTest, PathsOfOneKeyShareOneInstance) {
    files_->Add("fx/Fire.veltoeffect", EffectFixture("full_v2.veltoeffect"));
    const std::shared_ptr<CEffectInstance2D> fire = manager_.GetEffect("fx/Fire.veltoeffect", true);
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->GetKey(), "fx/Fire");
    EXPECT_EQ(fire->GetEmitters().size(), 2u);
    EXPECT_EQ(manager_.GetEffect("fx/fire.kyve_effect", true), fire);
    EXPECT_EQ(manager_.GetEffect("FX/FIRE", false), fire);
    EXPECT_EQ(manager_.GetEffectCount(), 1u);
    // The first request's spelling is the file asked for, and only once.
    EXPECT_EQ(files_->opened, std::vector<std::string>{"fx/Fire.veltoeffect"});

    // A dotted folder is its own key, and its own file.
    const std::shared_ptr<CEffectInstance2D> dotted = manager_.GetEffect("a.b/fire", true);
    ASSERT_TRUE(dotted);
    EXPECT_NE(dotted, manager_.GetEffect("a", false));
    EXPECT_EQ(dotted->GetKey(), "a.b/fire");
    EXPECT_EQ(files_->opened.back(), "a.b/fire.veltoeffect");

    EXPECT_FALSE(manager_.GetEffect(".veltoeffect", true));
    EXPECT_FALSE(manager_.GetEffect("", true));
}

TEST_F(EffectManagerTest, TheCompiledStreamWinsOverTheDocument) {
    files_->Add("x.veltoeffect", EffectFixture("full_v2.veltoeffect"));
    const std::shared_ptr<CEffectInstance2D> compiled = manager_.GetEffect("x.kyve_effect", true);
    ASSERT_TRUE(compiled);
    EXPECT_EQ(compiled->GetEmitters().size(), 2u);
    EXPECT_TRUE(core_.effectDocumentsAsked.empty());

    // Without one, the core loads the document of the requested path and lets it go.
    bool documentLoaded = false;
    core_.loadEffectDocument = [&](const std::string&) {
        documentLoaded = true;
        return nullptr;
    };
    const std::shared_ptr<CEffectInstance2D> document = manager_.GetEffect("y.kyve_effect", true);
    ASSERT_TRUE(document);
    EXPECT_TRUE(documentLoaded);
    EXPECT_EQ(core_.effectDocumentsAsked, std::vector<std::string>{"y.kyve_effect"});
    EXPECT_EQ(files_->opened.back(), "y.veltoeffect");
}

TEST_F(EffectManagerTest, AMissingEffectStaysCachedEmpty) {
    const std::shared_ptr<CEffectInstance2D> missing = manager_.GetEffect("fx/none.veltoeffect", true);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->GetEmitters().empty());
    EXPECT_EQ(missing->GetRevision(), 1);
    // Later requests get the same instance without another attempt, even once the file is there.
    files_->Add("fx/none.veltoeffect", EffectFixture("full_v2.veltoeffect"));
    EXPECT_EQ(manager_.GetEffect("FX/None.kyve_effect", true), missing);
    EXPECT_TRUE(missing->GetEmitters().empty());
    EXPECT_EQ(files_->opened.size(), 1u);
    EXPECT_EQ(core_.effectDocumentsAsked.size(), 1u);

    // Asked first without loading, a key is never loaded.
    files_->Add("late.veltoeffect", EffectFixture("full_v2.veltoeffect"));
    const std::shared_ptr<CEffectInstance2D> late = manager_.GetEffect("late.veltoeffect", false);
    EXPECT_EQ(manager_.GetEffect("late.veltoeffect", true), late);
    EXPECT_TRUE(late->GetEmitters().empty());
}

TEST_F(EffectManagerTest, ADamagedStreamWarnsOnceWithItsPath) {
    for (const char* fixture : {"count_max.veltoeffect", "negative_curve.veltoeffect", "texture_past_end.veltoeffect"}) {
        SCOPED_TRACE(fixture);
        const std::string path = std::string("bad/") + fixture;
        files_->Add(path, EffectFixture(fixture));
        WarningLog log;
        const std::shared_ptr<CEffectInstance2D> effect = manager_.GetEffect(path, true);
        ASSERT_TRUE(effect);
        EXPECT_TRUE(effect->GetEmitters().empty());
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_NE(log.messages[0].find(path), std::string::npos) << log.messages[0];
        // The damaged stream is not a missing one: no document is asked for.
        EXPECT_TRUE(core_.effectDocumentsAsked.empty());
    }
    WarningLog log;
    files_->Add("good.veltoeffect", EffectFixture("full_v1.veltoeffect"));
    EXPECT_EQ(manager_.GetEffect("good.veltoeffect", true)->GetEmitters().size(), 2u);
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(EffectManagerTest, TheDemoEffectsLoadFromTheDemoData) {
    // Game files go by their bare names.
    const std::filesystem::path game = std::filesystem::path(VELTO_DEMO_DIR) / "Game";
    CEffectManager demo;
    demo.SetFileSource(std::make_shared<DiskDataFiles>(game / "Effects"));
    struct Case {
        const char* path;
        std::vector<std::string> textures;
    };
    const Case cases[] = {
        {"charcoal_dust.veltoeffect", {"charcoal_dust.png"}},
        {"fire.kyve_effect", {"lamp_glow.png", "charcoal_dust.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::shared_ptr<CEffectInstance2D> effect = demo.GetEffect(c.path, true);
        ASSERT_TRUE(effect);
        std::vector<std::string> textures;
        for (const SEmitterData& record : effect->GetEmitters()) {
            textures.push_back(record.texture);
            EXPECT_TRUE(std::filesystem::is_regular_file(game / "pictures" / record.texture)) << record.texture;
        }
        EXPECT_EQ(textures, c.textures);
    }
    EXPECT_FLOAT_EQ(demo.GetEffect("FIRE", false)->GetStartOffset(), 0.5f);
    // The committed files are what the script writes now.
    for (const char* name : {"charcoal_dust.veltoeffect", "fire.veltoeffect"})
        EXPECT_EQ(ReadFileBytes((game / "Effects" / name).string()), EffectFixture(std::string("demo_") + name))
            << name << ": run demo/make_effects.py";
}

TEST_F(EffectManagerTest, TheManagerIsTheCoresSlot) {
    EXPECT_FALSE(GetEffectManager());
    core_.effectManager = CreateEffectManager();
    EXPECT_EQ(GetEffectManager(), core_.effectManager);
    SetEngineCore(nullptr);
    EXPECT_FALSE(GetEffectManager());
    SetEngineCore(&core_);
}

} // namespace
} // namespace Velto::Test
