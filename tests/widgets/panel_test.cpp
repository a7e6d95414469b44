// Panels over a logging image: texture set-up order, animation events, saved animation state,
// the fade's blend step, defaults and the unsafe-name check.
#include "panel_test_support.h"

#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/xml_node_ex.h"
#include "reflection/guid_replacer.h"

namespace Velto::Test {

// The support header declares StaticClassInfo and GetClassTypeInfo for these classes without
// bodies, and both test files use them through the shared fixture, so the macros stand in one
// .cpp. The quoted string is the name FindClass goes by: CDerivedTestPanel is looked up as
// "CTestDerivedPanel2" further down, so changing it here means changing it there too.
VELTO_RTTI_CLASS(CPanelEventRecorder, CHierarchyObject, "CTestPanelEventRecorder", 0);
VELTO_RTTI_CLASS(CLoggedAction, CActionLogic, "CTestLoggedAction", 0);
VELTO_RTTI_CLASS(CDerivedTestPanel, CPanel, "CTestDerivedPanel2", 0);

namespace {

using Lines = std::vector<std::string>;

class PanelTest : public PanelFixture {
protected:
    // A panel with a 5-frame stop-motion texture, its events and its three action groups logged.
    std::shared_ptr<CPanel> MakeAnimatedPanel() {
        // Width, height, frame count and seconds per frame: 5 frames of 0.1 s make a run of 0.5 s,
        // and the update steps in the tests are chosen against that length.
        renderer->textures["anim/walk.kyveimage"] = {64.0f, 32.0f, 5, 0.1f};
        auto panel = Make<CPanel>("Walker");
        Watch(panel);
        for (const char* group : {"OnPlay", "OnEnd", "OnLoop"}) {
            // The panel finds its action groups by these child names. The action's own name is
            // what gets logged, so the group "OnPlay" shows up as "action OnPlay".
            const auto holder = Make<CHierarchyObject>(group, panel);
            const auto action = Make<CLoggedAction>(std::string("action ") + group, holder);
            // Actions and recorder write to the same list, which is what lets a test check the
            // order between an event and its action group.
            action->log = &events->log;
        }
        panel->SetTexture("anim/walk.kyveimage");
        return panel;
    }
};

// Pins the order at both ends of a run: OnStart comes before the play group, while at the end
// OnEnd and OnStop both come before the end group.
TEST_F(PanelTest, PlayFiresStartThenRunsTheGroupAndTheNaturalEndRestsOnTheLastFrame) {
    const auto panel = MakeAnimatedPanel();
    ASSERT_TRUE(panel->GetImage());
    EXPECT_EQ(panel->GetFrameCount(), 5u);
    panel->Play();
    EXPECT_EQ(TakeEvents(), (Lines{"OnStart", "action OnPlay"}));
    EXPECT_TRUE(panel->IsAnimating());
    // Playing already: no restart, nothing fired.
    panel->Update(0.25f);
    panel->Play();
    // 0.25 s at 0.1 s a frame is frame 2. A restart by the second Play() would have put it back to
    // 0.
    EXPECT_EQ(ImageOf(*panel)->GetCurrentFrame(), 2u);
    EXPECT_EQ(TakeEvents(), Lines{});
    // This brings the run to 0.5 s, the full length. The image stays on frame 4, the last of the
    // five, and does not return to 0.
    panel->Update(0.25f);
    EXPECT_EQ(TakeEvents(), (Lines{"OnEnd", "OnStop", "action OnEnd"}));
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_EQ(ImageOf(*panel)->GetCurrentFrame(), 4u);
    EXPECT_FALSE(panel->IsAnimating());

    panel->Play();
    TakeEvents();
    // A stop by hand is silent: neither OnStop nor the end group follows, even after an update
    // longer than the whole run. The events of the new start are taken out beforehand so that they
    // can't hide this.
    panel->Stop();
    panel->Update(1.0f);
    EXPECT_EQ(TakeEvents(), Lines{});
}

TEST_F(PanelTest, ALoopedAnimationFiresLoopAtEachWrapAndFinishingLeavesItRunning) {
    const auto panel = MakeAnimatedPanel();
    panel->ChangeLooped(true);
    panel->Play();
    TakeEvents();
    // IsAnimating() means an animation that will come to an end by itself, so a looped panel is
    // playing but not animating. FinishAnimations() leaves it alone on the same ground, as waiting
    // for a loop would never end.
    EXPECT_FALSE(panel->IsAnimating());
    // Ten steps of 0.1 s cover 1.0 s, twice the 0.5 s run, hence two wraps. A wrap fires neither
    // OnEnd nor OnStop.
    for (int frame = 0; frame < 10; ++frame)
        panel->Update(0.1f);
    EXPECT_EQ(TakeEvents(), (Lines{"OnLoop", "action OnLoop", "OnLoop", "action OnLoop"}));
    panel->FinishAnimations();
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_EQ(TakeEvents(), Lines{});

    // "Looped" changed while playing switches the image at once.
    ImageOf(*panel)->TakeLog();
    panel->ChangeLooped(false);
    EXPECT_EQ(ImageOf(*panel)->TakeLog(), Lines{"SetLooping 0"});
    EXPECT_TRUE(panel->IsAnimating());
    // Once the loop is off, finishing jumps to the last frame and fires the same three lines as a
    // natural end. A second call finds nothing running and must not fire them again.
    panel->FinishAnimations();
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_EQ(ImageOf(*panel)->GetCurrentFrame(), 4u);
    EXPECT_EQ(TakeEvents(), (Lines{"OnEnd", "OnStop", "action OnEnd"}));
    panel->FinishAnimations();
    EXPECT_EQ(TakeEvents(), Lines{});
}

TEST_F(PanelTest, AutostartOncePlaysOnTheFirstEntryOnly) {
    const auto panel = MakeAnimatedPanel();
    // "Autostart Once" is not touched here, so the first half runs on its default, which is on.
    SetField(*panel, "Autostart", true);
    panel->OnEnter();
    EXPECT_TRUE(panel->IsPlaying());
    EXPECT_EQ(TakeEvents(), (Lines{"OnStart", "action OnPlay"}));
    // Stopped by hand so that the second OnEnter() would have to start the panel anew for
    // IsPlaying() to be true.
    panel->Stop();
    panel->OnEnter();
    EXPECT_FALSE(panel->IsPlaying());

    // Without "Autostart Once" every entry plays.
    SetField(*panel, "Autostart Once", false);
    // Set again because the first half has already been through an entry with "Autostart Once" on,
    // so this half does not depend on what that entry left in the field.
    SetField(*panel, "Autostart", true);
    panel->OnEnter();
    panel->Stop();
    panel->OnEnter();
    EXPECT_TRUE(panel->IsPlaying());
}

TEST_F(PanelTest, SeekingPastTheAnimationKeepsTheFrame) {
    const auto panel = MakeAnimatedPanel();
    // 0.35 s falls in frame 3 (0.3 to 0.4 s). 0.6 s lies past the 0.5 s run, so the call returns
    // false and frame 3 stays, with no clamping to frame 4.
    EXPECT_TRUE(panel->SetFrameAtTime(0.35f));
    EXPECT_EQ(ImageOf(*panel)->GetCurrentFrame(), 3u);
    EXPECT_FALSE(panel->SetFrameAtTime(0.6f));
    EXPECT_EQ(ImageOf(*panel)->GetCurrentFrame(), 3u);
}

// Compares the whole set-up log, order included, so a step that is moved, added or dropped in the
// creation path fails here. Creation through SetTexture puts blend mode, matrix and size before
// the image name; the loading path has another order and its own test.
TEST_F(PanelTest, ClearingTheTextureRemovesTheImageAndSettingItAgainRebuildsItInOrder) {
    renderer->textures["art/door.png"] = {128.0f, 256.0f};
    const auto panel = Make<CPanel>("Door");
    panel->SetWidth(40.0f);
    panel->SetHeight(30.0f);
    SetField(*panel, "Preview Frame", 0u);
    panel->SetAlphaBlendMode(2);
    panel->SetTexture("art/door.png");
    ASSERT_TRUE(panel->GetImage());
    // Holding on to the first image keeps its memory in use, so the EXPECT_NE below can't fail
    // just because a new image was given the same address.
    const auto first = panel->GetImage();
    EXPECT_EQ(ImageOf(*panel)->TakeLog(),
              (Lines{"SetBlendMode 2", "SetMatrix 0,0", "SetSize 40x30", "SetImage art/door.png",
                     "SetTextureRect 0,0,1,1", "SetVisible 1", "SetCurrentFrame 0", "SetWrap 0"}));
    EXPECT_EQ(panel->GetGfxObjects().size(), 1u);

    panel->SetTexture("");
    EXPECT_FALSE(panel->GetImage());
    EXPECT_TRUE(panel->GetGfxObjects().empty());

    // Changed while there is no image to pass it to: the panel has to remember the value and hand
    // it to the next image, which is why the second log says "SetVisible 0".
    panel->SetVisible(false);
    panel->SetTexture("art/door.png");
    ASSERT_TRUE(panel->GetImage());
    EXPECT_NE(panel->GetImage(), first);
    EXPECT_EQ(ImageOf(*panel)->TakeLog(),
              (Lines{"SetBlendMode 2", "SetMatrix 0,0", "SetSize 40x30", "SetImage art/door.png",
                     "SetTextureRect 0,0,1,1", "SetVisible 0", "SetCurrentFrame 0", "SetWrap 0"}));

    // A second name only replaces the texture; size and blend changes follow.
    panel->SetTexture("art/door2.png");
    // Changing the width sends both dimensions, so the height of 30 set at the start appears in
    // the log again.
    panel->SetWidth(50.0f);
    panel->SetAlphaBlendMode(3);
    EXPECT_EQ(ImageOf(*panel)->TakeLog(), (Lines{"SetImage art/door2.png", "SetSize 50x30", "SetBlendMode 3"}));
}

// The fields are filled in directly and OnLoaded() builds the image from them. Here the image name
// comes first and the blend mode second, the reverse of the SetTexture path.
TEST_F(PanelTest, LoadingSetsTheImageUpInItsOwnOrderAndResumesTheSavedState) {
    renderer->textures["anim/walk.kyveimage"] = {64.0f, 32.0f, 5, 0.1f};
    const auto panel = Make<CPanel>("Walker");
    SetField(*panel, "Texture Name", std::string("anim/walk.kyveimage"));
    SetField(*panel, "Preview Frame", 2u);
    panel->OnLoaded();
    ASSERT_TRUE(panel->GetImage());
    // The frame is set twice. "SetCurrentFrame 2" applies the preview frame; the last step then
    // applies the saved animation state, which is empty here and means frame 0, and the preview
    // frame follows it to 0. The size of 100x100 is the panel's default.
    EXPECT_EQ(ImageOf(*panel)->TakeLog(),
              (Lines{"SetImage anim/walk.kyveimage", "SetBlendMode 0", "SetMatrix 0,0", "SetSize 100x100",
                     "SetTextureRect 0,0,1,1", "SetVisible 1", "SetCurrentFrame 2", "SetWrap 0", "SetCurrentFrame 0"}));
    EXPECT_EQ(panel->GetPreviewFrame(), 0u);
}

TEST_F(PanelTest, FitSizeToTextureAndKeepingTheAspect) {
    renderer->textures["art/wide.png"] = {300.0f, 100.0f};
    renderer->textures["art/flat.png"] = {300.0f, 0.0f};
    const auto panel = Make<CPanel>("Picture");
    panel->SetTexture("art/wide.png");
    panel->FitSizeToTexture();
    EXPECT_EQ(panel->GetWidth(), 300.0f);
    EXPECT_EQ(panel->GetHeight(), 100.0f);
    // The width follows from the texture's proportions: 50 * 300 / 100 = 150.
    panel->SetHeightKeepAspect(50.0f);
    EXPECT_EQ(panel->GetWidth(), 150.0f);
    EXPECT_EQ(panel->GetHeight(), 50.0f);
    // A texture without height leaves the size alone.
    panel->SetTexture("art/flat.png");
    // With a texture height of 0 the ratio would be a division by zero, so the call changes
    // neither dimension, not even the height that was asked for.
    panel->SetHeightKeepAspect(20.0f);
    EXPECT_EQ(panel->GetWidth(), 150.0f);
    EXPECT_EQ(panel->GetHeight(), 50.0f);
}

// Blend mode 0 draws opaque and would not show a changing alpha, so the image goes to mode 1 for
// the length of the fade. The panel's own setting is back on the image once the fade is over.
TEST_F(PanelTest, AFadeDrawsAnOpaquePanelBlendedUntilItEnds) {
    renderer->textures["art/door.png"] = {128.0f, 256.0f};
    const auto panel = Make<CPanel>("Door");
    panel->SetTexture("art/door.png");
    ImageOf(*panel)->TakeLog();
    panel->FadeOut(0.5f);
    EXPECT_EQ(ImageOf(*panel)->blendMode, 1);
    panel->Update(0.25f);
    EXPECT_EQ(ImageOf(*panel)->blendMode, 1);
    // 0.25 + 0.5 s runs past the 0.5 s fade, so one oversized step also has to end it and restore
    // the mode.
    panel->Update(0.5f);
    EXPECT_FALSE(panel->IsFading());
    EXPECT_EQ(ImageOf(*panel)->blendMode, 0);

    // A mode other than 0 is left as it is.
    panel->SetAlphaBlendMode(2);
    panel->FadeIn(0.5f);
    EXPECT_EQ(ImageOf(*panel)->blendMode, 2);
}

TEST_F(PanelTest, UnsafeTextureNamesMakeNoImage) {
    // A step to the parent folder, a rooted path, a drive letter, and a name that starts inside a
    // folder but climbs out again: "art/../../x.png" goes down one level and up two, so looking at
    // the start of the name is not enough.
    for (const char* name : {"../outside.png", "/etc/passwd", "C:/art/door.png", "art/../../x.png"}) {
        const auto panel = Make<CPanel>("Unsafe");
        panel->SetTexture(name);
        EXPECT_FALSE(panel->GetImage()) << name;
        // A panel left without an image still has to answer these calls, with false and 0, and not
        // reach through a null image.
        EXPECT_FALSE(panel->IsPlaying());
        EXPECT_EQ(panel->GetFrameCount(), 0u);
        EXPECT_FALSE(panel->SetFrameAtTime(0.0f));
    }
}

// The default goes by the object's exact class, not by inheritance. CTestDerivedPanel2 adds
// nothing to CPanel and inherits its ApplyDefaultProperties(), yet must not get the setting. A new
// panel class is therefore left out until it is named explicitly.
TEST_F(PanelTest, NoInputDefaultGoesToTheExactClassesOnly) {
    struct Case {
        const char* className;
        bool noInput;
    };
    const Case cases[] = {{"CPanel", true},       {"CFader", true},     {"CWidePanel", true},
                          {"CFrame", true},       {"CUVPanel", false},  {"CSnapPanel", false},
                          {"CTestDerivedPanel2", false}};
    for (const Case& each : cases) {
        const auto object = hierarchy->NewObjectOfClass("Fresh", FindClass(each.className), nullptr);
        ASSERT_TRUE(object) << each.className;
        if (auto* panel = dynamic_cast<CPanel*>(object.get()))
            panel->ApplyDefaultProperties();
        else if (auto* wide = dynamic_cast<CWidePanel*>(object.get()))
            wide->ApplyDefaultProperties();
        else if (auto* frame = dynamic_cast<CFrame*>(object.get()))
            frame->ApplyDefaultProperties();
        EXPECT_EQ(dynamic_cast<CWidget&>(*object).IsNoInput(), each.noInput) << each.className;
    }
}

// The saved animation state through the binary object stream, loaded into a fresh tree.
class PanelSaveTest : public PanelTest {
protected:
    // The XML object form: written, read into a fresh panel, loaded.
    std::shared_ptr<CPanel> ThroughXml(const CPanel& panel) {
        CXMLNodeEx written;
        written.SetName("SCHEMA");
        panel.WriteXml(written);
        auto target = Make<CPanel>("FromXml");
        target->ReadXml(written, CGuidReplacer());
        // ReadXml() just fills the fields; the image and its animation state come into being in
        // OnLoaded(), so without this call the panel has no image to compare.
        target->OnLoaded();
        return target;
    }
    std::shared_ptr<CPanel> SaveAndLoad(const CPanel& panel) {
        CMemoryStreamWriter writer;
        hierarchy->SaveRaw(writer, panel);
        auto target = CreateHierarchy(false, false);
        // The fixture's list keeps the new hierarchy alive after this function returns; otherwise
        // the panel handed back would outlive the tree it was loaded into.
        hierarchies.push_back(target);
        CMemoryStreamReader reader(writer.GetBytes());
        EXPECT_TRUE(target->LoadRaw(reader));
        const auto collection = target->CollectObjectsOfClass(CPanel::StaticClassInfo());
        // The first panel found is the result, so the saved tree should hold a single one. Null
        // means none was loaded, and callers check for that before using it.
        for (const auto& object : collection->GetObjects()) {
            if (auto loaded = std::dynamic_pointer_cast<CPanel>(object))
                return loaded;
        }
        return nullptr;
    }
};

// The state is one word: 0x8000 playing, 0x4000 paused, 0x2000 looping, and the frame in the 13
// bits below. Looped at 7 gives 0x8000 + 0x2000 + 7 = 0xA007. The binary and the XML form must
// both bring back the same word and the same image state.
TEST_F(PanelSaveTest, SavedAnimationStatesComeBackAsSaved) {
    // 400 frames last 40 s, so none of the short updates below reaches the end, and frame 300
    // exists. 300 does not fit in 8 bits, which shows that the frame is not cut to a byte.
    renderer->textures["anim/long.kyveimage"] = {64.0f, 32.0f, 400, 0.1f};
    struct Case {
        const char* label;
        std::function<void(CPanel&)> arrange;
        std::uint32_t word;
        bool playing, paused, looping;
        std::uint32_t frame;
    };
    const Case cases[] = {
        {"looped at 7",
         [](CPanel& p) {
             p.ChangeLooped(true);
             p.Play();
             // 0.75 s at 0.1 s a frame lands in the middle of frame 7, away from a frame border
             // where rounding could tip it either way. The 0.55 s below does the same for frame 5.
             p.Update(0.75f);
         },
         0xA007, true, false, true, 7},
        {"playing at 5",
         [](CPanel& p) {
             p.Play();
             p.Update(0.55f);
         },
         0x8005, true, false, false, 5},
        {"paused at 3",
         [](CPanel& p) {
             p.SetFrame(3);
             ImageOf(p)->Pause();
         },
         0x4003, false, true, false, 3},
        {"frame 300", [](CPanel& p) { p.SetFrame(300); }, 300, false, false, false, 300},
    };
    for (const Case& each : cases) {
        const auto panel = Make<CPanel>("Saved");
        panel->SetTexture("anim/long.kyveimage");
        each.arrange(*panel);
        for (const auto& loaded : {SaveAndLoad(*panel), ThroughXml(*panel)}) {
            ASSERT_TRUE(loaded) << each.label;
            EXPECT_EQ(loaded->GetSavedAnimationState(), each.word) << each.label;
            ASSERT_TRUE(loaded->GetImage()) << each.label;
            LoggingImage* image = ImageOf(*loaded);
            EXPECT_EQ(image->playing, each.playing) << each.label;
            EXPECT_EQ(image->paused, each.paused) << each.label;
            EXPECT_EQ(image->looping, each.looping) << each.label;
            EXPECT_EQ(image->GetCurrentFrame(), each.frame) << each.label;
            EXPECT_EQ(loaded->GetPreviewFrame(), each.frame) << each.label;
            loaded->Destroy();
        }
        panel->Destroy();
    }
}

TEST_F(PanelSaveTest, APanelAtRestOnFrameZeroWritesNoStateAndFramesAboveTheBitsAreClamped) {
    // 0x3000 frames is more than the 13 frame bits can count (0x1FFF), so a valid frame can be too
    // large for the saved word.
    renderer->textures["anim/huge.kyveimage"] = {64.0f, 32.0f, 0x3000, 0.1f};
    const auto resting = Make<CPanel>("Resting");
    resting->SetTexture("anim/huge.kyveimage");
    const auto loadedResting = SaveAndLoad(*resting);
    ASSERT_TRUE(loadedResting);
    EXPECT_EQ(loadedResting->GetSavedAnimationState(), 0u);
    CXMLNodeEx written;
    written.SetName("SCHEMA");
    resting->WriteXml(written);
    EXPECT_EQ(written.GetChildCount(), 1) << "the texture name alone";

    const auto far = Make<CPanel>("Far");
    far->SetTexture("anim/huge.kyveimage");
    // 0x2800 has the bit 0x2000 set. Stored as it is, it would come back as looping at frame
    // 0x800; clamping to 0x1FFF keeps the flag bits clear at the price of the exact frame.
    far->SetFrame(0x2800);
    const auto loadedFar = SaveAndLoad(*far);
    ASSERT_TRUE(loadedFar);
    // Not read back as a looping flag.
    EXPECT_EQ(loadedFar->GetSavedAnimationState(), 0x1FFFu);
    EXPECT_FALSE(ImageOf(*loadedFar)->looping);
}

} // namespace
} // namespace Velto::Test
