// Key frames: the blend modes of every key class applied on their own, and
// what a change of a key's time does to its track.
#include "io/memory_stream_reader.h"
#include "reflection/class_registration.h"
#include "reflection/guid_replacer.h"
#include "reflection/object_read_context.h"
#include "scene_fixture.h"
#include "support/test_support.h"

#include <cstring>

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Counts the notifications it hears.
class CCountingKey : public CKeyFloat {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Counts first, then forwards, so that the key otherwise reacts like an ordinary CKeyFloat.
    void OnNotification(const std::shared_ptr<CClassField>& field) override {
        ++notifications;
        CKeyFloat::OnNotification(field);
    }
    int notifications = 0;
};

} // namespace

// The registered name differs from the C++ name: tests create the key with "CTestCountingKey", and
// the casts to CCountingKey rely on that pairing.
VELTO_RTTI_CLASS(CCountingKey, CKeyFloat, "CTestCountingKey", 0);

namespace {

class KeysTest : public SceneFixture {
protected:
    // Keys of the class under a plain holder, their values set from text.
    std::vector<CKey*> MakeKeys(const std::string& className, const std::string& field,
                                const std::vector<std::string>& values, std::int32_t mode) {
        // The holder is created on first use and then shared, so a test that wants a fresh set of
        // keys resets it first.
        if (!holder)
            holder = Make("CHierarchyObject", "Holder");
        std::vector<CKey*> keys;
        for (std::size_t index = 0; index < values.size(); ++index) {
            auto key = Make<CKey>(className, "Key", holder);
            // Keys are placed at times 0, 1, 2 and so on, in the order of the values.
            key->SetTimeOffset(static_cast<float>(index));
            key->SetBlendMode(mode);
            EXPECT_TRUE(key->FindProperty(field, "")->SetText(values[index])) << values[index];
            // The local shared pointer ends with each pass, so the returned raw pointers are good
            // only while the holder keeps its children alive.
            keys.push_back(key.get());
        }
        return keys;
    }
    std::shared_ptr<CHierarchyObject> holder;
};

TEST_F(KeysTest, InterpolationTableOverTheKeyClasses) {
    // One row per call of ApplyInterpolated. The expected column is the property's text
    // afterwards, so it has to match the number formatting exactly.
    struct Case {
        const char* name;
        const char* keyClass;
        const char* field;
        std::vector<std::string> values;
        // 0 holds the key's value, 1 is linear, 2 switches to the next key at t = 0.5, and 3 is a
        // Catmull-Rom curve. The float rows with 4 and 9 show unknown modes holding. Bool keys
        // hold in all four modes, and string keys only follow the step.
        std::int32_t mode;
        // The key the call is made on. The curve also needs the keys around it: for values 1, 2,
        // 4, 8 at index 1 and t = 0.3 it gives 0.5 * (4 + 3 * 0.3 + 0 * 0.09 + 1 * 0.027) =
        // 2.4635. At either end of the list the missing neighbour is replaced by the end key
        // itself.
        std::uint32_t index;
        // Fraction of the way to the next key, not a time. Angles are blended as plain numbers:
        // 350 and 10 degrees, given in radians, meet at 180 and do not take the short way through
        // 0.
        double t;
        const char* property;
        const char* expected;
    } cases[] = {
        {"float linear", "CKeyFloat", "Position", {"2", "6"}, 1, 0, 0.25, "Alpha", "3"},
        {"float step before half", "CKeyFloat", "Position", {"2", "6"}, 2, 0, 0.49, "Alpha", "2"},
        {"float step at half", "CKeyFloat", "Position", {"2", "6"}, 2, 0, 0.5, "Alpha", "6"},
        {"float hold", "CKeyFloat", "Position", {"2", "6"}, 0, 0, 0.7, "Alpha", "2"},
        {"float mode 4 holds", "CKeyFloat", "Position", {"2", "6"}, 4, 0, 0.7, "Alpha", "2"},
        {"float mode 9 holds", "CKeyFloat", "Position", {"2", "6"}, 9, 0, 0.7, "Alpha", "2"},
        {"last key linear", "CKeyFloat", "Position", {"2", "6"}, 1, 1, 0.5, "Alpha", "6"},
        {"last key catmull", "CKeyFloat", "Position", {"2", "6"}, 3, 1, 0.5, "Alpha", "6"},
        {"catmull middle", "CKeyFloat", "Position", {"1", "2", "4", "8"}, 3, 1, 0.3, "Alpha", "2.4635"},
        {"catmull first at 0", "CKeyFloat", "Position", {"1", "2", "4", "8"}, 3, 0, 0.0, "Alpha", "1"},
        {"catmull first repeats itself", "CKeyFloat", "Position", {"1", "2", "4", "8"}, 3, 0, 0.3, "Alpha", "1.195"},
        {"catmull last repeats the end", "CKeyFloat", "Position", {"1", "2", "4", "8"}, 3, 2, 0.3, "Alpha", "5.179"},
        {"vec2 linear", "CKeyVec2", "Position", {"0:0", "4:8"}, 1, 0, 0.25, "Offset", "1:2"},
        {"vec3 linear", "CKeyVec3", "Position", {"0:0:0", "2:4:8"}, 1, 0, 0.5, "Spot", "1:2:4"},
        {"colour half-way", "CKeyColor", "Color", {"1:0:0:1", "0:0:1:1"}, 1, 0, 0.5, "Tint", "0.5:0:0.5:1"},
        {"angle passes 180 degrees", "CKeyAngle", "Position", {"6.1086524", "0.17453292"}, 1, 0, 0.5, "Alpha",
         "3.14159"},
        {"bool hold", "CKeyBool", "State", {"1", "0"}, 0, 0, 0.9, "Flag", "1"},
        {"bool linear holds", "CKeyBool", "State", {"1", "0"}, 1, 0, 0.9, "Flag", "1"},
        {"bool step holds", "CKeyBool", "State", {"1", "0"}, 2, 0, 0.9, "Flag", "1"},
        {"bool catmull holds", "CKeyBool", "State", {"1", "0"}, 3, 0, 0.9, "Flag", "1"},
        {"string step before half", "CKeyString", "State", {"a", "b"}, 2, 0, 0.4, "Label", "a"},
        {"string step at half", "CKeyString", "State", {"a", "b"}, 2, 0, 0.5, "Label", "b"},
        {"string hold", "CKeyString", "State", {"a", "b"}, 0, 0, 0.9, "Label", "a"},
        {"string linear holds", "CKeyString", "State", {"a", "b"}, 1, 0, 0.9, "Label", "a"},
        {"string catmull holds", "CKeyString", "State", {"a", "b"}, 3, 0, 0.9, "Label", "a"},
    };
    for (const auto& c : cases) {
        // Dropping the holder makes MakeKeys create a new one, so keys of the previous case are
        // not mixed with these.
        holder.reset();
        const auto target = MakeTarget();
        const std::vector<CKey*> keys = MakeKeys(c.keyClass, c.field, c.values, c.mode);
        const auto property = target->FindProperty(c.property, "");
        ASSERT_TRUE(property) << c.name;
        keys[c.index]->ApplyInterpolated(property, keys, c.index, c.t);
        EXPECT_EQ(property->GetText(), c.expected) << c.name;
    }
}

TEST_F(KeysTest, AnEmptyPropertyWritesNothingAndAnIndexPastTheEndWritesTheKeyItself) {
    const auto target = MakeTarget();
    const std::vector<CKey*> keys = MakeKeys("CKeyFloat", "Position", {"1", "2", "4"}, 3);
    keys[1]->ApplyInterpolated(nullptr, keys, 1, 0.5);
    keys[1]->ApplyBetween(nullptr, keys[2], 0.5);
    keys[0]->ApplyValue(nullptr);
    // None of the three calls had a property to write to, so alpha still has the -1 that
    // MakeTarget gave it.
    EXPECT_EQ(target->alpha, -1.0f);
    // Index 7 is outside the three keys, so there is no neighbour to blend with and the key writes
    // its own 4 despite mode 3.
    keys[2]->ApplyInterpolated(target->FindProperty("Alpha", ""), keys, 7, 0.5);
    EXPECT_EQ(target->alpha, 4.0f);
}

TEST_F(KeysTest, QuaternionKeysSquadThroughTheirEnds) {
    const auto target = MakeTarget();
    if (!holder)
        holder = Make("CHierarchyObject", "Holder");
    // Turns of 0, 45 and 90 degrees about the z axis, which is why only z and w are compared
    // below.
    const quaternion rotations[] = {{0, 0, 0, 1}, {0, 0, 0.38268343f, 0.9238795f}, {0, 0, 0.70710677f, 0.70710677f}};
    std::vector<CKey*> keys;
    for (const quaternion& rotation : rotations) {
        auto key = Make<CKey>("CKeyQuaternion", "Key", holder);
        key->SetBlendMode(3);
        key->FindProperty("Rotation", "")->SetQuaternion(rotation);
        keys.push_back(key.get());
    }
    const auto turn = target->FindProperty("Turn", "");
    // Only the ends are checked, where the curve must meet the keys: t = 0 gives key 1 and t = 1
    // gives key 2.
    for (const double t : {0.0, 1.0}) {
        keys[1]->ApplyInterpolated(turn, keys, 1, t);
        const quaternion& expected = rotations[t == 0.0 ? 1 : 2];
        EXPECT_NEAR(target->turn.z, expected.z, 1e-6) << t;
        EXPECT_NEAR(target->turn.w, expected.w, 1e-6) << t;
    }
    // A quaternion key has no float to offer and must report that.
    EXPECT_FALSE(keys[0]->TryGetFloat(target->alpha));
    const quaternion& other = Make<CKey>("CKeyFloat", "Other", holder)->GetQuaternion();
    EXPECT_EQ(other.w, 1.0f) << "another key's rotation is the identity";
}

TEST_F(KeysTest, ValueComparisonsAndCreationDefaults) {
    if (!holder)
        holder = Make("CHierarchyObject", "Holder");
    auto zero = Make<CKey>("CKeyFloat", "Zero", holder);
    auto negativeZero = Make<CKey>("CKeyFloat", "NegativeZero", holder);
    negativeZero->FindProperty("Position", "")->SetFloat(-0.0f);
    auto tint = Make<CKey>("CKeyColor", "Tint", holder);
    // The float comparison treats 0 and -0 as equal, so it cannot be a comparison of bytes.
    EXPECT_TRUE(zero->IsEqualValue(*negativeZero));
    // The key on the left decides which kind of value is compared, and the other key supplies its
    // default if it stores a different kind. That is why both directions are tested.
    EXPECT_TRUE(zero->IsEqualValue(*tint)) << "the colour key's float is the default 0";
    EXPECT_TRUE(tint->IsEqualValue(*zero)) << "the float key's colour is the default white";
    EXPECT_FALSE(Make<CKey>("CKeyFireAction", "Fire", holder)->IsEqualValue(*zero));

    // Classes whose values cannot be blended start with hold, the others with linear.
    struct Case {
        const char* className;
        std::int32_t blendMode;
    } cases[] = {{"CKeyBool", 0}, {"CKeyString", 0}, {"CKeyFloat", 1}, {"CKeyAngle", 1},
                 {"CKeyColor", 1}, {"CKeyVec2", 1},   {"CKeyVec3", 1},  {"CKeyQuaternion", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Make<CKey>(c.className, "Fresh", holder)->GetBlendMode(), c.blendMode) << c.className;
}

TEST_F(KeysTest, CaptureStoresAndNotifiesOnlyAChange) {
    const auto target = MakeTarget();
    // A new key stores 0, so alpha is set to the same value to make the first capture a repeat.
    target->alpha = 0.0f;
    auto track = Make<CTrack>("CTrack", "Track");
    auto counting = std::static_pointer_cast<CCountingKey>(hierarchy->NewObject("Key", "CTestCountingKey", track));
    const auto alpha = target->FindProperty("Alpha", "");
    counting->CaptureValue(alpha);
    EXPECT_EQ(counting->notifications, 0) << "equal to the stored 0";
    target->alpha = 0.75f;
    counting->CaptureValue(alpha);
    EXPECT_EQ(counting->GetFloat(), 0.75f);
    EXPECT_EQ(counting->notifications, 1);
    // Without a property there is nothing to capture, and the count must not move.
    counting->CaptureValue(nullptr);
    EXPECT_EQ(counting->notifications, 1);
}

TEST_F(KeysTest, ANewTimeResortsTheTrackAndTheSameTimeDoesNothing) {
    auto track = Make<CTrack>("CTrack", "Track");
    auto first = std::static_pointer_cast<CCountingKey>(hierarchy->NewObject("First", "CTestCountingKey", track));
    auto second = std::static_pointer_cast<CCountingKey>(hierarchy->NewObject("Second", "CTestCountingKey", track));
    first->SetTimeOffset(1);
    second->SetTimeOffset(2);
    ASSERT_EQ(track->GetKey(0), first);
    // Placing the key at time 1 may already have been counted, so the counter is cleared before
    // the part under test.
    first->notifications = 0;
    first->SetTimeOffset(1);
    EXPECT_EQ(first->notifications, 0);
    // Moving from 1 to 3 passes the second key at 2, so the two must change places, with a single
    // notification.
    first->SetTimeOffset(3);
    EXPECT_EQ(first->notifications, 1);
    EXPECT_EQ(track->GetKey(0), second);
    EXPECT_EQ(track->GetKey(1), first);
    // An edit through the property re-sorts as well.
    ASSERT_TRUE(first->FindProperty("Time Offset", "")->SetFloat(0.5f));
    // 0.5 lies before the second key's 2, so the first key is back in front.
    EXPECT_EQ(track->GetKey(0), first);
}

// A stream the fuzzer found (tests/data/fuzz/object_stream): a quaternion key's "Rotation",
// which has no value bytes, stored as a vector whose count is changed here, before a "Time
// Offset" of 2.5. The vector's elements take no bytes, yet a count beyond the bytes after it
// is damage that ends the list, found without a step per claimed element.
TEST_F(KeysTest, AQuaternionStoredAsAVectorIsMeasuredWithinTheBytesThere) {
    const std::string fixture = ReadFileBytes(DataFile("fuzz/object_stream/quaternion_claims_four_billion.bin"));
    // The count is patched at a fixed offset, so a fixture of another size would make the cases
    // below meaningless.
    ASSERT_EQ(fixture.size(), 146u);
    // The first two counts are too large, so reading stops before the time offset and it stays at
    // 0. With 2 or 0 the list goes on and the 2.5 is read.
    const std::pair<std::uint32_t, float> cases[] = {{0xFFFFFFFFu, 0.0f}, {9, 0.0f}, {2, 2.5f}, {0, 2.5f}};
    for (const auto& [count, timeOffset] : cases) {
        std::string bytes = fixture;
        // Each pass patches a fresh copy of the fixture. That copy is declared before the context,
        // so it outlives the reader that was given its address.
        std::memcpy(bytes.data() + 32, &count, 4);
        auto key = Make<CKey>("CKeyQuaternion", "Key");
        CObjectReadContext context;
        ASSERT_TRUE(context.BeginRead(
            std::make_shared<CMemoryStreamReader>(bytes.data(), static_cast<std::uint32_t>(bytes.size()))));
        CGuidReplacer replacer;
        // Damage inside the list ends the list but does not fail the read, so this is true for the
        // oversized counts as well.
        EXPECT_TRUE(key->ReadObject(context, replacer)) << count;
        EXPECT_EQ(key->GetTimeOffset(), timeOffset) << count;
    }
}

} // namespace
} // namespace Velto::Test
