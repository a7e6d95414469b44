/*
 * Checks when an event tracking session makes an id and which start call it sends to the tracking
 * service. The fixture hangs a recording service on a feature pack and the pack on the engine
 * core, so tests can read the calls back as text ending in "new" or "continued". Sessions are
 * saved to bytes and loaded into a second hierarchy to tell the two apart. Other tests swap or
 * remove the service, or let the project add the session.
 */
#include "featurepack/tracking/event_tracking_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "featurepack/tracking/event_tracking_service.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/rtti_system.h"
#include "support/game_kit.h"
#include "support/object_round_trip.h"
#include "support/recording_tracking.h"

namespace Velto::Test {
namespace {

using Calls = std::vector<std::string>;

class EventTrackingSessionTest : public GameKit {
protected:
    void SetUp() override {
        CEventTrackingSession::StaticClassInfo();
        GameKit::SetUp();
        hub->tracking = tracking;
        core.featurePack = hub;
        core.loadXml = [](const std::shared_ptr<IStreamReader>& stream) { return LoadXML(stream.get()); };
        core.createXml = [] { return CreateXMLNode(); };
    }
    std::shared_ptr<CEventTrackingSession> MakeSession(const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        return Make<CEventTrackingSession>("EventTrackingSession", parent);
    }
    // Writes the whole tree from the root, so the bytes hold whatever sessions the fixture's
    // hierarchy has at that moment, with their current ids.
    std::vector<std::uint8_t> Saved() {
        CMemoryStreamWriter binary;
        hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
        return binary.GetBytes();
    }
    // The second hierarchy is local, so the returned pointer is what keeps the session for the
    // caller. Tests check it before use, because a failed read or lookup is only an EXPECT here.
    std::shared_ptr<CEventTrackingSession> Load(const std::vector<std::uint8_t>& bytes) {
        const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
        CMemoryStreamReader reader(bytes);
        EXPECT_TRUE(copy->LoadRaw(reader));
        return DynamicCast<CEventTrackingSession>(copy->FindObjectByPath("EventTrackingSession"));
    }

    std::shared_ptr<RecordingFeaturePack> hub = std::make_shared<RecordingFeaturePack>();
    std::shared_ptr<RecordingTrackingService> tracking = std::make_shared<RecordingTrackingService>();
};

TEST_F(EventTrackingSessionTest, ACreatedObjectMakesANewIdAndStartsANewSession) {
    const auto session = MakeSession();
    ASSERT_TRUE(session);
    const std::string id = session->GetSessionId();
    // One number with an optional minus, then exactly ten more after colons: eleven in all, the
    // same shape as 1:2:3:4:5:6:7:8:9:10:11 below.
    EXPECT_TRUE(std::regex_match(id, std::regex("-?[0-9]+(:[0-9]+){10}"))) << id;
    EXPECT_EQ(tracking->Take(), Calls{"start " + id + " new"});
    EXPECT_NE(MakeSession()->GetSessionId(), id) << "each new object its own id";
    // Take also empties the record. This drops the second session's start, so the next Take shows
    // the hand-made session alone.
    tracking->Take();
    // Made by hand with an id of its own: that session goes on.
    const auto byHand = std::make_shared<CEventTrackingSession>();
    byHand->SetSessionId("1:2:3:4:5:6:7:8:9:10:11");
    byHand->OnCreated(false);
    EXPECT_EQ(byHand->GetSessionId(), "1:2:3:4:5:6:7:8:9:10:11");
    EXPECT_EQ(tracking->Take(), Calls{"start 1:2:3:4:5:6:7:8:9:10:11 continued"});
}

TEST_F(EventTrackingSessionTest, ALoadedObjectContinuesItsSessionAndAnEmptyIdStartsNone) {
    const auto session = MakeSession();
    const std::string id = session->GetSessionId();
    tracking->Take();
    const auto loaded = Load(Saved());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetSessionId(), id);
    EXPECT_EQ(tracking->Take(), Calls{"start " + id + " continued"});

