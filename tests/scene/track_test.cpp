// Tracks: playback of key children on a reflected target, the property and
// key look-ups, the fire-actions track and a track of value actions.
#include "hierarchy/hierarchy_object_2d.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/hit_data_stamp.h"
#include "reflection/typed_field.h"
#include "scene/action.h"
#include "scene/fire_actions_track.h"
#include "scene/scenario.h"
#include "scene_fixture.h"
#include "core/editor_mode_listener.h"
#include "hierarchy/field_notification_hook.h"
#include "hierarchy/script_hook.h"
#include "reflection/hierarchy_hook.h"
#include "support/stand_in_class.h"

#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Velto::Test {

VELTO_RTTI_CLASS(CAnimatedTarget, CHierarchyObject, "CTestAnimatedTarget", 0);

// "Alpha" is registered twice, without a group and in the group "Color", so the look-up tests can
// tell "Alpha" from "Color.Alpha". "Turn" is there to be found and then refused, since a track
// does not write rotations.
bool CAnimatedTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    using C = CAnimatedTarget;
    info->AddField(CreateFloatField("", "Alpha", VELTO_FIELD_OFFSET(C, alpha)));
    info->AddField(CreateFloatField("Color", "Alpha", VELTO_FIELD_OFFSET(C, colorAlpha)));
    info->AddField(CreateFloatField("", "a", VELTO_FIELD_OFFSET(C, a)));
    info->AddField(CreateBoolField("", "Flag", VELTO_FIELD_OFFSET(C, flag)));
    info->AddField(CreateStringField("", "Label", VELTO_FIELD_OFFSET(C, label)));
    info->AddField(CreateVec2Field("", "Offset", VELTO_FIELD_OFFSET(C, offset)));
    info->AddField(CreateVec3Field("", "Spot", VELTO_FIELD_OFFSET(C, spot)));
    info->AddField(CreateColorField("", "Tint", VELTO_FIELD_OFFSET(C, tint)));
    info->AddField(CreateQuaternionField("", "Turn", VELTO_FIELD_OFFSET(C, turn)));
    return true;
}

namespace {

// Logs each notification with the value it finds; runs onHeard once, then reads itself again.
class CNotifiedTarget : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
        info->AddField(CreateFloatField("", "Alpha", VELTO_FIELD_OFFSET(CNotifiedTarget, alpha)));
        return true;
    }
    // The pending edit runs before the value is logged, so the entry shows the value left after
    // the edit. The members are read again after the edit, which may have deleted this object;
    // whoever sends the notification must therefore hold the target until the call returns.
    void OnNotification(const std::shared_ptr<CClassField>& field) override {
        if (onHeard) {
            const std::function<void()> run = std::move(onHeard);
            // A moved-from std::function is left in an unspecified state, so the member is emptied
            // by hand. This has to happen before the call: a change made by the edit can notify
            // this object again, and the edit must not run a second time. Running it from the
            // local also keeps the function alive if the edit destroys this object.
            onHeard = nullptr;
            run();
        }
        if (heard != nullptr)
            heard->push_back(field->GetName() + " " + std::to_string(alpha));
    }

    float alpha = 0.0f;
    // Not owned. Null means that nothing is logged; otherwise the vector has to outlive every
    // notification sent to this target.
    std::vector<std::string>* heard = nullptr;
    std::function<void()> onHeard;
};

// Floats under long names of equal length that differ in one byte, and two short ones.
class CLongNamedTarget : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The index of a name is also the index of its value below, and the rename test relies on that
    // order. The first pair is 19 bytes long and the second 24, a multiple of eight; the last pair
    // is five bytes. The names of a pair differ in their last byte.
    static constexpr const char* kNames[] = {"Rotation of the lid", "Rotation of the lit",
                                             "Rotation of the top lid1", "Rotation of the top lid2", "Turn1",
                                             "Turn2"};
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
        // The count has to match both kNames and values. Each field is placed at the array's
        // offset plus its index times the size of a float, so with four-byte floats "Turn1", index
        // 4, lies 16 bytes into the array.
        for (std::size_t i = 0; i < 6; ++i)
            info->AddField(
                CreateFloatField("", kNames[i], VELTO_FIELD_OFFSET(CLongNamedTarget, values) + i * sizeof(float)));
        return true;
    }
    float values[6] = {};
};

// A track of a class of its own, which adds nothing: its frame takes every step of the track's
// frame, none of the short ways a plain track's frame may take.
class CFullFrameTrack : public CTrack {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

// The fire keys' event actions, under the scripting layer's name.
class CFireAction : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

// Logs the actions the event groups run, by name.
class RecordingScriptHook final : public IScriptHook {
public:
    // The hook is installed as a raw pointer for as long as this object lives and is taken out by
    // the destructor. Copies are deleted because the destructor of a copy would uninstall the hook
    // while the first object still counts on it.
    RecordingScriptHook() { SetScriptHook(this); }
    ~RecordingScriptHook() override { SetScriptHook(nullptr); }
    RecordingScriptHook(const RecordingScriptHook&) = delete;
    RecordingScriptHook& operator=(const RecordingScriptHook&) = delete;
    bool RunAction(CHierarchyObject& action) override {
        log.push_back("run " + action.GetName());
        return true;
    }
    // Conditions hold without being looked at, so none of them keeps an event group's actions from
    // running and reaching the log.
    bool EvaluateCondition(CHierarchyObject&) override { return true; }
    void StartTimer(CHierarchyObject&) override {}
    void StopTimer(CHierarchyObject&) override {}
    std::vector<std::string> log;
};

// A value action that logs what its track asks of it.
class CLoggingAction : public CAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The overrides log and do not call the base class, so starting, pausing or updating such an
    // action leaves the log entry as its one effect here.
    bool Start() override {
        Log("start");
        return true;
    }
    void SetPaused(bool paused) override { Log(paused ? "pause" : "resume"); }
    void SetPlayingTime(float) override { Log("seek"); }
    // The seconds are cut to whole numbers to keep the text simple: 2.0 is logged as "update 2",
    // and 2.9 would be too.
    void Update(float seconds) override { Log("update " + std::to_string(static_cast<int>(seconds))); }
    // One list for all instances, which keeps the order of calls across several actions. It is a
    // function static and so survives from one test to the next; a test that reads it has to clear
    // it first.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }

private:
    void Log(const std::string& what) { Calls().push_back(GetName() + " " + what); }
};

// The colour field's own behaviour under another class: a track writes such a field through
// its property's view, as it wrote every colour field before it kept a slot for plain ones.
class CViewedColorField final : public cClassSimpleFieldImpl<color> {
public:
    using cClassSimpleFieldImpl<color>::cClassSimpleFieldImpl;
};

// "Tint" a plain colour field, "Shade" one written through the view; logs each notification
// with the bits of the colour it names and whether the hit-data stamp moved since the last.
class CColorTarget : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
        info->AddField(CreateColorField("", "Tint", VELTO_FIELD_OFFSET(CColorTarget, tint)));
        info->AddField(MakeTypedField<CViewedColorField>("", "Shade", VELTO_FIELD_OFFSET(CColorTarget, shade),
                                                         std::uint16_t{0}));
        return true;
    }
    // The entry holds the bit patterns of the four channels and leaves out the field's name. That
    // way the log of a target written through "Tint" can be compared directly with that of one
    // written through "Shade", and values that differ in the last bit, or 0 and -0, do not pass as
    // equal.
    void OnNotification(const std::shared_ptr<CClassField>& field) override {
        const color& value = field->GetName() == "Tint" ? tint : shade;
        std::string entry;
        for (const float channel : {value.r, value.g, value.b, value.a})
            entry += std::to_string(std::bit_cast<std::uint32_t>(channel)) + " ";
        heard.push_back(entry);
    }

    color tint{};
    color shade{};
    std::vector<std::string> heard;
};

} // namespace

VELTO_RTTI_CLASS(CLoggingAction, CAction, "CTestLoggingAction", 0);
VELTO_RTTI_CLASS(CColorTarget, CHierarchyObject, "CTestColorTarget", 0);
VELTO_RTTI_CLASS(CNotifiedTarget, CHierarchyObject, "CTestNotifiedTarget", 0);
VELTO_RTTI_CLASS(CLongNamedTarget, CHierarchyObject, "CTestLongNamedTarget", 0);
// Registered under the name "CActionLogic", by which the fire-actions test creates the children of
// its keys.
VELTO_TEST_STAND_IN(CFireAction, CHierarchyObject, "CActionLogic", 0);
VELTO_RTTI_CLASS(CFullFrameTrack, CTrack, "CTestFullFrameTrack", 0);

