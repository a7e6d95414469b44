// Text and texture overlays over recording drawables: what each property change hands to the
// drawable, the world colour, the shared FadeTest phase, the caption through the dictionary,
// and the drawable's life from joining a hierarchy to destruction.
#include "scene_fixture.h"

#include "hierarchy/gfx_interfaces.h"
#include "io/locale_system.h"
#include "io/memory_stream_reader.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/guid_replacer.h"
#include "reflection/rtti_cast.h"
#include "scene/text_overlay.h"
#include "scene/texture_overlay.h"
#include "support/gfx_doubles.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Compares channel by channel, so a failure names the channel that differs. EXPECT_FLOAT_EQ allows
// for the rounding left by multiplying an object's colour with its parent's.
void ExpectColor(const color& actual, const color& expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

// Puts a logging renderer in place for the whole test, so the images that overlays create are
// doubles that write down each call. The member order matters: renderer is declared before
// installation, which is built from it, and is destroyed after it.
class TextureOverlayTest : public SceneFixture {
protected:
    std::shared_ptr<CTextureOverlay> MakeOverlay(const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        return Make<CTextureOverlay>("CTextureOverlay", "Overlay", parent);
    }
    // The raw pointer keeps nothing alive: it is good only while the overlay holds its image.
    // Tests that go past Destroy use a weak_ptr instead.
    static LoggingImage* ImageOf(const CTextureOverlay& overlay) { return Logged(overlay.GetImage()); }

    std::shared_ptr<LoggingImageRenderer> renderer = std::make_shared<LoggingImageRenderer>();
    RendererInstallation installation{renderer};
};

TEST_F(TextureOverlayTest, ANewOverlayHandsItsDefaultsToItsImage) {
    const auto overlay = MakeOverlay();
    LoggingImage* image = ImageOf(*overlay);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(overlay->GetGfxObjects().size(), 1u);
    // Only the start of the log is fixed, in this order; calls after these five are allowed.
    // "SetImage " ends in a space because the texture name is still empty.
    const std::vector<std::string> expected = {"SetSize 100x100", "SetImage ", "SetVisible 1", "SetBlendMode 0",
                                               "SetTextureRect 0,0,1,1"};
    std::vector<std::string> log = image->TakeLog();
    // Checked before the resize, which would otherwise pad a short log with empty strings and blur
    // the failure.
    ASSERT_GE(log.size(), expected.size());
    log.resize(expected.size());
    EXPECT_EQ(log, expected);
    EXPECT_EQ(overlay->GetClassTypeInfo()->GetName(), "CTextureOverlay");
}

TEST_F(TextureOverlayTest, EachPropertyReachesTheImageThroughItsNotification) {
    // A parent that forces its colour takes part in the world colour.
    const auto parent = Make<CHierarchyObject2D>("CHierarchyObject2D", "Parent");
    // Half grey with full alpha: it halves a child's red, green and blue and leaves its alpha
    // alone, which gives the tint checked after the loop.
    parent->SetColor(color{0.5f, 0.5f, 0.5f, 1.0f});
    parent->SetForceColor(true);
    const auto overlay = MakeOverlay(parent);
    LoggingImage* image = ImageOf(*overlay);
    ASSERT_NE(image, nullptr);
    // Drops the calls made while the overlay was created, so the first case sees only its own.
    image->TakeLog();
    struct Case {
        const char* what;
        std::function<void(CTextureOverlay&)> change;
        std::vector<std::string> log;
    };
    // The cases run in order on one overlay and build on each other: "height" expects the 40 set
    // by "width", and each coordinate case repeats the ones before it. Moving or removing a case
    // changes the log expected of the later ones. An empty log means that no logged call came: the
    // colour is checked through the tint after the loop, and the colour texture only through its
    // property.
    const Case cases[] = {
        {"width", [](CTextureOverlay& o) { o.SetWidth(40.0f); }, {"SetSize 40x100"}},
        {"height", [](CTextureOverlay& o) { o.SetHeight(30.0f); }, {"SetSize 40x30"}},
        {"texture",
         [](CTextureOverlay& o) { o.FindProperty("Texture Name", "")->SetString("card.png"); },
         {"SetImage card.png"}},
        {"blend mode",
         [](CTextureOverlay& o) { o.FindProperty("Alpha Blend Mode", "")->SetUInt(2); },
         {"SetBlendMode 2"}},
        {"colour", [](CTextureOverlay& o) { o.FindProperty("Color", "")->SetColor({1.0f, 0.5f, 1.0f, 0.8f}); }, {}},
        {"left", [](CTextureOverlay& o) { o.FindProperty("Coords (Left)", "")->SetFloat(0.25f); },
         {"SetTextureRect 0.25,0,1,1"}},
        {"top", [](CTextureOverlay& o) { o.FindProperty("Coords (Top)", "")->SetFloat(0.5f); },
         {"SetTextureRect 0.25,0.5,1,1"}},
        {"right", [](CTextureOverlay& o) { o.FindProperty("Coords (Right)", "")->SetFloat(0.75f); },
         {"SetTextureRect 0.25,0.5,0.75,1"}},
        {"bottom", [](CTextureOverlay& o) { o.FindProperty("Coords (Bottom)", "")->SetFloat(0.0f); },
         {"SetTextureRect 0.25,0.5,0.75,0"}},
        {"colour texture",
         [](CTextureOverlay& o) { o.FindProperty("Color texture", "")->SetString("tint.png"); },
         {}},
    };
    for (const Case& each : cases) {
        each.change(*overlay);
        EXPECT_EQ(image->TakeLog(), each.log) << each.what;
    }
    // The overlay's (1, 0.5, 1, 0.8) times the parent's (0.5, 0.5, 0.5, 1) gives (0.5, 0.25, 0.5,
    // 0.8).
    ExpectColor(image->tint, {0.5f, 0.25f, 0.5f, 0.8f});
    EXPECT_EQ(image->GetImageName(), "card.png");
    EXPECT_EQ(overlay->FindProperty("Color texture", "")->GetText(), "tint.png");
}

TEST_F(TextureOverlayTest, UnsafeTextureNamesReachTheImageAsNoTexture) {
    const auto overlay = MakeOverlay();
    LoggingImage* image = ImageOf(*overlay);
    struct Case {
        const char* name;
        const char* handed;
    };
    // Parent steps, absolute paths and drive letters are handed on as an empty name, with either
    // kind of slash. A parent step counts even where the path would stay inside: "art\..\x.png"
    // comes down to "x.png" and is still refused. The last row shows that a plain relative path
    // passes unchanged.
    const Case cases[] = {{"../outside.png", ""},      {"/etc/passwd", ""},
                          {"C:/art/door.png", ""},     {"art/../../x.png", ""},
                          {"art\\..\\x.png", ""},      {"art/door.png", "art/door.png"}};
    for (const Case& each : cases) {
        // Clears what the refresh of the previous round logged, since the check below expects
        // exactly one call.
        image->TakeLog();
        overlay->FindProperty("Texture Name", "")->SetString(each.name);
        EXPECT_EQ(image->TakeLog(), std::vector<std::string>{std::string("SetImage ") + each.handed}) << each.name;
        // A refresh hands the name over again from the stored property, so it has to apply the
        // same rule as the change notification.
        overlay->RefreshImage();
        EXPECT_EQ(image->GetImageName(), each.handed) << each.name;
        // The property keeps what the project says.
        EXPECT_EQ(overlay->GetTextureName(), each.name);
    }
}

TEST_F(TextureOverlayTest, FadeTestStepsOnePhaseSharedByAllOverlays) {
    // The phase is static and outlives each overlay, so it is zeroed here and again at the end to
    // keep tests independent of their order.
    CTextureOverlay::SetFadeTestPhase(0.0f);
    const auto first = MakeOverlay();
    const auto second = MakeOverlay();
    // The function must also be found by name in the class information, not just be callable from
    // C++.
    ASSERT_TRUE(first->GetClassTypeInfo()->FindFunction("FadeTest", nullptr));
    first->FadeTest();
    second->FadeTest();
    second->FadeTest();
    // Three calls on two overlays, 0.05 each, add up to 0.15 because both step the same phase.
    EXPECT_FLOAT_EQ(CTextureOverlay::GetFadeTestPhase(), 0.15f);
    // Each overlay keeps the value of its own last call: the first stopped at |sin 0.05|, about
    // 0.050, and the second at |sin 0.15|, about 0.149. Steps taken by the second do not recolour
    // the first.
    const float a1 = std::fabs(std::sin(0.05f));
    const float a2 = std::fabs(std::sin(0.15f));
    EXPECT_NEAR(first->GetColor().a, a1, 1e-6f);
    EXPECT_NEAR(first->GetColor().r, a1, 1e-6f);
    EXPECT_NEAR(second->GetColor().g, a2, 1e-6f);
    // Through the property, so the image follows.
    EXPECT_NEAR(ImageOf(*second)->tint.b, a2, 1e-6f);
    CTextureOverlay::SetFadeTestPhase(0.0f);
}

TEST_F(TextureOverlayTest, TheImageFollowsVisibilityAndGoesWithTheOverlay) {
    const auto overlay = MakeOverlay();
    // Held weakly so that the test itself does not keep the image alive; with a shared_ptr the
    // expiry check after Destroy could not pass.
    std::weak_ptr<IGfxImage2D> image = overlay->GetImage();
    overlay->Hide();
    EXPECT_FALSE(image.lock()->IsVisible());
    overlay->ShowNow();
    EXPECT_TRUE(image.lock()->IsVisible());
    // The test's own pointer keeps the overlay object alive after this, so it can still be asked
    // about its image.
    overlay->Destroy();
    EXPECT_FALSE(overlay->GetImage());
    EXPECT_TRUE(overlay->GetGfxObjects().empty());
    EXPECT_TRUE(image.expired());
    // Without an image the refresh and the notifications do nothing.
    overlay->RefreshImage();
    overlay->SetWidth(10.0f);
}

TEST_F(TextureOverlayTest, BothClassesRegisterTheirFieldsInTheirOrder) {
    // Lists the fields a class owns itself as "name flags", in registration order. The index also
    // runs over fields owned by another class, which the owner check leaves out.
    const auto fieldsOf = [](const std::shared_ptr<CClassTypeInfo>& classInfo) {
        std::vector<std::string> lines;
        for (std::size_t index = 0; index < classInfo->GetFieldCount(); ++index) {
            const auto field = classInfo->GetField(index);
            if (field->GetOwnerClass() == classInfo)
                lines.push_back(field->GetQualifiedName() + " " + std::to_string(field->GetFlags()));
        }
        return lines;
    };
    EXPECT_EQ(fieldsOf(CTextOverlay::StaticClassInfo()),
              (std::vector<std::string>{"Space Width 0", "Font Name 16", "Caption 8"}));
    EXPECT_EQ(fieldsOf(CTextureOverlay::StaticClassInfo()),
              (std::vector<std::string>{"Texture Name 4", "Alpha Blend Mode 64", "Color texture 4", "Coords (Top) 0",
                                        "Coords (Bottom) 0", "Coords (Left) 0", "Coords (Right) 0"}));
    const auto top = CTextureOverlay::StaticClassInfo()->FindField("Coords (Top)");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->GetPrecision(), 4);
    EXPECT_FLOAT_EQ(top->GetStep(), 0.05f);
}

