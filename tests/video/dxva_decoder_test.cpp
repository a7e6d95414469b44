// The DirectShow movie decoder over a scripted graph whose streaming thread
// pushes NV12 pictures: the renderer gate, the graph checks, the clock, the
// frame queue, texture copies, rewinds and the wait for a picture.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "dxva_fixture.h"

namespace Velto::Test {
namespace {

// Each row sets up one renderer situation and says whether Open may go on. Kinds 0 and 4 pass;
// kinds 1 and -1, and having no renderer at all, are refused.
TEST_F(DXVADecoderTest, RendererGate) {
    struct Case {
        const char* name;
        bool withRenderer;
        // Read only when withRenderer is set; the 0 in the first row has no effect.
        int kind;
        bool opens;
    };
    const Case cases[] = {
        {"no graphics renderer", false, 0, false}, {"null renderer", true, -1, false},
        {"OpenGL kind", true, 1, false},           {"Direct3D 9", true, 0, true},
        {"kind 4", true, 4, true},
    };
    for (const Case& c : cases) {
        // Declared before the decoder, so it is destroyed after it and the decoder never outlives
        // the renderer it was opened under. It stays empty for the row without a renderer.
        std::unique_ptr<RendererKindScope> renderer;
        if (c.withRenderer)
            renderer = std::make_unique<RendererKindScope>(c.kind);
        ScriptedDXVADecoder decoder(SolidScript(3));
        EXPECT_EQ(decoder.Open("clip.mp4"), c.opens) << c.name;
        if (!c.opens) {
            EXPECT_EQ(decoder.graphsMade, 0) << c.name << ": refused before any graph";
            EXPECT_EQ(access_->handedOut.size(), 0u) << c.name << ": refused before the file is opened";
            EXPECT_FALSE(decoder.Initialize()) << c.name;
        }
        // All rows share the fixture's access object, and its entries stay in the list even after
        // a stream is gone. Clearing them keeps the zero check of a later refused row from
        // counting an earlier row's opening.
        access_->handedOut.clear();
    }
}

TEST_F(DXVADecoderTest, RealComLayerRefusesMp4AndKeepsNoStream) {
    RendererKindScope renderer(0);
    // The plain decoder, not the scripted one, so the graph request reaches the CoCreateInstance
    // that is checked at the end of this test.
    CDXVADecoder decoder;
    EXPECT_FALSE(decoder.Open("clip.mp4"));
    EXPECT_EQ(access_->handedOut.size(), 1u) << "the file was opened before asking for the graph";
    // handedOut keeps weak pointers: its size counts openings, while this call tells whether
    // somebody still owns one of the streams.
    EXPECT_FALSE(access_->AnyStreamHeld());
    EXPECT_FALSE(decoder.Initialize());
    EXPECT_FALSE(access_->AnyStreamHeld());
    EXPECT_TRUE(decoder.Update(1.0f, true)) << "without a graph nothing happens";
    // Start values other than 0 show that GetSize writes both results even when there is no graph.
    std::uint32_t width = 1, height = 1;
    decoder.GetSize(width, height);
    EXPECT_EQ(width, 0u);
    EXPECT_EQ(height, 0u);

    // Starts non-null so the last check proves that a failed creation also clears the output
    // pointer.
    void* object = &decoder;
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
}

TEST_F(DXVADecoderTest, OpenProvesTheMovieAndLetsEverythingGo) {
    RendererKindScope renderer(0);
    ScriptedDXVADecoder decoder(SolidScript(3));
    ASSERT_TRUE(decoder.Open("clip.mp4"));
    EXPECT_FALSE(access_->AnyStreamHeld());
    const std::vector<std::string> calls = decoder.stage->Calls();
    // The log of the trial graph that Open builds, in order: filters added and connected, the sync
    // source removed, then stop, seek to 0 and release. No Run appears, so Open checks the movie
    // without playing it. Comparing the whole list also catches an extra call.
    const std::vector<std::string> expected = {
        "AddFilter TEXTURERENDERER", "AddFilter ", "Connect", "AddFilter Microsoft DTV-DVD Video Decoder",
        "SetSyncSource none", "Stop", "SetPositions 0 1 no stop 0", "Released"};
    EXPECT_EQ(calls, expected);
    // The splitter read the movie's own bytes through the source pin.
    EXPECT_EQ(decoder.stage->length, static_cast<LONGLONG>(Mp4Clip().size()));
    // An MP4 file begins with a four-byte box size followed by the box type, so the type sits at
    // offset 4.
    EXPECT_EQ(decoder.stage->firstBytes.substr(4, 4), "ftyp");

    ASSERT_TRUE(decoder.Initialize());
    std::uint32_t width = 0, height = 0;
    decoder.GetSize(width, height);
    EXPECT_EQ(width, 8u);
    EXPECT_EQ(height, 4u);
    decoder.GetTextureSize(width, height);
    EXPECT_EQ(width, 8u);
    EXPECT_EQ(height, 4u);
    // Unlike Open, Initialize keeps its graph, and with it the stream, until Close.
    EXPECT_TRUE(access_->AnyStreamHeld());
    // No Update has been called yet: Initialize itself ran the graph until the first picture
    // arrived and then paused it, as the next two checks confirm.
    EXPECT_EQ(ShownGrey(decoder), GreyOf(LumaOfPicture(0)));
    EXPECT_EQ(decoder.stage->Count("Run"), 1);
    EXPECT_EQ(decoder.stage->Calls().back(), "Pause");

    EXPECT_TRUE(decoder.Close());
    EXPECT_FALSE(access_->AnyStreamHeld());
    EXPECT_EQ(decoder.stage->Calls().back(), "Released");
}

TEST_F(DXVADecoderTest, GraphsThatCannotPlayAreRefused) {
    RendererKindScope renderer(0);
    struct Case {
        const char* name;
        // Each lambda captures nothing, so it converts to a plain function pointer. It spoils one
        // property of a script that would otherwise open, which ties the refusal to that property.
        void (*change)(SGraphScript&);
    };
    const Case cases[] = {
        {"another system decoder", [](SGraphScript& s) { s.decoderName = u"Other Video Decoder"; }},
        {"a longer name", [](SGraphScript& s) { s.decoderName = u"Microsoft DTV-DVD Video Decoder 2"; }},
        {"a parser that never asks for the reader", [](SGraphScript& s) { s.asksForReader = false; }},
        {"pictures other than NV12", [](SGraphScript& s) { s.subtype = MEDIATYPE_Stream; }},
        {"another format block", [](SGraphScript& s) { s.format = FORMAT_VideoInfo; }},
        {"an empty picture", [](SGraphScript& s) { s.width = 0; }},
        {"a picture wider than a texture", [](SGraphScript& s) { s.width = 16384; }},
    };
    for (const Case& c : cases) {
        // A new script for each row, so one row's change can't leak into the next.
        auto script = SolidScript(3);
        c.change(*script);
        ScriptedDXVADecoder decoder(script);
        EXPECT_FALSE(decoder.Open("clip.mp4")) << c.name;
        EXPECT_FALSE(access_->AnyStreamHeld()) << c.name;
        // A refusal after the graph was made must release it just as a successful Open does.
        EXPECT_EQ(decoder.stage->Calls().back(), "Released") << c.name;
    }
    // The file is looked up before a graph is requested, so a missing one ends Open with no graph
    // made.
    ScriptedDXVADecoder missing(SolidScript(3));
    EXPECT_FALSE(missing.Open("absent.mp4"));
    EXPECT_EQ(missing.graphsMade, 0);
}

TEST_F(DXVADecoderTest, ClockClampsAndEndsAtTheDuration) {
    RendererKindScope renderer(0);
    // Five pictures of 40 ms give a duration of 0.2 s, the value the clock is held to below.
    ScriptedDXVADecoder decoder(SolidScript(5));
    ASSERT_TRUE(decoder.Open("clip.mp4"));
    ASSERT_TRUE(decoder.Initialize());
    // Only the difference from this count matters, because Open has its own Stop.
    const int stops = decoder.stage->Count("Stop");

    // With false the first argument is a step added to the clock, with true it is the new clock
    // time. Here 0 - 0.5 is clamped to 0.
    EXPECT_TRUE(decoder.Update(-0.5f, false));
    EXPECT_FLOAT_EQ(decoder.GetTime(), 0.0f);
    EXPECT_EQ(decoder.stage->Count("Stop"), stops) << "a step back at 0 rewinds nothing";
    EXPECT_EQ(ShownGrey(decoder), GreyOf(LumaOfPicture(0)));

    // 5.0 is past the 0.2 s duration: the clock stops at 0.2, Update returns false and no further
    // picture is fetched, so picture 0 is still the one shown.
    EXPECT_FALSE(decoder.Update(5.0f, true)) << "the movie has ended";
    EXPECT_FLOAT_EQ(decoder.GetTime(), 0.2f);
    EXPECT_EQ(ShownGrey(decoder), GreyOf(LumaOfPicture(0))) << "the last frame stays";
    EXPECT_FALSE(decoder.Update(0.1f, false)) << "and stays ended";

    // What the movie element does on a loop: rewind and start again.
    EXPECT_TRUE(decoder.Rewind());
    EXPECT_TRUE(decoder.Update(0.0f, false));
    EXPECT_FLOAT_EQ(decoder.GetTime(), 0.0f);
    EXPECT_EQ(ShownGrey(decoder), GreyOf(LumaOfPicture(0)));
}

TEST_F(DXVADecoderTest, FramesOlderThanTheClockGoBackToTheFreeList) {
    RendererKindScope renderer(0);
    ScriptedDXVADecoder decoder(SolidScript(12));
    ASSERT_TRUE(decoder.Open("clip.mp4"));
    ASSERT_TRUE(decoder.Initialize());
    // Twelve pictures pass through the five buffers, one per run.
    for (int k = 0; k < 11; ++k) {
        // A frame is passed once the clock is beyond its start. For k = 0 the clock is 0.02, so
        // picture 0 (start 0) is dropped and a run brings picture 1 (start 0.04). For k = 10 it is
        // 0.42, which brings picture 11, the last.
        const float clock = 0.04f * k + 0.02f;
        ASSERT_TRUE(decoder.Update(clock, true)) << k;
        EXPECT_EQ(ShownGrey(decoder), GreyOf(LumaOfPicture(k + 1))) << k;
        // A frame not yet passed stays: no new run.
        const int runs = decoder.stage->Count("Run");
        // For k = 0 this is 0.03, still before picture 1's start at 0.04, so the queue keeps it
        // and the graph stays paused.
        ASSERT_TRUE(decoder.Update(clock + 0.01f, true));
        EXPECT_EQ(decoder.stage->Count("Run"), runs) << k;
    }
    // One picture from Initialize and one from each of the 11 updates.
    EXPECT_EQ(decoder.stage->pushed, 12);
}

TEST_F(DXVADecoderTest, SixthPictureIsDroppedWithoutARewind) {
    RendererKindScope renderer(0);
    auto script = SolidScript(1);
    // One scripted picture would end the movie at 0.04 s; ten frame times let the clock reach 0.19
    // without ending.
    script->duration = 10 * kFrameTime;
    ScriptedDXVADecoder decoder(script);
    ASSERT_TRUE(decoder.Open("clip.mp4"));
    ASSERT_TRUE(decoder.Initialize());
    // Five more pictures from a streaming thread of our own: four fill the
    // buffers left, the fifth finds none.
    std::thread streaming([&] {
        for (int k = 1; k <= 5; ++k) {
            const std::vector<std::uint8_t> picture = SolidNv12(8, 4, LumaOfPicture(k));
            // The picture's buffer dies with this iteration, so the decoder must have taken what
            // it needs before OnSample returns.
            decoder.OnSample(picture.data(), 0.04f * k, 0.04f * (k + 1));
        }
    });
    // Joined before the first Update, so no buffer is freed while pictures arrive and it is
    // certain that the fifth finds none.
    streaming.join();
    const int stops = decoder.stage->Count("Stop");
    for (int k = 1; k <= 4; ++k) {
        // For k = 1 the clock is 0.03: picture 0 has been passed and picture 1, starting at 0.04,
        // is next. For k = 4 it is 0.15, just before picture 4 at 0.16.
        ASSERT_TRUE(decoder.Update(0.04f * k - 0.01f, true));
        EXPECT_EQ(ShownGrey(decoder), GreyOf(LumaOfPicture(k))) << k;
    }
    EXPECT_EQ(decoder.stage->Count("Stop"), stops) << "no rewind";
    EXPECT_EQ(decoder.stage->Count("Run"), 1) << "the queue held every frame";
    // Past the last kept frame the graph runs again, and the dropped picture never shows.
    EXPECT_TRUE(decoder.Update(0.19f, true));
    EXPECT_EQ(decoder.stage->Count("Run"), 2);
    EXPECT_EQ(ShownGrey(decoder), 0xCD);
}

TEST_F(DXVADecoderTest, PicturesThatCannotBeReadAreIgnored) {
    RendererKindScope renderer(0);
    auto script = SolidScript(2);
    // A full 8 x 4 picture has 32 luma and 16 chroma bytes; this one is cut to the first 32.
    script->pictures[0].bytes.resize(8 * 4);               // no chroma plane
    script->pictures[1].start = -kFrameTime;               // before the start
    ScriptedDXVADecoder decoder(script);
    ASSERT_TRUE(decoder.Open("clip.mp4"));
    ASSERT_TRUE(decoder.Initialize());
    // Neither picture counts as a sample, so the wait uses up its nine polls, and Initialize still
    // succeeds.
    EXPECT_EQ(decoder.polls, 9);
    EXPECT_EQ(ShownGrey(decoder), 0xCD);
    EXPECT_TRUE(decoder.Update(0.01f, true));
    EXPECT_EQ(ShownGrey(decoder), 0xCD);

    std::uint8_t* none = nullptr;
    decoder.OnSample(none, 0.0f, 0.04f);
    EXPECT_EQ(ShownGrey(decoder), 0xCD);
}

TEST_F(DXVADecoderTest, CopyToTextureInOneBlockOrRowByRow) {
    RendererKindScope renderer(0);
    auto script = std::make_shared<SGraphScript>();
    // The odd height makes the chroma plane round up to two rows: 18 luma bytes followed by 12 of
    // chroma.
    script->width = 6;
    script->height = 3;
    script->duration = kFrameTime;
    // A horizontal luma ramp, so rows and columns land where they belong.
    std::vector<std::uint8_t> picture = SolidNv12(6, 3, 0);
    // The brightest pixel is 40 + 50 + 60 = 150, so no value wraps in a byte.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            picture[y * 6 + x] = static_cast<std::uint8_t>(40 + 10 * x + 30 * y);
    script->pictures.push_back({picture, 0, kFrameTime});
    ScriptedDXVADecoder decoder(script);
    ASSERT_TRUE(decoder.Open("clip.mp4"));
    ASSERT_TRUE(decoder.Initialize());

    std::vector<std::uint8_t> expected(6 * 3 * 4);
    // NV12 interleaves its chroma, so the two chroma pointers start one byte apart, right after
    // the 18 luma bytes. The output pitch of 24 is 6 pixels of 4 bytes.
    ConvertNv12ToBgra(expected.data(), picture.data(), picture.data() + 18, picture.data() + 19, 6, 3, 6, 6, 24,
                      YuvToRgbTable, false, false);
    struct Case {
        const char* name;
        std::uint16_t width, height, pitch;
        int rows, columns;
    };
    // A frame row is 24 bytes. Only the first texture has that same pitch; the second leaves 16
    // spare bytes per row, and the third takes just the top-left 4 x 2 pixels.
    const Case cases[] = {
        {"pitch of the frame", 6, 3, 24, 3, 6},
        {"larger pitch", 6, 3, 40, 3, 6},
        {"smaller texture", 4, 2, 16, 2, 4},
    };
    for (const Case& c : cases) {
        auto texture = std::make_shared<FakeMovieTexture>(0, c.width, c.height, true, c.pitch);
        EXPECT_TRUE(decoder.CopyToTexture(texture)) << c.name;
        EXPECT_EQ(texture->locks, 1) << c.name;
        EXPECT_EQ(texture->unlocks, 1) << c.name;
        for (int y = 0; y < c.height; ++y) {
            // Runs over the pitch, not the width, so padding is checked too: with a pitch of 40,
            // columns 6 to 9 must keep their 0xCD fill.
            for (int x = 0; x < c.pitch / 4; ++x) {
                const std::uint8_t* pixel = texture->Pixel(x, y);
                for (int channel = 0; channel < 4; ++channel) {
                    // The source index uses the frame's width of 6 whatever the texture's size:
                    // pixel (3, 1) is read at byte (6 + 3) * 4 = 36.
                    const int want = y < c.rows && x < c.columns ? expected[(y * 6 + x) * 4 + channel] : 0xCD;
                    ASSERT_EQ(pixel[channel], want) << c.name << " at " << x << "," << y;
                }
            }
        }
    }
    auto locked = std::make_shared<FakeMovieTexture>(0, 6, 3);
    locked->lockable = false;
    // A texture that can't be locked, like a null one, is skipped and still reported as success;
    // without a lock there must be no unlock.
    EXPECT_TRUE(decoder.CopyToTexture(locked));
    EXPECT_EQ(locked->unlocks, 0);
    EXPECT_TRUE(decoder.CopyToTexture(nullptr));
}

TEST_F(DXVADecoderTest, RewindStopsAndSeeksToTheStart) {
    RendererKindScope renderer(0);
    ScriptedDXVADecoder decoder(SolidScript(6));
    ASSERT_TRUE(decoder.Open("clip.mp4"));
    ASSERT_TRUE(decoder.Initialize());
    // One run brings picture 1, and it is shown although its start at 0.04 is already behind the
    // clock: a single update doesn't keep running the graph to catch up.
    ASSERT_TRUE(decoder.Update(0.1f, true));
    EXPECT_EQ(ShownGrey(decoder), GreyOf(LumaOfPicture(1)));
    // Marks the end of the log so that only the calls made by Rewind are compared.
    const std::size_t before = decoder.stage->Calls().size();
    EXPECT_TRUE(decoder.Rewind());
    const std::vector<std::string> calls = decoder.stage->Calls();
    const std::vector<std::string> after(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end());
    EXPECT_EQ(after, (std::vector<std::string>{"Stop", "SetPositions 0 1 no stop 0"}));
    EXPECT_FLOAT_EQ(decoder.GetTime(), 0.0f);
    EXPECT_EQ(ShownGrey(decoder), 0xCD) << "the queue is empty";
    // The next update starts again from the first picture.
    EXPECT_TRUE(decoder.Update(0.0f, true));
    EXPECT_EQ(ShownGrey(decoder), GreyOf(LumaOfPicture(0)));

    // A move backwards rewinds first.
    ASSERT_TRUE(decoder.Update(0.1f, true));
    const int stops = decoder.stage->Count("Stop");
    ASSERT_TRUE(decoder.Update(0.05f, true));
    EXPECT_EQ(decoder.stage->Count("Stop"), stops + 1);
}

TEST_F(DXVADecoderTest, WaitForSampleEndsWithAPictureOrAfterNinePolls) {
    RendererKindScope renderer(0);
    {
        ScriptedDXVADecoder decoder(SolidScript(2));
        ASSERT_TRUE(decoder.Open("clip.mp4"));
        ASSERT_TRUE(decoder.Initialize());
        // The picture comes from another thread, so it may be there before the first poll or only
        // after it; both are accepted.
        EXPECT_LE(decoder.polls, 1) << "a picture ends the wait";
        EXPECT_EQ(decoder.stage->Calls().back(), "Pause");
        // The graph is paused once a picture is queued, so the second one has not been pushed.
        EXPECT_EQ(decoder.stage->pushed, 1);
    }
    {
        ScriptedDXVADecoder decoder(SolidScript(0));
        // An empty script has a duration of 0; it is raised before Open so the update at 0.01
        // doesn't count as the end.
        decoder.script->duration = 10 * kFrameTime;
        ASSERT_TRUE(decoder.Open("clip.mp4"));
        ASSERT_TRUE(decoder.Initialize());
        EXPECT_EQ(decoder.polls, 9) << "nothing came";
        EXPECT_EQ(decoder.stage->Calls().back(), "Pause");
        EXPECT_TRUE(decoder.Update(0.01f, true));
        // The queue is still empty, so Update runs the graph and waits another full nine polls,
        // and returns true all the same.
        EXPECT_EQ(decoder.polls, 18);
        EXPECT_EQ(decoder.stage->Count("Pause"), 2);
    }
}

TEST_F(DXVADecoderTest, SamplesFromAnotherThreadWhileUpdatingAndCopying) {
    RendererKindScope renderer(0);
    auto script = SolidScript(0);
    // 40 s of movie, which the 3 ms steps below would need over 13,000 updates to use up.
    script->duration = 1000 * kFrameTime;
    ScriptedDXVADecoder decoder(script);
    ASSERT_TRUE(decoder.Open("clip.mp4"));
    ASSERT_TRUE(decoder.Initialize());
    std::atomic<bool> done{false};
    std::thread streaming([&] {
        for (int k = 0; k < 300; ++k) {
            const std::vector<std::uint8_t> picture = SolidNv12(8, 4, LumaOfPicture(k));
            decoder.OnSample(picture.data(), 0.004f * k, 0.004f * (k + 1));
        }
        done = true;
    });
    std::vector<int> greys;
    for (int k = 0; k < 300; ++k)
        greys.push_back(GreyOf(LumaOfPicture(k)));
    int copies = 0;
    // At least 300 steps, and on until the streaming thread is done, so updates and copies overlap
    // with the arriving pictures.
    for (int step = 0; step < 300 || !done; ++step) {
        decoder.Update(0.003f, false);
        const int shown = ShownGrey(decoder);
        if (shown != 0xCD) {
            ++copies;
            // Which picture is shown depends on thread timing, so it only has to be one of those
            // pushed. EXPECT rather than ASSERT matters here: an early return would destroy a
            // thread not yet joined and terminate the program.
            EXPECT_NE(std::find(greys.begin(), greys.end(), shown), greys.end()) << shown;
        }
    }
    streaming.join();
    // Without this the test would also pass if no picture were ever copied.
    EXPECT_GT(copies, 0);
}

} // namespace
} // namespace Velto::Test