namespace {

class TrackTest : public SceneFixture {};

TEST_F(TrackTest, KeysFromZeroToTenWriteTheBlendAndStopAfterTheLastKey) {
    const auto target = MakeTarget();
    const auto track = MakeTrack(target, "Alpha");
    // The later key is added first, so the values below come out right only if the track orders
    // its keys by time and not by the order they were added.
    AddFloatKey(track, 1, 10);
    AddFloatKey(track, 0, 0);
    track->Start(0, true);
    EXPECT_EQ(target->alpha, 0.0f);
    EXPECT_TRUE(track->IsPlaying());
    // The two keys span one second and ten units: time 0.25 gives 2.5 and 0.75 gives 7.5. The
    // third update takes the clock to 1.25, past the last key, so the last key's value is written
    // once more and the track stops.
    track->Update(0.25f);
    EXPECT_EQ(target->alpha, 2.5f);
    track->Update(0.5f);
    EXPECT_EQ(target->alpha, 7.5f);
    track->Update(0.5f);
    EXPECT_EQ(target->alpha, 10.0f);
    EXPECT_FALSE(track->IsPlaying());
    // A value no key can yield. If it is still there after an update, nothing was written.
    target->alpha = -1;
    track->Update(0.5f);
    EXPECT_EQ(target->alpha, -1.0f) << "stopped";

    // Backwards from the end to before the first key, which is written last.
    track->Start(1, false);
    // Played backwards, the clock goes from 1 to 0.25, which gives 2.5, and then to -0.25. That is
    // before the first key, so its value 0 is written and the track stops.
    track->Update(0.75f);
    EXPECT_EQ(target->alpha, 2.5f);
    track->Update(0.5f);
    EXPECT_EQ(target->alpha, 0.0f);
    EXPECT_FALSE(track->IsPlaying());
}

TEST_F(TrackTest, EndingEarlySeekingAndPausing) {
    const auto target = MakeTarget();
    const auto track = MakeTrack(target, "Alpha");
    AddFloatKey(track, 0, 0);
    AddFloatKey(track, 2, 10);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. The second
        // argument of Finish chooses what is written: 0 the first key, 1 the last key, 2 the value
        // at the given time (1.5 of 2 seconds gives 7.5), and 3 leaves the target as it is.
        void (*end)(CTrack&);
        float expected;
    } cases[] = {
        {"finish on the last key", [](CTrack& t) { t.Finish(1.5f, 1); }, 10},
        {"finish on the first key", [](CTrack& t) { t.Finish(1.5f, 0); }, 0},
        {"finish at the time", [](CTrack& t) { t.Finish(1.5f, 2); }, 7.5f},
        {"finish in another mode writes nothing", [](CTrack& t) { t.Finish(1.5f, 3); }, -1},
        {"stop at 0 writes the first key", [](CTrack& t) { t.StopAt(0); }, 0},
        {"stop elsewhere writes the last key", [](CTrack& t) { t.StopAt(0.5f); }, 10},
    };
    for (const auto& c : cases) {
        track->Start(0, true);
        track->Update(0.5f);
        // The track stood at 0.5, where the value is 2.5. The marker replaces it, so what is found
        // afterwards comes from the ending call alone. StopAt(0.5f) then shows that a stop away
        // from 0 writes the last key's 10 and not the value at that time.
        target->alpha = -1;
        c.end(*track);
        EXPECT_FALSE(track->IsPlaying()) << c.name;
        EXPECT_EQ(target->alpha, c.expected) << c.name;
    }

    // A seek moves the clock only; the next update writes at the new time.
    track->Start(0, true);
    target->alpha = -1;
    track->Seek(1);
    EXPECT_EQ(target->alpha, -1.0f);
    // The seek set the clock to 1, so this frame reads the value at 1.5, which is 7.5. Had the
    // seek been ignored, the clock would stand at 0.5 and the value would be 2.5.
    track->Update(0.5f);
    EXPECT_EQ(target->alpha, 7.5f);
    // Paused tracks stand still; resumed past the end, the end value is written again.
    track->SetPaused(true);
    track->Update(0.25f);
    EXPECT_EQ(target->alpha, 7.5f);
    track->SetPaused(false);
    // The quarter second spent paused does not count. The clock goes on from 1.5 to 2.5, past the
    // last key at 2, which writes 10 and stops the track.
    track->Update(1);
    EXPECT_EQ(target->alpha, 10.0f);
    EXPECT_FALSE(track->IsPlaying());
    track->SetPaused(false);
    target->alpha = -1;
    // Resuming a track that has already ended makes it play for one more frame: the update finds
    // the clock past the last key, writes the end value over the marker and stops again.
    track->Update(0.1f);
    EXPECT_EQ(target->alpha, 10.0f);
    EXPECT_FALSE(track->IsPlaying());
}

TEST_F(TrackTest, NothingIsWrittenBeforeTheFirstKeyNorByASingleKey) {
    const auto target = MakeTarget();
    const auto late = MakeTrack(target, "Alpha");
    AddFloatKey(late, 1, 5);
    AddFloatKey(late, 2, 9);
    late->Start(0, true);
    // Set after the start, so the check covers the two updates that follow and not what the start
    // itself may write.
    target->alpha = -1;
    late->Update(0.5f);
    late->Update(0.49f);
    EXPECT_EQ(target->alpha, -1.0f);
    // The clock stood at 0.99, just short of the first key at 1. This step takes it to 1.25, a
    // quarter of the way from 5 to 9, which gives 6.
    late->Update(0.26f);
    EXPECT_EQ(target->alpha, 6.0f);

    const auto single = MakeTrack(target, "Color.Alpha");
    AddFloatKey(single, 0.5f, 3);
    single->Start(0, true);
    single->Update(1);
    single->Finish(1, 1);
    single->StopAt(1);
    EXPECT_FALSE(single->IsPlaying());
    // Nothing in this test sets colorAlpha, so -1 is the value the target began with. With one key
    // there is no pair to blend between, and updating, finishing and stopping all leave the field
    // alone.
    EXPECT_EQ(target->colorAlpha, -1.0f);
}

TEST_F(TrackTest, StepAtHalfAndTheBoolStore) {
    const auto target = MakeTarget();
    const auto track = MakeTrack(target, "Alpha");
    for (int index = 0; index < 3; ++index)
        AddFloatKey(track, static_cast<float>(index), 10.0f * index, kBlendStepAtHalf);
    // The keys hold 0, 10 and 20 at seconds 0, 1 and 2. In this mode a segment keeps its first
    // value below the halfway point and takes the next one from there on: 0.49 still gives 0,
    // exactly 0.5 gives 10, and 1.7 is past the middle of the second segment and gives 20.
    EXPECT_TRUE(track->ApplyValueAtTime(0.49f));
    EXPECT_EQ(target->alpha, 0.0f);
    EXPECT_TRUE(track->ApplyValueAtTime(0.5f));
    EXPECT_EQ(target->alpha, 10.0f);
    EXPECT_TRUE(track->ApplyValueAtTime(1.7f));
    EXPECT_EQ(target->alpha, 20.0f);

    const auto flags = MakeTrack(target, "Flag");
    for (const std::int32_t mode : {kBlendLinear, kBlendCatmullRom, kBlendStepAtHalf}) {
        // The index is not raised because each deletion moves the next key to index 0. The loop
        // ends only because a deleted child leaves the track's keys at once; if it stayed counted,
        // this would never finish.
        for (std::uint32_t index = 0; index < flags->GetKeyCount();)
            hierarchy->DeleteObject(flags->GetKey(index));
        AddKey(flags, "CKeyBool", 0, mode, "State", [](IProperty& p) { p.SetBool(true); });
        AddKey(flags, "CKeyBool", 1, mode, "State", [](IProperty& p) { p.SetBool(false); });
        for (CHierarchyObject* child : flags->GetChildren())
            static_cast<CKey*>(child)->SetBlendMode(mode);
        EXPECT_TRUE(flags->ApplyValueAtTime(0.75f));
        // At 0.75 a bool cannot be blended: the linear and Catmull-Rom modes keep the first key's
        // true, while the step mode has passed the halfway point and gives the second key's false.
        EXPECT_EQ(target->flag, mode != kBlendStepAtHalf) << mode;
    }
}