TEST_F(TextureOverlayTest, ALoadedOverlayRefreshesOnceLoaded) {
    const auto overlay = MakeOverlay();
    LoggingImage* image = ImageOf(*overlay);
    image->TakeLog();
    // Being created with true hands nothing to the image; the values arrive later, through ReadXml
    // and OnLoaded.
    overlay->OnCreated(true);
    EXPECT_TRUE(image->TakeLog().empty());
    // The project's text form, as a loader reads it.
    const std::string schema = "<SCHEMA>\n"
                               "\t<PROPERTY NAME=\"Width\">64</PROPERTY>\n"
                               "\t<PROPERTY NAME=\"Texture Name\">logo.png</PROPERTY>\n"
                               "\t<PROPERTY NAME=\"Alpha Blend Mode\">2</PROPERTY>\n"
                               "\t<PROPERTY NAME=\"Coords (Right)\">0.5</PROPERTY>\n"
                               "</SCHEMA>\n";
    CMemoryStreamReader reader(schema.data(), static_cast<std::uint32_t>(schema.size()));
    const std::shared_ptr<IXMLNode> parsed = LoadXML(&reader);
    ASSERT_TRUE(parsed);
    overlay->ReadXml(*parsed, CGuidReplacer());
    // Discards anything logged while the properties were read, so that what follows comes from
    // OnLoaded alone.
    image->TakeLog();
    overlay->OnLoaded();
    const std::vector<std::string> log = image->TakeLog();
    // Height is not in the schema and stays at 100, hence 64x100. Of the texture rectangle only
    // the right edge was given, so the other three keep their defaults.
    const std::vector<std::string> refresh = {"SetSize 64x100", "SetImage logo.png", "SetVisible 1", "SetBlendMode 2",
                                              "SetTextureRect 0,0,0.5,1"};
    // Guards the iterator arithmetic below: stepping back five from the end of a shorter log would
    // be undefined.
    ASSERT_GE(log.size(), refresh.size());
    // Looks at the last five calls, so OnLoaded may log others first but has to finish with a
    // complete refresh.
    EXPECT_EQ(std::vector<std::string>(log.end() - 5, log.end()), refresh);
}