    // Loading must not fill in a missing id, unlike creation, which makes one. The empty record
    // also shows that setting the id starts nothing by itself.
    session->SetSessionId("");
    const auto empty = Load(Saved());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetSessionId(), "");
    EXPECT_TRUE(tracking->Take().empty());
}

TEST_F(EventTrackingSessionTest, TheIdSurvivesBothObjectForms) {
    MakeSession();
    ExpectObjectFormsRoundTrip(*hierarchy, "EventTrackingSession", {"Session ID"},
                               [this] { return MakeSecondHierarchy(); });
}

TEST_F(EventTrackingSessionTest, WithoutAHubOrTrackingTheIdIsMadeButNoSessionStarts) {
    // Breaks the chain one link at a time: first a hub without a service, then a core without a
    // hub. The fixture still holds the service, so its record can be read at the end.
    hub->tracking.reset();
    EXPECT_FALSE(MakeSession()->GetSessionId().empty());
    core.featurePack.reset();
    EXPECT_FALSE(MakeSession()->GetSessionId().empty());
    EXPECT_TRUE(tracking->calls.empty());
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(EventTrackingSessionTest, LoadingTheSameSaveTwiceSendsTheDeviceRecordOnce) {
    const std::string id = MakeSession()->GetSessionId();
    const std::vector<std::uint8_t> saved = Saved();
    // Swapped in after the first session was made and saved, so what it collects comes from the
    // two loads only.
    const auto service = std::make_shared<BatchKeepingService>();
    hub->tracking = service;
    ASSERT_TRUE(Load(saved));
    ASSERT_TRUE(Load(saved));
    // A record may already have gone out in a batch or still be queued, so both are joined before
    // counting.
    std::string sent;
    for (const std::string& batch : service->batches)
        sent += batch;
    for (const std::string& record : service->QueuedRecords())
        sent += record;
    EXPECT_EQ(Occurrences(sent, R"("event":"devinfo")"), 1u) << sent;
    // Both loads continue the saved session: the next record carries its id, with no new game.
    service->TrackSessionEvent(R"("event":"probe")", 5);
    ASSERT_FALSE(service->QueuedRecords().empty());
    EXPECT_NE(service->QueuedRecords().back().find(R"("sessionid":")" + id + "\""), std::string::npos);
    for (const std::string& record : service->QueuedRecords())
        EXPECT_EQ(record.find("startnewgame"), std::string::npos) << record;
}

TEST_F(EventTrackingSessionTest, TheProjectGivesTheOneHUDOfASceneASessionAndTwoHUDsNone) {
    const auto project = std::make_shared<CProject>();
    const auto one = MakeSecondHierarchy();
    one->NewObject("HUD", "CHUD", one->GetRoot());
    project->EnsureEventTrackingSession(one);
    const auto sessions = one->CollectObjectsOfClass(CEventTrackingSession::StaticClassInfo());
    ASSERT_TRUE(sessions);
    ASSERT_EQ(sessions->GetCount(), 1u);
    const auto made = DynamicCast<CEventTrackingSession>(sessions->GetItem(0));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetParent()->GetName(), "HUD");
    EXPECT_EQ(tracking->Take(), Calls{"start " + made->GetSessionId() + " new"});
    // A second call on the same scene must find the existing session and add none.
    project->EnsureEventTrackingSession(one);
    EXPECT_EQ(one->CollectObjectsOfClass(CEventTrackingSession::StaticClassInfo())->GetCount(), 1u);

    const auto two = MakeSecondHierarchy();
    two->NewObject("HUD 1", "CHUD", two->GetRoot());
    two->NewObject("HUD 2", "CHUD", two->GetRoot());
    project->EnsureEventTrackingSession(two);
    EXPECT_EQ(two->CollectObjectsOfClass(CEventTrackingSession::StaticClassInfo())->GetCount(), 0u);
    EXPECT_TRUE(tracking->Take().empty());
}

} // namespace
} // namespace Velto::Test