// The keys stand at 0 and 2 seconds and are sampled at 0.5, a quarter of the way: 0 to -8 gives
// -2, and 0 to 1 gives 0.25. Text and bool have nothing in between and keep the first key's value.
TEST_F(TrackTest, EveryPropertyTypeTheTrackWrites) {
    const auto target = MakeTarget();
    struct Case {
        const char* property;
        const char* keyClass;
        const char* field;
        const char* first;
        const char* second;
        const char* expected;
    } cases[] = {
        {"Alpha", "CKeyFloat", "Position", "0", "4", "1"},
        {"Offset", "CKeyVec2", "Position", "0:0", "4:-8", "1:-2"},
        {"Spot", "CKeyVec3", "Position", "0:0:0", "4:4:8", "1:1:2"},
        {"Tint", "CKeyColor", "Color", "0:0:0:0", "1:1:1:1", "0.25:0.25:0.25:0.25"},
        {"Label", "CKeyString", "State", "x", "y", "x"},
        {"Flag", "CKeyBool", "State", "1", "0", "1"},
    };
    for (const auto& c : cases) {
        const auto track = MakeTrack(target, c.property);
        for (const char* value : {c.first, c.second}) {
            // This compares pointers, not text. It works because the two values in each row are
            // different literals; a row with the same text twice could have both keys placed at
            // time 0, as equal literals may share one address.
            const float time = value == c.first ? 0.0f : 2.0f;
            AddKey(track, c.keyClass, time, kBlendLinear, c.field, [value](IProperty& p) { p.SetText(value); });
        }
        EXPECT_TRUE(track->ApplyValueAtTime(0.5f)) << c.property;
        EXPECT_EQ(target->FindProperty(c.property, "")->GetText(), c.expected) << c.property;
    }
    // A rotation is no value a track writes, and a key of another type writes nothing.
    const auto turn = MakeTrack(target, "Turn");
    AddKey(turn, "CKeyQuaternion", 0, kBlendLinear, "", [](IProperty&) {});
    AddKey(turn, "CKeyQuaternion", 1, kBlendLinear, "", [](IProperty&) {});
    EXPECT_FALSE(turn->ApplyValueAtTime(0.5f));
    const auto mixed = MakeTrack(target, "Alpha");
    AddFloatKey(mixed, 0, 8);
    AddKey(mixed, "CKeyVec2", 1, kBlendLinear, "", [](IProperty&) {});
    // The value looked up lies between a float key and a vector key. The track has to report
    // failure and also leave the field as it was, so the marker is checked as well as the result.
    target->alpha = -1;
    EXPECT_FALSE(mixed->ApplyValueAtTime(0.5f));
    EXPECT_EQ(target->alpha, -1.0f);
}

TEST_F(TrackTest, PropertyNamesAndGroups) {
    const auto target = MakeTarget();
    struct Case {
        const char* text;
        float CAnimatedTarget::*expected;
    } cases[] = {
        {"Alpha", &CAnimatedTarget::alpha},
        {"Color.Alpha", &CAnimatedTarget::colorAlpha},
        {"a.b.c", &CAnimatedTarget::a},
    };
    // Each case writes a value of its own, 1, 2 and 3, so a field left over from an earlier case
    // cannot satisfy a later one.
    float next = 1;
    for (const auto& c : cases) {
        const auto track = MakeTrack(target, c.text);
        AddFloatKey(track, 0, next);
        EXPECT_TRUE(track->ApplyFirstKey()) << c.text;
        EXPECT_EQ((*target).*c.expected, next) << c.text;
        ++next;
    }
    const auto track = MakeTrack(target, "Nothing");
    EXPECT_FALSE(track->GetTargetProperty());
    // The name comes first and the group second, while the stored text puts the group in front:
    // "Color.Alpha".
    track->SetTargetProperty("Alpha", "Color");
    EXPECT_EQ(track->FindProperty("Property", "")->GetText(), "Color.Alpha");
    EXPECT_TRUE(track->GetTargetProperty());
    // Without a target there is no property to resolve, even though the name is still set.
    track->SetTargetObject(nullptr);
    EXPECT_FALSE(track->GetTargetProperty());
}

// The frame's write keeps what it resolved only while the target and the name stay: each
// change below moves the next frame's write, and a target that left its tree takes none.
TEST_F(TrackTest, APlayingTrackWritesWhereverItsTargetAndPropertyNowAre) {
    const auto first = MakeTarget("First");
    const auto second = MakeTarget("Second");
    const auto track = MakeTrack(first, "Alpha");
    // Keys of 0 at 0 and 10 at 10 seconds make the value equal the clock. The updates below are
    // one second each, so the expected numbers 1, 2, 3 and 4 also show that changing the target or
    // the property does not restart the track.
    AddFloatKey(track, 0, 0);
    AddFloatKey(track, 10, 10);
    track->Start(0, true);
    track->Update(1.0f);
    EXPECT_FLOAT_EQ(first->alpha, 1.0f);

    track->SetTargetObject(second);
    track->Update(1.0f);
    EXPECT_FLOAT_EQ(second->alpha, 2.0f);
    EXPECT_FLOAT_EQ(first->alpha, 1.0f);

    track->SetTargetProperty("Alpha", "Color");
    track->Update(1.0f);
    EXPECT_FLOAT_EQ(second->colorAlpha, 3.0f);
    EXPECT_FLOAT_EQ(second->alpha, 2.0f);

    // Through the reflected field, as a load or the editor sets it.
    ASSERT_TRUE(track->FindProperty("Object", "")->SetGuid(first->GetGuid()));
    track->Update(1.0f);
    EXPECT_FLOAT_EQ(first->colorAlpha, 4.0f);
    EXPECT_FLOAT_EQ(second->colorAlpha, 3.0f);

    // The field stands at 4 here, and a write by the next frame would make it 5.
    const float before = first->colorAlpha;
    // The local pointer first still holds the object after the deletion, so the lock succeeds and
    // the field can be read. What the deletion ends is the object's place in the hierarchy, and
    // that has to be enough to stop the writes.
    const std::weak_ptr<CAnimatedTarget> gone = first;
    hierarchy->DeleteObject(first);
    track->Update(1.0f);
    if (const auto still = gone.lock())
        EXPECT_FLOAT_EQ(still->colorAlpha, before) << "a deleted target is written no more";
    EXPECT_TRUE(track->IsPlaying());
}

// A write of a float field is heard once per change, as a write through the property is, and
// a target that deletes itself when it hears it lives through the write.
TEST_F(TrackTest, AFloatTrackNotifiesItsTargetAsItsPropertyDoes) {
    std::vector<std::string> heard;
    const auto lamp = Make<CNotifiedTarget>("CTestNotifiedTarget", "Lamp");
    lamp->heard = &heard;
    const auto track = MakeTrack(lamp, "Alpha");
    AddFloatKey(track, 0, 2);
    AddFloatKey(track, 1, 2);
    AddFloatKey(track, 2, 4);
    // The start writes 2 and is heard. The updates to 0.5 and 0.75 again give 2, which is no
    // change and stays silent. The last one reaches 1.5, halfway from 2 to 4, and is heard as 3.
    // That makes two entries for four writes.
    track->Start(0, true);
    track->Update(0.5f);
    track->Update(0.25f);
    track->Update(0.75f);
    EXPECT_EQ(heard, (std::vector<std::string>{"Alpha 2.000000", "Alpha 3.000000"}));
    heard.clear();
    // The field already holds 3, so this write is silent; only the 3.5 on the next line is logged.
    ASSERT_TRUE(lamp->FindProperty("Alpha", "")->SetFloat(3.0f));
    ASSERT_TRUE(lamp->FindProperty("Alpha", "")->SetFloat(3.5f));
    EXPECT_EQ(heard, (std::vector<std::string>{"Alpha 3.500000"}));

    heard.clear();
    auto candle = Make<CNotifiedTarget>("CTestNotifiedTarget", "Candle");
    candle->heard = &heard;
    const auto doomed = MakeTrack(candle, "Alpha");
    AddFloatKey(doomed, 0, 1);
    AddFloatKey(doomed, 2, 3);
    // The function captures the GUID and not the shared pointer. The target stores this function,
    // so a captured pointer would make the object keep itself alive until the function ran.
    candle->onHeard = [this, guid = candle->GetGuid()] { hierarchy->DeleteObjectByGuid(guid); };
    const std::weak_ptr<CHierarchyObject> candleAlive = candle;
    // The local pointer is given up so that nothing in the test body keeps the object alive. The
    // weak pointer can then show that the deletion really frees it.
    candle.reset();
    // Resolved before the first write, which then takes the track's own path.
    ASSERT_TRUE(doomed->GetTargetProperty());
    doomed->Start(0, true);
    // The write at the start sets off the deletion, and yet the entry is logged after it. The
    // object therefore has to be held by the write until the notification returns; the check after
    // this one shows that it is released then.
    EXPECT_EQ(heard, (std::vector<std::string>{"Alpha 1.000000"}));
    EXPECT_TRUE(candleAlive.expired());
    // This frame would give 2. With the target gone, the update has to run without touching it.
    doomed->Update(1.0f);
    EXPECT_EQ(heard.size(), 1u) << "a deleted target is written no more";
}