// Adds a dictionary to the recording renderer, because a caption is a key that is looked up before
// it reaches the text object.
class TextOverlayTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        locale->SetText("TITLE", "Velto");
        locale->SetText("OTHER", "Another line");
        // Set before a test makes its overlay, so that captions can be looked up from the start.
        core.locale = locale;
    }
    void TearDown() override {
        // Taken out of the core before the base fixture is torn down, the reverse of SetUp. The
        // dictionary itself lives on in the fixture's member.
        core.locale.reset();
        SceneFixture::TearDown();
    }
    std::shared_ptr<CTextOverlay> MakeOverlay(const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        return Make<CTextOverlay>("CTextOverlay", "Text", parent);
    }
    static RecordingGfxObject* TextOf(const CTextOverlay& overlay) { return Recorded(overlay.GetTextObject()); }

    std::shared_ptr<CLocaleSystem> locale = std::make_shared<CLocaleSystem>(SLocaleServices{});
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    RendererInstallation installation{renderer};
};

TEST_F(TextOverlayTest, CaptionFontAndColourReachTheTextObject) {
    const auto parent = Make<CHierarchyObject2D>("CHierarchyObject2D", "Parent");
    parent->SetColor(color{1.0f, 0.5f, 1.0f, 1.0f});
    parent->SetForceColor(true);
    const auto overlay = MakeOverlay(parent);
    RecordingGfxObject* text = TextOf(*overlay);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->kind, "text");
    EXPECT_EQ(overlay->GetFontName(), "Default");
    EXPECT_EQ(overlay->GetSpaceWidth(), 1.0f);
    EXPECT_EQ(text->text, "");

    overlay->FindProperty("Caption", "")->SetString("TITLE");
    // The property holds the key "TITLE"; the text object receives the dictionary's entry for it.
    EXPECT_EQ(text->text, "Velto");
    // A missing key shows the key, as the dictionary answers.
    overlay->FindProperty("Caption", "")->SetString("NO_SUCH_KEY");
    EXPECT_EQ(text->text, "NO_SUCH_KEY");
    overlay->FindProperty("Font Name", "")->SetString("Title");
    EXPECT_EQ(text->fontName, "Title");
    overlay->FindProperty("Color", "")->SetColor({0.5f, 1.0f, 1.0f, 0.5f});
    // (0.5, 1, 1, 0.5) times the parent's (1, 0.5, 1, 1): green is halved by the parent, while red
    // and alpha are the overlay's own.
    ExpectColor(text->tint, {0.5f, 0.5f, 1.0f, 0.5f});

    // "Space Width" is kept and given to nothing.
    const int colorCalls = text->colorCalls;
    overlay->FindProperty("Space Width", "")->SetFloat(2.5f);
    EXPECT_EQ(overlay->GetSpaceWidth(), 2.5f);
    EXPECT_EQ(text->text, "NO_SUCH_KEY");
    EXPECT_EQ(text->fontName, "Title");
    // Counting the calls also catches a tint handed over again with the same value, which
    // comparing colours would miss.
    EXPECT_EQ(text->colorCalls, colorCalls);
}

