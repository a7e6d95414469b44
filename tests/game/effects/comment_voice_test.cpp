// The comment texts and the one current comment voice: which live comment takes a text, when
// a voice starts, stops or goes on, and what the two voice permissions block.
#include "game/effects/comment_voice.h"

#include "core/engine_core_access.h"
#include "game/objects/game_services.h"
#include "support/game_audio_doubles.h"
#include "support/game_kit.h"
#include "support/hud_target_doubles.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The live comments in the order they registered.
class ListedComments final : public InstalledService<ICommentService, &GetCommentService, &SetCommentService> {
public:
    using InstalledService::InstalledService;
    // These three overrides only complete the interface; lookup by name is the one service call
    // that does real work here.
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }
    // Scans in registration order and returns the first match, so with two comments named "Minor"
    // the earlier one answers. A name that nobody registered gives null.
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
        for (const auto& [commentName, comment] : comments)
            if (commentName == name)
                return comment;
        return nullptr;
    }
    // A vector of pairs rather than a map, because duplicate names must survive and their order
    // decides the lookup.
    std::vector<std::pair<std::string, std::shared_ptr<CRecordingComment>>> comments;
};

class CommentVoiceTest : public GameKit {
protected:
    void SetUp() override {
        RegisterHudTargetDoubles();
        GameKit::SetUp();
        core.soundManager = sounds;
        // The current voice and its permissions outlive a single test, so they are cleared both
        // here and in TearDown, there before the kit goes down.
        ResetCommentVoice();
    }
    void TearDown() override {
        ResetCommentVoice();
        GameKit::TearDown();
    }
    // The name is given twice: to the comment itself and to the list entry that the lookup
    // compares.
    std::shared_ptr<CRecordingComment> AddComment(const std::string& name) {
        auto comment = Make<CRecordingComment>(name);
        service.comments.emplace_back(name, comment);
        return comment;
    }

    // Must stay declared before sounds, whose initializer takes it; members are built in
    // declaration order and destroyed in reverse.
    AudioLog audio;
    std::shared_ptr<RecordingSoundManager> sounds = std::make_shared<RecordingSoundManager>(audio);
    ListedComments service{log};
};

TEST_F(CommentVoiceTest, OneVoiceIsCurrentAndTheSameKeyGoesOn) {
    PlayCommentVoiceOver("Hello", true);
    ASSERT_EQ(sounds->instances.size(), 1u);
    // The current key is the bare text key, while the sound asked for is that key plus ".snd".
    EXPECT_EQ(GetCurrentCommentVoiceKey(), "Hello");
    // The same key while it plays starts nothing.
    PlayCommentVoiceOver("Hello", true);
    EXPECT_EQ(sounds->instances.size(), 1u);
    // Another key stops the first and becomes current.
    PlayCommentVoiceOver("Bye", true);
    ASSERT_EQ(sounds->instances.size(), 2u);
    // Stopped instances stay in the list, so index 0 is still "Hello" and index 1 is "Bye".
    EXPECT_FALSE(sounds->instances[0]->playing);
    EXPECT_EQ(GetCurrentCommentVoiceKey(), "Bye");
    // A key whose sound does not start leaves the current voice.
    sounds->missing.insert("Nothing.snd");
    PlayCommentVoiceOver("Nothing", true);
    EXPECT_EQ(GetCurrentCommentVoiceKey(), "Bye");
    EXPECT_TRUE(sounds->instances[1]->playing);
    // "Hello" was requested twice but appears once, as the repeat never reached the sound manager.
    // The failed "Nothing" is logged because the start was attempted.
    EXPECT_EQ(audio, (AudioLog{"play script Hello.snd", "play script Bye.snd", "play script Nothing.snd"}));
}

TEST_F(CommentVoiceTest, EitherPermissionBlocksVoices) {
    struct Case {
        const char* label;
        bool allowed;
        bool suppressed;
        bool plays;
    };
    const Case cases[] = {
        {"both allow", true, false, true},
        {"not allowed", false, false, false},
        {"suppressed", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The previous row may have left a permission blocking, and "First" has to start before
        // this row sets its own.
        ResetCommentVoice();
        PlayCommentVoiceOver("First", true);
        const std::shared_ptr<RecordingSoundInstance> first = sounds->instances.back();
        SetCommentVoiceAllowed(c.allowed);
        SetCommentVoiceSuppressed(c.suppressed);
        // Forbidding stops the playing voice and forgets it.
        EXPECT_EQ(first->playing, c.plays);
        EXPECT_EQ(GetCurrentCommentVoiceKey(), c.plays ? "First" : "");
        // The sound manager is shared by all rows and its list keeps growing, so only the
        // difference counts: 1 when voices may play, 0 when blocked.
        const std::size_t before = sounds->instances.size();
        PlayCommentVoiceOver("Second", true);
        EXPECT_EQ(sounds->instances.size() - before, c.plays ? 1u : 0u);
        EXPECT_EQ(GetCurrentCommentVoiceKey(), c.plays ? "Second" : "");
    }
}

TEST_F(CommentVoiceTest, TheFirstLiveCommentOfTheNameTakesTheText) {
    const auto first = AddComment("Minor");
    const auto second = AddComment("Minor");
    const auto major = AddComment("Major");
    EXPECT_TRUE(InvokeDefaultComment("Hint_1", 2.5f, nullptr, true, false));
    // Each entry is style, text key and seconds joined by bars, so 2.5f reads "2.5" and 1.0f below
    // reads "1". The default call names no comment, yet lands on "Minor" with the style "Default".
    EXPECT_EQ(first->shown, (std::vector<std::string>{"Default|Hint_1|2.5"}));
    EXPECT_TRUE(second->shown.empty());
    EXPECT_TRUE(major->shown.empty());
    EXPECT_EQ(GetCurrentCommentVoiceKey(), "Hint_1");

    EXPECT_TRUE(InvokeCommentText("Major", "Loud", "Text_2", 1.0f, nullptr, false, false));
    EXPECT_EQ(major->shown, (std::vector<std::string>{"Loud|Text_2|1"}));
    EXPECT_EQ(GetCurrentCommentVoiceKey(), "Hint_1") << "no voice asked";

    // An empty key shows nothing and answers true; a missing name answers false.
    EXPECT_TRUE(InvokeDefaultComment("", 1.0f, nullptr, true, false));
    // Still the single "Hint_1" entry from above.
    EXPECT_EQ(first->shown.size(), 1u);
    EXPECT_FALSE(InvokeCommentText("Nobody", "Default", "Text", 1.0f, nullptr, true, false));
}

TEST_F(CommentVoiceTest, WithoutACommentServiceNothingIsShown) {
    ListedComments* installed = &service;
    SetCommentService(nullptr);
    EXPECT_FALSE(InvokeDefaultComment("Hint_1", 1.0f, nullptr, true, false));
    // A voice was requested too, but it does not start when no comment can take the text.
    EXPECT_TRUE(sounds->instances.empty());
    // Put back so that the fixture is torn down with the same service it was built with.
    SetCommentService(installed);
}

} // namespace
} // namespace Velto::Test