// A float track moves the hit-data stamp as a write of its field would: a 2D object's width
// changes what hit tests answer, a plain alpha does not.
TEST_F(TrackTest, AFloatTrackMovesTheHitDataStampForHitDataFieldsOnly) {
    const auto box = Make<CHierarchyObject2D>("CHierarchyObject2D", "Box");
    const auto lamp = MakeTarget("Lamp");
    // Both pointers are cast to the base class because the elements of a braced list in a range
    // loop must have one type.
    for (const auto& [target, property, moves] :
         {std::tuple{std::static_pointer_cast<CHierarchyObject>(box), "Width", true},
          std::tuple{std::static_pointer_cast<CHierarchyObject>(lamp), "Alpha", false}}) {
        const auto track = MakeTrack(target, property);
        AddFloatKey(track, 0, 2);
        AddFloatKey(track, 2, 4);
        track->Start(0, true);
        for (int step = 0; step < 3; ++step) {
            // The stamp is read anew before each update, so each frame has to show the result by
            // itself. The value rises from 2 by 0.5 per step, to 2.5, 3 and 3.5, so a real change
            // is written each time and an unmoved stamp cannot be due to a skipped write.
            const std::uint64_t before = GetHitDataStamp();
            track->Update(0.5f);
            EXPECT_EQ(GetHitDataStamp() != before, moves) << property << " at step " << step;
        }
        float value = 0.0f;
        ASSERT_TRUE(target->FindProperty(property, "")->GetFloat(value));
        EXPECT_FLOAT_EQ(value, 3.5f) << property;
    }
}

// The key index as the search from the first key defines it: the first key after key 0 later
// than t, less one; the last key when none is later.
std::int32_t KeyIndexFromTheFirstKey(const CTrack& track, float t) {
    // The loop starts at key 1, so a time before the first key gives 0, and a track without keys
    // gives -1. The comparison is strict, so a time equal to a key's gives that key: with keys at
    // 0, 2 and 4, time 2 gives index 1. Among equal key times, the last one is found.
    const auto count = static_cast<std::int32_t>(track.GetKeyCount());
    for (std::int32_t index = 1; index < count; ++index) {
        float time = 0;
        if (track.GetKeyTime(static_cast<std::uint32_t>(index), time) && t < time)
            return index - 1;
    }
    return count - 1;
}

// A search goes on from the last answer only while that answer still holds: every step below
// is followed by searches at earlier and later times, each checked against the first-key search.
TEST_F(TrackTest, TheKeySearchAgreesWithASearchFromTheFirstKeyWhateverChanged) {
    for (const bool store : {false, true}) {
        const auto scenario = Make("CScenario", store ? "Compact" : "Children");
        const auto track = MakeTrack(MakeTarget(), "Alpha", scenario);
        // Six keys at 0, 2, 4, 6, 8 and 10 seconds. The steps below are applied one after another
        // to the same track, so each starts from the key times the steps before it left behind.
        for (int key = 0; key < 6; ++key)
            AddFloatKey(track, static_cast<float>(2 * key), static_cast<float>(key));
        if (store) {
            // Moves the track to its compact key store, so the same searches are also checked
            // where the keys are not read from child objects. The steps that need child objects do
            // nothing in that round.
            track->PrepareForBinarySave();
            ASSERT_TRUE(track->GetCompactKeys());
        }
        // Taken once, before any change, so an entry goes on naming the same key object even after
        // the track has sorted its keys into another order. The pointers are raw: the entry
        // deleted in the last step must not be used after it.
        std::vector<CKey*> children = track->GetKeyChildren();
        struct Step {
            const char* name;
            std::function<void()> change;
        } steps[] = {
            {"nothing", [] {}},
            {"a key moved later", [&] { track->SetKeyTime(1, 9.5f); }},
            {"a key moved earlier", [&] { track->SetKeyTime(3, 0.5f); }},
            {"a key time set through its property while editing",
             [&] {
                 if (store)
                     return;
                 // While an edit is open, the keys may stand out of time order. The search from
                 // the first key is defined for such a list too, so the two answers must still
                 // agree before the edit ends.
                 track->BeginKeyEdit();
                 ASSERT_TRUE(children[4]->FindProperty("Time Offset", "")->SetFloat(1.0f));
             }},
            {"the edit ends", [&] {
                 if (!store)
                     track->EndKeyEdit();
             }},
            {"a key added", [&] {
                 if (!store)
                     AddFloatKey(track, 5.0f, 9);
             }},
            {"a key deleted", [&] {
                 if (!store)
                     hierarchy->DeleteObject(children[2]->GetSelf());
             }},
        };
        for (const Step& step : steps) {
            step.change();
            // Later than the last search first, which may go on from it. A scenario's seek asks
            // the duration, which sorts the keys, between some of the searches.
            bool askDuration = false;
            // The times go both ways and include a repeat, one before the first key (-1) and one
            // past the last (20), so an answer kept from the last search is met by times it still
            // fits and by times it does not.
            for (const float t : {9.0f, 11.0f, 3.0f, 4.5f, 4.5f, 20.0f, 1.0f, 6.0f, -1.0f, 8.0f}) {
                // The flag flips on each round, so the duration is asked before the first, third,
                // fifth, seventh and ninth searches.
                if ((askDuration = !askDuration))
                    track->GetDuration();
                const std::int32_t found = track->FindKeyIndex(t);
                EXPECT_EQ(found, KeyIndexFromTheFirstKey(*track, t))
                    << (store ? "store, " : "children, ") << step.name << ", at " << t;
            }
        }
    }
}

// Playing on after a seek back writes the value at the new time, not one past the old key.
TEST_F(TrackTest, APlayingTrackSeekedBackWritesTheEarlierValue) {
    const auto target = MakeTarget();
    const auto track = MakeTrack(target, "Alpha");
    // Each key's value is the square of its time, so every segment has its own slope and a blend
    // from the wrong segment gives a different number.
    for (int key = 0; key <= 10; ++key)
        AddFloatKey(track, static_cast<float>(key), static_cast<float>(key * key));
    track->Start(0, true);
    for (int frame = 0; frame < 14; ++frame)
        track->Update(0.5f);
    // Fourteen half seconds take the clock to 7, whose key holds 49.
    EXPECT_FLOAT_EQ(target->alpha, 49.0f);
    track->Seek(2.0f);
    track->Update(0.5f);
    // The clock is at 2.5, halfway between 4 and 9, which gives 6.5. The next step goes to 3.25, a
    // quarter of the way from 9 to 16, which gives 10.75. A search going on from the old key at 7
    // would miss both.
    EXPECT_FLOAT_EQ(target->alpha, 6.5f);
    track->Update(0.75f);
    EXPECT_FLOAT_EQ(target->alpha, 10.75f);
}

// Passes each change on to the hierarchy's own hook, counting it.
class CountingHook final : public IHierarchyHook {
public:
    void OnNotification(CRttiClass& object, const std::shared_ptr<CClassField>& field) override {
        ++heard;
        GetFieldNotificationHook().OnNotification(object, field);
    }
    // Tags are passed through unchanged, so putting this hook in changes nothing about them and
    // adds just the counting.
    std::uint32_t GetGuidTag(const CRttiClass& object) override { return GetFieldNotificationHook().GetGuidTag(object); }
    int heard = 0;
};

// The float write's notification follows the hook installed at each write.
TEST_F(TrackTest, AFloatTrackNotifiesThroughTheHookInstalledNow) {
    std::vector<std::string> heard;
    const auto lamp = Make<CNotifiedTarget>("CTestNotifiedTarget", "Lamp");
    lamp->heard = &heard;
    const auto track = MakeTrack(lamp, "Alpha");
    AddFloatKey(track, 0, 0);
    AddFloatKey(track, 4, 4);
    track->Start(0, true);
    track->Update(1.0f);
    CountingHook hook;
    // The hook is a local passed as a raw pointer, so it has to be replaced before the test body
    // ends.
    SetHierarchyHook(&hook);
    track->Update(1.0f);
    // With no hook installed the track still writes its value, but nobody is told. The clock is at
    // 3 in the next frame, and the log below goes from 2 straight to 3.5.
    SetHierarchyHook(nullptr);
    track->Update(1.0f);
    // Puts the usual hook back for the last frame here and for the tests that run afterwards in
    // the same process.
    SetHierarchyHook(&GetFieldNotificationHook());
    track->Update(0.5f);
    EXPECT_EQ(hook.heard, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"Alpha 1.000000", "Alpha 2.000000", "Alpha 3.500000"}));
    EXPECT_FLOAT_EQ(lamp->alpha, 3.5f);
}

// Hears which properties changed, by name.
class PropertyListener final : public IEditorModeListner {
public:
    void OnObjectDeleted(const Object&) override {}
    void OnObjectCreated(const Object&) override {}
    void OnPropertyChanged(const Object&, const std::shared_ptr<IProperty>& property) override {
        // A null property is logged as "none", so a notification without a property shows up in
        // the comparison and does not crash the listener.
        changed.push_back(property ? property->GetName() : "none");
    }
    void OnObjectReparented(const Object&, const Object&, const std::shared_ptr<IHierarchy>&) override {}
    void OnObjectMovedBackward(const Object&) override {}
    void OnObjectMovedForward(const Object&) override {}
    void OnObjectRenamed(const Object&) override {}
    void ShowMessage(std::int32_t, const std::string&, const std::string&) override {}
    std::vector<std::string> changed;
};