TEST_F(TextOverlayTest, TheSizeIsTheTextsEveryFrame) {
    const auto overlay = MakeOverlay();
    RecordingGfxObject* text = TextOf(*overlay);
    ASSERT_NE(text, nullptr);
    // The width is set on the double behind the overlay's back; the overlay picks it up only when
    // it is updated.
    text->width = 240.0f;
    overlay->Update(0.0f);
    EXPECT_EQ(overlay->GetWidth(), 240.0f);
    EXPECT_EQ(overlay->GetHeight(), 0.0f);
    overlay->SetWidth(12.0f);
    // Dragging a handle leaves the width at the 12 just set, and the next update replaces even
    // that with the text's 240.
    overlay->ResizeByHandle({50.0f, 50.0f}, 4);
    EXPECT_EQ(overlay->GetWidth(), 12.0f);
    overlay->Update(0.0f);
    EXPECT_EQ(overlay->GetWidth(), 240.0f);
}

TEST_F(TextOverlayTest, ANewDictionaryReachesTheTextOnRefresh) {
    const auto overlay = MakeOverlay();
    overlay->FindProperty("Caption", "")->SetString("TITLE");
    locale->SetText("TITLE", "Velto in another language");
    // Changing the dictionary notifies nobody: the text object keeps the string looked up when the
    // caption was set, until RefreshTexts looks the key up again.
    EXPECT_EQ(TextOf(*overlay)->text, "Velto");
    overlay->RefreshTexts();
    EXPECT_EQ(TextOf(*overlay)->text, "Velto in another language");
}