TEST_F(TrackTest, TheEditorHearsThePropertyChoicesChange) {
    const auto target = MakeTarget();
    const auto track = Make<CTrack>("CTrack", "Track");
    PropertyListener listener;
    SetEditorModeListener(&listener);
    track->SetTargetObject(target);
    track->SetTargetProperty("Alpha", "");
    // With two entries from setting the target object and one from setting the property, the load
    // adds the fourth.
    track->OnLoaded();
    SetEditorModeListener(nullptr);
    // Setting "Object" is heard through the field's notification and the call itself.
    EXPECT_EQ(listener.changed, (std::vector<std::string>{"Property", "Property", "Property", "Property"}));
}

TEST_F(TrackTest, FindKeyIndexTable) {
    const auto target = MakeTarget();
    const auto two = MakeTrack(target, "Alpha");
    // Added in reverse, so "two" has key 0 at second 1 and key 1 at second 2. A time on a key
    // gives that key, one before the first gives 0, one past the end gives the last index, and an
    // empty track gives -1.
    AddFloatKey(two, 2, 0);
    AddFloatKey(two, 1, 0);
    const auto one = MakeTrack(target, "Alpha");
    AddFloatKey(one, 1, 0);
    const auto none = MakeTrack(target, "Alpha");
    struct Case {
        std::shared_ptr<CTrack> track;
        float t;
        std::int32_t expected;
    } cases[] = {
        {two, 0.5f, 0}, {two, 1, 0}, {two, 1.5f, 0}, {two, 2, 1}, {two, 5, 1},
        {one, -3, 0},   {one, 9, 0}, {none, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.track->FindKeyIndex(c.t), c.expected) << c.track->GetKeyCount() << " keys at " << c.t;
    // The keys stand at 1 and 2, so the nearest key changes at 1.5: 1.4 gives the first and 1.6
    // the second. An empty track and an index past the end both give null, as the last two checks
    // show.
    EXPECT_EQ(two->GetNearestKey(1.4f), two->GetKey(0));
    EXPECT_EQ(two->GetNearestKey(1.6f), two->GetKey(1));
    EXPECT_FALSE(none->GetNearestKey(1));
    EXPECT_FALSE(two->GetKey(2));
}

TEST_F(TrackTest, RemovingAKeyChildTakesItOutOfTheKeys) {
    const auto target = MakeTarget();
    const auto track = MakeTrack(target, "Alpha");
    AddFloatKey(track, 0, 1);
    const auto middle = AddFloatKey(track, 1, 1);
    AddFloatKey(track, 2, 1);
    AddFloatKey(track, 3, 5);
    hierarchy->DeleteObject(middle);
    EXPECT_EQ(track->GetKeyCount(), 3u);
    // The keys left are 1 at 0, 1 at 2 and 5 at 3 seconds. The middle one equals its predecessor
    // but not its successor, so it shapes the curve and has to stay.
    EXPECT_FALSE(track->RemoveRedundantKeys());
    AddFloatKey(track, 1.5f, 1);
    // The key just added at 1.5 has the value 1 on both sides and is removed. The result is false
    // here as well as in the call that removed nothing, so it does not tell whether a key went;
    // true is what an empty track gives.
    EXPECT_FALSE(track->RemoveRedundantKeys());
    EXPECT_EQ(track->GetKeyCount(), 3u) << "the key between two equal values went";
    float time = 0;
    // Checks that the right key went: the second one left is the key at 2, not the one at 1.5.
    ASSERT_TRUE(track->GetKeyTime(1, time));
    EXPECT_EQ(time, 2.0f);
    EXPECT_TRUE(MakeTrack(target, "Alpha")->RemoveRedundantKeys()) << "an empty track";
    EXPECT_EQ(track->GetDuration(), 3.0f);
}

TEST_F(TrackTest, FireActionsTrackFiresItsKeysInBothDirections) {
    // Declared first so that it is destroyed last, after the track pointer of this test.
    RecordingScriptHook script;
    auto track = Make<CTrack>("CFireActionsTrack", "Fire");
    // The later key is made first, so the firing order below has to come from the key times.
    for (const float time : {2.0f, 1.0f}) {
        auto key = Make<CKey>("CKeyFireAction", "Key", track);
        key->SetTimeOffset(time);
        const std::string name = time == 1.0f ? "first" : "second";
        Make("CActionLogic", "OnFire_" + name, key);
    }
    EXPECT_FALSE(track->CanCompact());
    EXPECT_EQ(track->GetDuration(), 2.0f);

    track->Start(0, true);
    // The clock goes through 0.5, 1, 1.5 and 2. A key fires in the frame that reaches its time
    // exactly, and the one at 2 also ends the track.
    track->Update(0.5f);
    EXPECT_TRUE(script.log.empty());
    track->Update(0.5f);
    EXPECT_EQ(script.log, std::vector<std::string>{"run OnFire_first"});
    track->Update(0.5f);
    track->Update(0.5f);
    EXPECT_EQ(script.log, (std::vector<std::string>{"run OnFire_first", "run OnFire_second"}));
    EXPECT_FALSE(track->IsPlaying());

    script.log.clear();
    // Starting backwards from 3, beyond the last key, fires nothing. The clock then goes to 2.5,
    // to 1.9, which passes the key at 2, and to 0.9, which passes the key at 1 and ends the track.
    track->Start(3, false);
    track->Update(0.5f);
    EXPECT_TRUE(script.log.empty());
    track->Update(0.6f);
    EXPECT_EQ(script.log, std::vector<std::string>{"run OnFire_second"});
    track->Update(1.0f);
    EXPECT_EQ(script.log, (std::vector<std::string>{"run OnFire_second", "run OnFire_first"}));
    EXPECT_FALSE(track->IsPlaying());

    // Finished while standing before both keys: both fire at once, in time order.
    script.log.clear();
    track->Start(0.5f, true);
    track->Finish(2, 1);
    EXPECT_EQ(script.log, (std::vector<std::string>{"run OnFire_first", "run OnFire_second"}));
    EXPECT_FALSE(track->IsPlaying());
    // Seeking back fires the keys passed, latest first.
    script.log.clear();
    // The track has already stopped, but a seek still fires what lies between the old time and the
    // new one. Unlike a value track, where a seek writes nothing, seeking here has effects at
    // once.
    track->Seek(0);
    EXPECT_EQ(script.log, (std::vector<std::string>{"run OnFire_second", "run OnFire_first"}));
}

TEST_F(TrackTest, ActionTrackForwardsStartPauseAndSeek) {
    // The list is shared by all logging actions and outlives a test, so whatever stands in it is
    // dropped first.
    CLoggingAction::Calls().clear();
    const auto target = MakeTarget();
    const auto track = MakeTrack(target, "Alpha");
    // This action runs from 0 to 3 and the other from 1 to 2. Sorted by end time the shorter one
    // comes first, though it starts later and was added later, and the calls below follow that
    // order. The track's duration is the latest end, 3.
    auto longer = Make<CAction>("CTestLoggingAction", "Long", track);
    longer->SetTimeOffset(0);
    longer->SetDuration(3);
    auto shorter = Make<CAction>("CTestLoggingAction", "Short", track);
    shorter->SetTimeOffset(1);
    shorter->SetDuration(1);
    EXPECT_EQ(track->GetActionCount(), 2u);
    EXPECT_EQ(track->GetDuration(), 3.0f);
    EXPECT_EQ(track->GetLastAction(), longer) << "sorted by end time";

    track->Start(0, true);
    track->SetPaused(true);
    track->SetPaused(false);
    track->Seek(1);
    EXPECT_EQ(CLoggingAction::Calls(),
              (std::vector<std::string>{"Short start", "Long start", "Short pause", "Long pause", "Short resume",
                                        "Long resume", "Short seek", "Long seek"}));
    EXPECT_FALSE(track->IsPlaying()) << "actions run by themselves";

    CLoggingAction::Calls().clear();
    track->Finish(2, 0);
    EXPECT_TRUE(CLoggingAction::Calls().empty()) << "mode 0 leaves the actions";
    // Mode 1 starts each action again and updates it by the given time. Both get 2 seconds, so the
    // shorter one's offset of 1 is not taken off.
    track->Finish(2, 1);
    EXPECT_EQ(CLoggingAction::Calls(), (std::vector<std::string>{"Short start", "Long start", "Short update 2",
                                                                 "Long update 2"}));
    hierarchy->DeleteObject(shorter);
    EXPECT_EQ(track->GetActionCount(), 1u);
}

// Whatever changes a key child of a playing track, its next frame writes what a track started
// afresh on the keys as they now are writes at that time: no frame reads an older copy of them.
TEST_F(TrackTest, APlayingTrackWritesItsKeysAsTheyAreNow) {
    struct Change {
        const char* name;
        std::function<void(CTrack&, const std::vector<std::shared_ptr<CKey>>&)> apply;
    };
    const Change changes[] = {
        {"nothing", [](CTrack&, const auto&) {}},
        {"a value set through its property",
         [](CTrack&, const auto& keys) { ASSERT_TRUE(keys[1]->FindProperty("Position", "")->SetFloat(50)); }},
        {"a value captured from a property",
         [this](CTrack&, const auto& keys) {
             const auto source = MakeTarget("Source");
             source->alpha = 4;
             keys[1]->CaptureValue(source->FindProperty("Alpha", ""));
         }},
        {"a blend mode set", [](CTrack&, const auto& keys) { keys[1]->SetBlendMode(kBlendHold); }},
        {"a blend mode set through its property",
         [](CTrack&, const auto& keys) {
             ASSERT_TRUE(keys[1]->FindProperty("Blend Mode", "")->SetInt(kBlendCatmullRom));
         }},
        {"a key's time set", [](CTrack&, const auto& keys) { keys[1]->SetTimeOffset(1.5f); }},
        {"a key's time set through the track", [](CTrack& track, const auto&) { track.SetKeyTime(2, 1.1f); }},
        {"a key added", [this](CTrack& track, const auto&) {
             AddFloatKey(std::static_pointer_cast<CTrack>(track.GetSelf()), 1.2f, 100);
         }},
        {"keys added past four", [this](CTrack& track, const auto&) {
             for (const float time : {1.2f, 5.0f, 6.0f})
                 AddFloatKey(std::static_pointer_cast<CTrack>(track.GetSelf()), time, time * 3);
         }},
        {"a key deleted", [this](CTrack&, const auto& keys) { hierarchy->DeleteObject(keys[2]); }},
    };
    for (const Change& change : changes) {
        const auto target = MakeTarget();
        // The track is a child of a scenario but is updated directly here, so its own frame is
        // what is being checked.
        const auto track = MakeTrack(target, "Alpha", Make("CScenario", "Scenario"));
        std::vector<std::shared_ptr<CKey>> keys;
        for (const auto& [time, value] : {std::pair{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 40.0f}, {3.0f, 30.0f}})
            keys.push_back(AddFloatKey(track, time, value));
        track->Start(0, true);
        track->Update(0.5f);
        change.apply(*track, keys);
        // The clock goes from 0.5 to 1.25. With unchanged keys that is a quarter of the way from
        // 10 to 40, which gives 17.5.
        track->Update(0.75f);

        // The keys as the children now hold them, played from the same time.
        const auto fresh = MakeTarget("Fresh");
        // A new track with its own target and newly made keys has nothing kept from earlier
        // frames, so it gives the expected value without a formula for each blend mode.
        const auto oracle = MakeTrack(fresh, "Alpha");
        for (const CKey* key : track->GetKeyChildren())
            AddFloatKey(oracle, key->GetTimeOffset(), key->GetFloat(), key->GetBlendMode());
        oracle->Start(1.25f, true);
        EXPECT_EQ(target->alpha, fresh->alpha) << change.name;
        // Keeps the cases meaningful: a change that left the value at 17.5 would pass even if the
        // track ignored it. Setting the key to 50 gives 47.5, for example, and deleting the third
        // key gives 12.5. The name is turned into a string so that text is compared and not
        // addresses.
        if (change.name != std::string("nothing")) {
            EXPECT_NE(target->alpha, 17.5f) << change.name << ": the change moves the value";
        }
    }
}

// A scenario whose children are all plain tracks plays them itself; another child makes it
// walk them as any object walks its children. Either way, edits that a track's write sets off
// leave the same frames.
TEST_F(TrackTest, AScenarioPlaysItsTracksAsTheChildWalkWouldWhateverTheirWritesChange) {
    struct Setup {
        std::shared_ptr<CHierarchyObject> scenario;
        std::vector<std::shared_ptr<CTrack>> tracks;
        std::vector<std::shared_ptr<CAnimatedTarget>> targets;
    };
    struct Edit {
        const char* name;
        std::function<void(Setup&)> apply;
    };
    const Edit edits[] = {
        {"nothing", [](Setup&) {}},
        {"a later track taken out", [](Setup& setup) { setup.scenario->RemoveChild(setup.tracks[1]); }},
        {"a later track deleted",
         [this](Setup& setup) { hierarchy->DeleteObject(setup.tracks[2]); }},
        {"a track added",
         [this](Setup& setup) {
             const auto added = MakeTrack(setup.targets[3], "Alpha", setup.scenario);
             AddFloatKey(added, 0, 0);
             AddFloatKey(added, 10, 10);
             added->Start(0, true);
             setup.tracks.push_back(added);
         }},
        {"the writing track moved after the next",
         [](Setup& setup) { ASSERT_TRUE(setup.scenario->MoveChildForward(setup.tracks[0].get())); }},
        {"the scenario deleted", [this](Setup& setup) { hierarchy->DeleteObject(setup.scenario); }},
    };
    for (const Edit& edit : edits) {
        // The first list is for the scenario with nothing but plain tracks, the second for the one
        // with another child; they have to be equal frame by frame.
        std::vector<std::vector<float>> frames[2];
        for (const bool direct : {true, false}) {
            Setup setup;
            setup.scenario = Make("CScenario", "Scenario");
            const auto lamp = Make<CNotifiedTarget>("CTestNotifiedTarget", "Lamp");
            // The first track writes the lamp, whose notification sets off the edit. The edit thus
            // runs in the middle of the scenario's frame, while the tracks after it are still
            // waiting for their turn.
            const auto first = MakeTrack(lamp, "Alpha", setup.scenario);
            setup.tracks.push_back(first);
            // The second and third targets belong to the two further tracks. The fourth is kept
            // for the track one of the edits adds, and the first is written by no track.
            for (int index = 0; index < 4; ++index)
                setup.targets.push_back(MakeTarget("T" + std::to_string(index)));
            for (int index = 1; index < 3; ++index)
                setup.tracks.push_back(MakeTrack(setup.targets[static_cast<std::size_t>(index)], "Alpha", setup.scenario));
            for (const auto& track : setup.tracks) {
                AddFloatKey(track, 0, 0);
                AddFloatKey(track, 10, 10);
            }
            // Held, as every object here is: a walk goes on over the objects it started with.
            std::shared_ptr<CHierarchyObject> other;
            if (!direct)
                other = Make("CHierarchyObject", "Other", setup.scenario);
            std::static_pointer_cast<CScenario>(setup.scenario)->Play();
            // Set after Play, so the edit waits for the first update, in which the lamp changes
            // from 0 to 1. The function refers to locals of this loop body; the lamp drops it at
            // the first notification, so it is not left behind once they are gone.
            lamp->onHeard = [&] { edit.apply(setup); };
            for (int frame = 0; frame < 2; ++frame) {
                setup.scenario->Update(1.0f);
                std::vector<float> seen{lamp->alpha};
                for (const auto& target : setup.targets)
                    seen.push_back(target->alpha);
                // The tracks are held by the setup, so the clocks of those taken out or deleted
                // can still be read and have to agree too. A track added by the edit lengthens the
                // row in both runs.
                for (const auto& track : setup.tracks)
                    seen.push_back(track->GetTime());
                frames[direct ? 0 : 1].push_back(seen);
            }
        }
        EXPECT_EQ(frames[0], frames[1]) << edit.name;
    }
}

// A scenario whose only child is a plain track plays it itself; another child makes it walk
// its children. Either way, edits that the track's write sets off leave the same frames.
TEST_F(TrackTest, AScenarioPlaysItsOnlyTrackAsTheChildWalkWouldWhateverItsWriteChanges) {
    struct Edit {
        const char* name;
        std::function<void(const std::shared_ptr<CScenario>&, const std::shared_ptr<CTrack>&,
                           const std::shared_ptr<CHierarchyObject>&)>
            apply;
    };
    const auto target = [this] { return MakeTarget("Added"); };
    const Edit edits[] = {
        {"nothing", [](const auto&, const auto&, const auto&) {}},
        {"a track added",
         [&](const auto& scenario, const auto&, const auto&) {
             const auto added = MakeTrack(target(), "Alpha", scenario);
             AddFloatKey(added, 0, 0);
             AddFloatKey(added, 10, 10);
             added->Start(0, true);
         }},
        {"another child added", [this](const auto& scenario, const auto&, const auto&) { Make("CHierarchyObject", "More", scenario); }},
        {"the track deleted", [this](const auto&, const auto& track, const auto&) { hierarchy->DeleteObject(track); }},
        {"the track moved under the lamp",
         [this](const auto&, const auto& track, const auto& lamp) {
             // The track becomes a child of the very object it is writing, while that write is
             // still going on.
             ASSERT_TRUE(hierarchy->ReparentObject(track, lamp, false));
         }},
        {"the scenario deleted", [this](const auto& scenario, const auto&, const auto&) { hierarchy->DeleteObject(scenario); }},
    };
    for (const Edit& edit : edits) {
        std::vector<std::vector<float>> frames[2];
        for (const bool direct : {true, false}) {
            const auto scenario = Make<CScenario>("CScenario", "Scenario");
            const auto lamp = Make<CNotifiedTarget>("CTestNotifiedTarget", "Lamp");
            const auto track = MakeTrack(lamp, "Alpha", scenario);
            AddFloatKey(track, 0, 0);
            AddFloatKey(track, 10, 10);
            std::shared_ptr<CHierarchyObject> other;
            if (!direct)
                other = Make("CHierarchyObject", "Other", scenario);
            scenario->Play();
            // Runs in the first update, inside the write of the scenario's only track. The
            // scenario therefore has to cope with losing or moving the track it is playing, or
            // with being deleted itself.
            lamp->onHeard = [&] { edit.apply(scenario, track, lamp); };
            for (int frame = 0; frame < 3; ++frame) {
                scenario->Update(1.0f);
                // The scenario's clock and track count are compared too, so a difference in its
                // own bookkeeping shows even where the lamp has the same value. The local pointers
                // keep everything readable after a deletion.
                frames[direct ? 0 : 1].push_back({lamp->alpha, track->GetTime(), scenario->GetTime(),
                                                  static_cast<float>(scenario->GetTrackCount())});
            }
        }
        EXPECT_EQ(frames[0], frames[1]) << edit.name;
    }
}

// A scenario's plain track, played by the scenario itself, takes the steps of the track's whole
// frame: over keys of every blend mode, equal and unsorted times, frames of any length and
// sign, and whatever changes between frames, each frame leaves the same bits in the target and
// the track, and the target hears the same changes, as a track of a class of its own that the
// child walk plays with every step of the frame.
TEST_F(TrackTest, AScenarioPlaysAPlainTrackFrameForFrameAsTheTracksOwnUpdate) {
    struct KeySpec {
        float time;
        float value;
        std::int32_t mode;
    };
    struct Case {
        const char* name;
        std::vector<KeySpec> keys;
        bool backward;
        // Run after the given frame, on the track and its target.
        int changeAfter;
        std::function<void(CTrack&, CNotifiedTarget&)> change;
    };
    const std::vector<KeySpec> two = {{0, 0, kBlendLinear}, {10, 10, kBlendLinear}};
    const std::vector<KeySpec> modes = {
        {0, 0, kBlendLinear}, {1, 10, kBlendCatmullRom}, {2, 40, kBlendStepAtHalf}, {3, 30, kBlendHold}};
    // Six keys, more than the four a track plays from its copy.
    const std::vector<KeySpec> many = {{0, 0, kBlendLinear},   {0.5f, 2, kBlendLinear}, {1, 4, kBlendCatmullRom},
                                       {2, 1, kBlendLinear},   {3, 6, kBlendLinear},    {4, 2, kBlendLinear}};
    const auto none = [](CTrack&, CNotifiedTarget&) {};
    const Case cases[] = {
        {"two linear keys", two, false, -1, none},
        {"every blend mode", modes, false, -1, none},
        {"every blend mode, backward", modes, true, -1, none},
        {"equal key times", {{0, 0, kBlendLinear}, {1, 5, kBlendLinear}, {1, 7, kBlendLinear}, {2, 9, kBlendLinear}},
         false, -1, none},
        {"a first key after the start", {{0.5f, 3, kBlendLinear}, {1.5f, 8, kBlendLinear}}, false, -1, none},
        {"a key of no mode", {{0, 1, 7}, {2, 5, kBlendLinear}}, false, -1, none},
        {"more keys than the copy holds",
         {{0, 0, kBlendLinear}, {0.5f, 2, kBlendLinear}, {1, 4, kBlendCatmullRom}, {2, 1, kBlendLinear},
          {3, 6, kBlendLinear}},
         false, -1, none},
        {"more keys than the copy holds, of every blend mode and equal times",
         {{0, 0, kBlendStepAtHalf}, {0.5f, 2, kBlendHold}, {0.5f, 3, kBlendCatmullRom}, {1, 4, kBlendCatmullRom},
          {2, 1, 9}, {3, 6, kBlendLinear}},
         false, -1, none},
        {"more keys than the copy holds, a value set", many, false, 2,
         [](CTrack& track, CNotifiedTarget&) {
             ASSERT_TRUE(track.GetKeyChildren()[4]->FindProperty("Position", "")->SetFloat(-4));
         }},
        {"more keys than the copy holds, a float key added", many, false, 2,
         [this](CTrack& track, CNotifiedTarget&) {
             AddFloatKey(std::static_pointer_cast<CTrack>(track.GetSelf()), 2.2f, 50);
         }},
        {"more keys than the copy holds, a key of another value added", many, false, 2,
         [this](CTrack& track, CNotifiedTarget&) {
             AddKey(std::static_pointer_cast<CTrack>(track.GetSelf()), "CKeyVec2", 2.2f, kBlendLinear, "Position",
                    [](IProperty& p) { p.SetVec2({1, 2}); });
         }},
        {"more keys than the copy holds, one deleted", many, false, 2,
         [this](CTrack& track, CNotifiedTarget&) { hierarchy->DeleteObject(track.GetKeyChildren()[3]->GetSelf()); }},
        {"more keys than the copy holds, down to the copy", many, false, 2,
         [this](CTrack& track, CNotifiedTarget&) { hierarchy->DeleteObject(track.GetKeyChildren()[0]->GetSelf()); }},
        {"a key time set, unsorted while editing", modes, false, 2,
         [](CTrack& track, CNotifiedTarget&) {
             // The edit is left open on purpose: moving the key at 1 to 2.5 leaves the times in
             // the order 0, 2.5, 2, 3 for all the frames that follow.
             track.BeginKeyEdit();
             track.SetKeyTime(1, 2.5f);
         }},
        {"a key time set and sorted", modes, false, 2,
         [](CTrack& track, CNotifiedTarget&) {
             track.BeginKeyEdit();
             track.SetKeyTime(1, 2.5f);
             track.EndKeyEdit();
         }},
        {"a key value set", modes, false, 2,
         [](CTrack& track, CNotifiedTarget&) {
             ASSERT_TRUE(track.GetKeyChildren()[2]->FindProperty("Position", "")->SetFloat(-4));
         }},
        {"the property renamed through its field", two, false, 2,
         [](CTrack& track, CNotifiedTarget&) { ASSERT_TRUE(track.FindProperty("Property", "")->SetString("Nothing")); }},
        {"the property renamed and named back", two, false, 2,
         [](CTrack& track, CNotifiedTarget&) {
             // Both writes fall between two frames, so the next frame finds the same text as
             // before although the field has changed twice.
             ASSERT_TRUE(track.FindProperty("Property", "")->SetString("Nothing"));
             ASSERT_TRUE(track.FindProperty("Property", "")->SetString("Alpha"));
         }},
        {"the target taken out of its hierarchy", two, false, 2,
         [this](CTrack&, CNotifiedTarget& target) {
             hierarchy->DeleteObject(std::static_pointer_cast<CHierarchyObject>(target.GetSelf()));
         }},
        {"the track paused", two, false, 2, [](CTrack& track, CNotifiedTarget&) { track.SetPaused(true); }},
        {"the track turned round", modes, false, 3,
         [](CTrack& track, CNotifiedTarget&) { track.Start(track.GetTime(), false); }},
    };
    // Besides ordinary steps there is an empty one and a backward one. Going forward, the clock
    // stands at about 1.08 after the third step, where most changes are made, and the next step is
    // 0, so a change is first met by a frame in which time does not move. The last step of 9 goes
    // past every key, so the end of the track is covered too.
    const float steps[] = {0.25f, 0.5f, 1.0f / 3.0f, 0.0f, -0.2f, 0.25f, 0.75f, 1.0f, 0.125f, 2.5f, 0.5f, 9.0f};
    for (const Case& test : cases) {
        std::vector<std::vector<std::uint32_t>> frames[2];
        std::vector<std::string> heard[2];
        for (const bool direct : {true, false}) {
            const auto scenario = Make<CScenario>("CScenario", "Scenario");
            // Far past every key: the scenario's own end takes no part.
            scenario->SetBit(CScenario::kForceTime, true);
            scenario->SetForcedTime(1000);
            const auto target = Make<CNotifiedTarget>("CTestNotifiedTarget", "Lamp");
            target->heard = &heard[direct ? 0 : 1];
            // The two runs differ in the track's class alone. The derived class adds nothing, but
            // it keeps the scenario from taking the track for a plain one.
            const auto track = MakeTrack(target, "Alpha", scenario, direct ? "CTrack" : "CTestFullFrameTrack");
            for (const KeySpec& key : test.keys)
                AddFloatKey(track, key.time, key.value, key.mode);
            if (test.backward)
                scenario->PlayBackward();
            else
                scenario->Play();
            int frame = 0;
            for (const float step : steps) {
                scenario->Update(step);
                // Bit patterns are compared, so two values that merely round to the same number do
                // not pass. The key index is turned into an unsigned number just to fit the row; a
                // negative one stays distinct.
                frames[direct ? 0 : 1].push_back({std::bit_cast<std::uint32_t>(target->alpha),
                                                  std::bit_cast<std::uint32_t>(track->GetTime()),
                                                  static_cast<std::uint32_t>(track->GetCurrentKey()),
                                                  track->IsPlaying() ? 1u : 0u});
                // Compares the index of the frame just played and then raises it. Frames count
                // from 0, so a value of -1 means that no change is ever made.
                if (frame++ == test.changeAfter)
                    test.change(*track, *target);
            }
        }
        EXPECT_EQ(frames[0], frames[1]) << test.name;
        EXPECT_EQ(heard[0], heard[1]) << test.name;
    }
}

// Up to four float keys play from a copy kept in the track, more from the key children: before
// the fifth key, both give the same bits for every blend mode that reads no key after the next.
TEST_F(TrackTest, AFewFloatKeysBlendFromTheirCopyAsFromTheKeyChildren) {
    const std::int32_t blendModes[] = {kBlendLinear, kBlendStepAtHalf, kBlendHold, 0};
    for (const std::int32_t mode : blendModes) {
        const auto copied = MakeTarget("Copied");
        const auto read = MakeTarget("Read");
        const auto few = MakeTrack(copied, "Alpha");
        const auto many = MakeTrack(read, "Alpha");
        for (const auto& [time, value] :
             {std::pair{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 40.0f}, {3.0f, 30.0f}}) {
            AddFloatKey(few, time, value, mode);
            AddFloatKey(many, time, value, mode);
        }
        // The fifth key takes this track over the limit of the copy without touching what is
        // compared: the 40 frames of 0.07 end at 2.8, before the fourth key at 3. Catmull-Rom is
        // left out of the modes because it may read the key after the next, and the two tracks
        // would then differ for a real reason.
        AddFloatKey(many, 1000, 5, mode);
        few->Start(0, true);
        many->Start(0, true);
        for (int frame = 0; frame < 40; ++frame) {
            few->Update(0.07f);
            many->Update(0.07f);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(copied->alpha), std::bit_cast<std::uint32_t>(read->alpha))
                << "mode " << mode << " frame " << frame;
        }
    }
}

// A colour track writes a plain colour field in place: the same bits, notifications and hit-data
// stamp moves as the property's view gives a field it cannot write in place, in every blend
// mode, for equal values (no notification), times before, between and past the keys, and back.
TEST_F(TrackTest, AColourTrackWritesItsFieldAsThePropertysViewDoes) {
    const std::int32_t blendModes[] = {kBlendLinear, kBlendStepAtHalf, kBlendHold, kBlendCatmullRom};
    // The list has times before the first key, on keys, between them and past the last, and then
    // goes back. The repeated 0.3 and 1.0 give an unchanged colour, which must not be notified.
    const float times[] = {-1.0f, 0.0f, 0.3f, 0.3f, 0.7f, 1.0f, 1.0f, 1.6f, 2.0f, 5.0f, 0.4f, 0.0f};
    for (const std::int32_t mode : blendModes) {
        const auto inPlace = Make<CColorTarget>("CTestColorTarget", "InPlace");
        const auto viewed = Make<CColorTarget>("CTestColorTarget", "Viewed");
        const auto fast = MakeTrack(inPlace, "Tint");
        const auto slow = MakeTrack(viewed, "Shade");
        for (const auto& track : {fast, slow}) {
            for (const auto& [time, value] : {std::pair{0.0f, color{0.1f, 0.2f, 0.3f, 0.0f}},
                                              {1.0f, color{0.9f, 0.2f, -0.5f, 1.0f}},
                                              {2.0f, color{0.3f, 0.7f, 0.3f, 0.25f}}}) {
                AddKey(track, "CKeyColor", time, mode, "Color", [c = value](IProperty& p) { p.SetColor(c); });
            }
        }
        for (const float time : times) {
            const std::uint64_t before = GetHitDataStamp();
            EXPECT_TRUE(fast->ApplyValueAtTime(time));
            const bool fastMoved = GetHitDataStamp() != before;
            // Read again after the first track's write, so that the move caused by one track is
            // not counted for the other.
            const std::uint64_t between = GetHitDataStamp();
            EXPECT_TRUE(slow->ApplyValueAtTime(time));
            EXPECT_EQ(fastMoved, GetHitDataStamp() != between) << "mode " << mode << " at " << time;
            using Bits = std::array<std::uint32_t, 4>;
            EXPECT_EQ(std::bit_cast<Bits>(inPlace->tint), std::bit_cast<Bits>(viewed->shade))
                << "mode " << mode << " at " << time;
            EXPECT_EQ(inPlace->heard, viewed->heard) << "mode " << mode << " at " << time;
        }
        // Keeps the comparison from passing on two empty logs: several changes have to be heard,
        // but fewer than the twelve writes, because the repeated times change nothing.
        EXPECT_GT(inPlace->heard.size(), 2u) << "mode " << mode;
        EXPECT_LT(inPlace->heard.size(), std::size(times)) << "mode " << mode << ": equal values notify nothing";
    }
}