TEST_F(TextOverlayTest, ATextObjectLivesFromTheHierarchyToDestruction) {
    const auto overlay = MakeOverlay();
    std::weak_ptr<IGfxText2D> text = overlay->GetTextObject();
    ASSERT_FALSE(text.expired());
    overlay->Hide();
    EXPECT_FALSE(text.lock()->IsVisible());
    // Joining a hierarchy again makes a fresh text object in place of the old.
    overlay->SetHierarchy(hierarchy);
    EXPECT_TRUE(text.expired());
    // Still one entry, so the old text object was also taken off the list and not just joined by
    // the new one.
    EXPECT_EQ(overlay->GetGfxObjects().size(), 1u);
    // The weak pointer is aimed at the new object; the old one has expired, so the check after
    // Destroy would prove nothing.
    text = overlay->GetTextObject();
    overlay->Destroy();
    EXPECT_TRUE(text.expired());
    EXPECT_FALSE(overlay->GetTextObject());
    // With the text object gone, both refreshes and the update have to get by without one.
    overlay->RefreshText();
    overlay->RefreshTexts();
    overlay->Update(0.0f);
}

TEST_F(TextOverlayTest, WithoutARendererNothingIsMadeAndNothingFails) {
    // Must come before the overlays are made, since they create their drawables on joining the
    // hierarchy.
    SetGfxRenderer(nullptr);
    const auto overlay = MakeOverlay();
    EXPECT_FALSE(overlay->GetTextObject());
    overlay->FindProperty("Caption", "")->SetString("TITLE");
    overlay->Update(0.1f);
    // There is no text to measure, so the update leaves the default width of 100 alone.
    EXPECT_EQ(overlay->GetWidth(), 100.0f);
    const auto texture = Make<CTextureOverlay>("CTextureOverlay", "Overlay");
    EXPECT_FALSE(texture->GetImage());
    texture->FindProperty("Texture Name", "")->SetString("card.png");
    // Restores what the fixture installed before its members are destroyed. The checks above are
    // all EXPECTs, which do not return early, so a failed one does not skip this line.
    SetGfxRenderer(renderer);
}

} // namespace
} // namespace Velto::Test