// A property name written in place between frames, as a load writes it (no notification), is
// seen however little it differs from the kept one: in one byte at its start, its middle or
// its end, for names longer than the short-string buffer, a multiple of eight bytes, or short;
// and by each way the field is written: a text, a value, a stored value read back.
TEST_F(TrackTest, APropertyRenamedInPlaceByOneByteMovesTheTrackToTheNewName) {
    enum Way { kText, kValue, kStored };
    struct Case {
        // Both indexes refer to kNames. Where the new text matches no field, moved is -1 and the
        // track has to stop writing. In one case the new text equals the old, and the track has to
        // go on with the same field.
        std::size_t from;
        const char* to;
        int moved; // the field written after the rename, -1 for none
    };
    const Case cases[] = {
        {0, "Rotation of the lit", 1},      {0, "Xotation of the lid", -1}, {0, "Rotation af the lid", -1},
        {2, "Rotation of the top lid2", 3}, {2, "Rotation of_the top lid1", -1}, {2, "Rotation of the top lid1", 2},
        {4, "Turn2", 5},                    {4, "Tprn1", -1},
    };
    for (const auto& [way, test] : [&] {
             std::vector<std::pair<Way, Case>> all;
             // Pairs each way of writing with each rename, which makes 24 runs, every one with a
             // new scenario, target and track.
             for (const Way each : {kText, kValue, kStored})
                 for (const Case& one : cases)
                     all.emplace_back(each, one);
             return all;
         }()) {
        SCOPED_TRACE(std::string(test.to) + ", way " + std::to_string(way));
        const auto scenario = Make<CScenario>("CScenario", "Scenario");
        scenario->SetBit(CScenario::kForceTime, true);
        scenario->SetForcedTime(1000);
        const auto target = Make<CLongNamedTarget>("CTestLongNamedTarget", "Lid");
        const auto track = MakeTrack(target, CLongNamedTarget::kNames[test.from], scenario);
        AddFloatKey(track, 0, 0);
        AddFloatKey(track, 10, 10);
        scenario->Play();
        // Two frames are played before the rename, so that the track has already found its field
        // and written through it. The clock then stands at 2, and so does the value.
        scenario->Update(1.0f);
        scenario->Update(1.0f);
        ASSERT_FLOAT_EQ(target->values[test.from], 2.0f);
        const std::shared_ptr<CClassField> field = track->GetClassTypeInfo()->FindField("Property");
        ASSERT_TRUE(field);
        const std::string to = test.to;
        if (way == kText) {
            ASSERT_TRUE(field->SetFromString(track.get(), to, 0));
        } else if (way == kValue) {
            ASSERT_TRUE(field->SetValue(track.get(), &to, 0));
        } else {
            // The name is written to another track, stored from there and read into the one under
            // test, so the new text reaches its field through the binary reader alone.
            const auto other = Make<CTrack>("CTrack", "Other", scenario);
            ASSERT_TRUE(field->SetFromString(other.get(), to, 0));
            CMemoryStreamWriter stored;
            field->WriteBinary(other.get(), stored);
            CMemoryStreamReader reader(stored.GetBytes());
            ASSERT_GT(field->ReadBinary(track.get(), reader), 0u);
        }
        float before[6];
        // Copied just before the frame, so the loop below can tell which field that one update
        // wrote.
        std::copy(std::begin(target->values), std::end(target->values), before);
        scenario->Update(1.0f);
        // The clock goes on to 3, so the newly named field jumps to 3 even if it held 0 before.
        // The other fields have to be exactly as they were, including the one the track wrote
        // until now.
        for (int i = 0; i < 6; ++i) {
            if (i == test.moved)
                EXPECT_FLOAT_EQ(target->values[i], 3.0f) << CLongNamedTarget::kNames[i];
            else
                EXPECT_EQ(target->values[i], before[i]) << CLongNamedTarget::kNames[i];
        }
    }
}

} // namespace
} // namespace Velto::Test
