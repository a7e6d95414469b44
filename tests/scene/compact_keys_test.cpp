// The compact key store: made from a track's keys by a binary save under a
// scenario that allows it, its block in the object stream byte for byte, the
// store read back, and corrupt blocks refused without harm to the rest.
#include "io/compressed_stream_writer.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/guid_replacer.h"
#include "scene/scenario.h"
#include "scene/track_data.h"
#include "scene_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace Velto::Test {
namespace compact_keys {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the value low byte first, as the stream stores it, whatever the byte order of the
// machine: 44 becomes 2C 00 00 00.
void PutU32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Goes through the float's bit pattern, so the expected bytes match exactly, with no rounding
// through text or integer conversion.
void PutF32(Bytes& bytes, float value) {
    std::uint32_t raw = 0;
    std::memcpy(&raw, &value, 4);
    PutU32(bytes, raw);
}

// Where needle starts in haystack; npos when absent.
std::size_t Find(const Bytes& haystack, const Bytes& needle) {
    // The end is tested by adding to at, since haystack.size() - needle.size() would wrap around
    // to a huge unsigned number when the needle is the longer one. Here such a needle runs no pass
    // and gives npos.
    for (std::size_t at = 0; at + needle.size() <= haystack.size(); ++at) {
        if (std::memcmp(haystack.data() + at, needle.data(), needle.size()) == 0)
            return at;
    }
    return std::string::npos;
}

// Searches depth first and takes an object before its children, so the first match in tree order
// wins and later objects of the same name are never reached. A null start gives null, which lets
// callers pass a root or child without testing it first.
std::shared_ptr<CHierarchyObject> FindNamed(const std::shared_ptr<CHierarchyObject>& from, const std::string& name) {
    if (!from)
        return nullptr;
    if (from->GetName() == name)
        return from;
    for (std::size_t index = 0; index < from->GetChildCount(); ++index) {
        if (auto found = FindNamed(from->GetChild(index), name))
            return found;
    }
    return nullptr;
}

// Holds the builders for tracks, expected bytes and reloaded trees that the cases share. The
// hierarchies that Load and Fresh put aside stay alive in loaded_ until TearDown, so objects taken
// from them can be used up to the end of a case.
class CompactKeysTest : public SceneFixture {
protected:
    // The class name alone decides whether tracks below may compact: CScenario lets a save make
    // the store, CScenarioEx keeps the key children.
    std::shared_ptr<CScenario> MakeScenario(bool allowsCompact = true) {
        return Make<CScenario>(allowsCompact ? "CScenario" : "CScenarioEx", "Scenario");
    }

    // The three float keys of the fixture: (0, 1.5, linear), (1, -2, Catmull-Rom), (2.5, 8, hold).
    std::shared_ptr<CTrack> MakeThreeKeyTrack(const std::shared_ptr<CHierarchyObject>& parent) {
        // The key at 2.5 is added first although it is the last in time. ThreeKeySection lists the
        // keys by time, so comparing the two also checks that the keys are put in order.
        const auto track = MakeTrack(MakeTarget(), "Alpha", parent);
        AddFloatKey(track, 2.5f, 8, kBlendHold);
        AddFloatKey(track, 0, 1.5f, kBlendLinear);
        AddFloatKey(track, 1, -2, kBlendCatmullRom);
        return track;
    }

    // Builds the expected block by hand, so that it does not depend on the writer under test. All
    // values come first, then one time and mode pair for each key. The body is 4 + 4 bytes for
    // type and count, 3 * 4 for the values and 3 * 8 for the pairs, which makes 44; the leading
    // size leaves out itself and the tag, so the whole block has 52 bytes.
    static Bytes ThreeKeySection() {
        Bytes section;
        PutU32(section, 44);
        PutU32(section, CTrack::kCompactKeysTag);
        PutU32(section, 3);
        PutU32(section, 3);
        for (const float value : {1.5f, -2.0f, 8.0f})
            PutF32(section, value);
        // The modes are written as numbers, not by their kBlend names, so a renumbering of the
        // constants would show up as changed bytes: 1 is linear, 3 Catmull-Rom and 0 hold.
        const std::pair<float, std::int32_t> records[] = {{0, 1}, {1, 3}, {2.5f, 0}};
        for (const auto& [time, mode] : records) {
            PutF32(section, time);
            PutU32(section, static_cast<std::uint32_t>(mode));
        }
        return section;
    }

    // Saving changes the live tree: a track that may compact loses its key children and gains its
    // store. Cases therefore take whatever they need from the keys before this call, and some call
    // it only for that effect.
    Bytes SavePlain() {
        auto writer = std::make_shared<CMemoryStreamWriter>();
        EXPECT_TRUE(hierarchy->Save(writer));
        return writer->GetBytes();
    }

    // The plain object stream loaded as a new hierarchy; empty when refused.
    std::shared_ptr<CHierarchy> Load(const Bytes& plain) {
        // LoadFromMemory is given the compressed form, so the plain bytes are compressed again
        // here. That is what lets a case alter single plain bytes and still hand over a
        // well-formed compressed stream.
        auto compressed = std::make_shared<CMemoryStreamWriter>();
        {
            CCompressedStreamWriter writer(compressed);
            writer.Write(plain.data(), static_cast<std::uint32_t>(plain.size()));
            EXPECT_TRUE(writer.Finish());
        }
        auto loaded = CreateHierarchy(false, false);
        // Kept before the load is tried, so a hierarchy whose load fails halfway is cleared in
        // TearDown as well.
        loaded_.push_back(loaded);
        CMemoryStreamReader reader(compressed->GetBytes());
        return loaded->LoadFromMemory(reader, true) ? loaded : nullptr;
    }

    // The target's text at a row of times, as the track writes it.
    static std::vector<std::string> Samples(CTrack& track, const std::string& property) {
        std::vector<std::string> texts;
        const auto target = track.GetTargetObject();
        // The row covers a time before the first key, the times of the keys, points between them
        // and one past the last. Each step overwrites the target's property, so a time at which
        // the track writes nothing repeats the text before it; rows can be compared only when
        // taken in the same order. The property must exist on the target.
        for (const float t : {-1.0f, 0.0f, 0.3f, 0.5f, 1.0f, 1.6f, 2.5f, 4.0f}) {
            track.ApplyValueAtTime(t);
            texts.push_back(target ? target->FindProperty(property, "")->GetText() : "no target");
        }
        return texts;
    }

    // A new hierarchy for the next case; the old one goes at the end.
    void Fresh() {
        // The old hierarchy is put aside, not cleared, so pointers into it from the previous case
        // stay usable.
        loaded_.push_back(hierarchy);
        hierarchy = CreateHierarchy(false, false);
    }

    // The extra hierarchies are emptied before the fixture's own teardown runs, while what the
    // fixture set up is still there.
    void TearDown() override {
        for (const auto& each : loaded_)
            each->Clear();
        loaded_.clear();
        SceneFixture::TearDown();
    }

    std::vector<std::shared_ptr<CHierarchy>> loaded_;
};

TEST_F(CompactKeysTest, ThreeFloatKeysBecomeTheFiftyTwoByteSection) {
    const auto track = MakeThreeKeyTrack(MakeScenario());
    // Sampled while the key children still exist; this is the reference that both the store and
    // the reloaded track must match.
    const std::vector<std::string> before = Samples(*track, "Alpha");
    EXPECT_EQ(track->GetKeyTypeId(), 3);

    const Bytes plain = SavePlain();
    EXPECT_EQ(track->GetChildCount(), 0u) << "the key children were deleted";
    ASSERT_TRUE(track->GetCompactKeys());
    EXPECT_EQ(track->GetKeyCount(), 3u);
    // The keys still count as three, but there is no key object left to hand out, so code that
    // walks a track by GetKey must expect null once it has compacted.
    EXPECT_FALSE(track->GetKey(0));
    EXPECT_EQ(Samples(*track, "Alpha"), before);

    // The custom-data section: present, its length, then the block.
    Bytes framed{1};
    PutU32(framed, 52);
    const Bytes section = ThreeKeySection();
    framed.insert(framed.end(), section.begin(), section.end());
    EXPECT_NE(Find(plain, framed), std::string::npos);

    const auto loaded = Load(plain);
    ASSERT_TRUE(loaded);
    const auto reloaded = std::dynamic_pointer_cast<CTrack>(FindNamed(loaded->GetRoot(), "Track"));
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->GetChildCount(), 0u);
    EXPECT_EQ(reloaded->GetKeyCount(), 3u);
    EXPECT_EQ(Samples(*reloaded, "Alpha"), before);
    // Plays the track instead of applying a time directly, so the store is also checked on the
    // path that a running scene takes.
    reloaded->Start(0, true);
    reloaded->Update(0.5f);
    // before[3] is the text for t = 0.5, the fourth time in the row of Samples.
    EXPECT_EQ(std::static_pointer_cast<CAnimatedTarget>(reloaded->GetTargetObject())->alpha,
              std::stof(before[3]));

    // Saved again, the store is written as it is.
    EXPECT_NE(Find(SavePlain(), framed), std::string::npos);
}

// The first save turns the keys into the store before it lists the tree: the identifier
// table names only the objects written, and the tree loaded back saves the same bytes.
TEST_F(CompactKeysTest, TheFirstSaveListsOnlyTheObjectsItWritesAndLoadsBackToTheSameBytes) {
    MakeThreeKeyTrack(MakeScenario());
    // Sibling names differ: a load would make them unique.
    const auto kept = MakeTrack(MakeTarget("Kept target"), "Alpha", Make<CScenario>("CScenarioEx", "Kept scenario"));
    AddFloatKey(kept, 0, 1);
    AddFloatKey(kept, 1, 2);
    const Bytes first = SavePlain();
    std::uint32_t objects = 0;
    // Counted after the save, when the three compacted keys are gone from the live tree but the
    // two keys of the kept track remain. A table drawn up before compacting would list three
    // objects more than this walk finds.
    for (CHierarchyTreeWalk walk(hierarchy->GetRoot()); walk.Current(); walk.Next())
        ++objects;
    // After the 12-byte stream header and the hierarchy chunk's kind, version and size.
    constexpr std::size_t kCountOffset = 18;
    // The four bytes of the count are copied from offset 18, so the stream must reach past offset
    // 22 before the copy is made.
    ASSERT_GT(first.size(), kCountOffset + 4);
    std::uint32_t listed = 0;
    std::memcpy(&listed, first.data() + kCountOffset, 4);
    EXPECT_EQ(listed, objects);
    EXPECT_EQ(kept->GetChildCount(), 2u);

    // The stored identifiers are free again once the saved tree is gone.
    hierarchy->Clear();
    const auto loaded = Load(first);
    ASSERT_TRUE(loaded);
    auto writer = std::make_shared<CMemoryStreamWriter>();
    ASSERT_TRUE(loaded->Save(writer));
    EXPECT_TRUE(writer->GetBytes() == first) << "the loaded tree saved other bytes";
}

// Covers three separate reasons for refusing a store: the scenario does not allow it, the keys
// differ in type (type id 0), or the type has an id but no store, as quaternions do with 10. In
// each case the save and the load must leave both keys as children.
TEST_F(CompactKeysTest, KeysStayChildrenWhenNoStoreCanBeMade) {
    struct Case {
        const char* name;
        bool allowsCompact;
        const char* secondKeyClass;
        std::int32_t typeId;
    } cases[] = {
        {"under a CScenarioEx", false, "CKeyFloat", 3},
        {"mixed float and vec2 keys", true, "CKeyVec2", 0},
        {"quaternion keys", true, "CKeyQuaternion", 10},
    };
    for (const auto& c : cases) {
        Fresh();
        const auto track = MakeTrack(MakeTarget(), "Alpha", MakeScenario(c.allowsCompact));
        // The name is wrapped in a std::string because comparing two const char pointers would
        // compare addresses, not letters.
        const char* firstClass = std::string(c.secondKeyClass) == "CKeyQuaternion" ? "CKeyQuaternion" : "CKeyFloat";
        // The setter does nothing and the field is empty: only the classes of the keys matter
        // here, not their values.
        AddKey(track, firstClass, 0, kBlendLinear, "", [](IProperty&) {});
        AddKey(track, c.secondKeyClass, 1, kBlendLinear, "", [](IProperty&) {});
        EXPECT_EQ(track->GetKeyTypeId(), c.typeId) << c.name;
        const Bytes plain = SavePlain();
        EXPECT_EQ(track->GetChildCount(), 2u) << c.name;
        EXPECT_FALSE(track->GetCompactKeys()) << c.name;
        // Looks for the tag followed by the type id, since the tag alone is one small number that
        // could turn up elsewhere in the stream by chance.
        Bytes tag;
        PutU32(tag, CTrack::kCompactKeysTag);
        PutU32(tag, static_cast<std::uint32_t>(c.typeId));
        EXPECT_EQ(Find(plain, tag), std::string::npos) << c.name;
        const auto loaded = Load(plain);
        ASSERT_TRUE(loaded) << c.name;
        EXPECT_EQ(FindNamed(loaded->GetRoot(), "Track")->GetChildCount(), 2u) << c.name;
    }
    // Outside a scenario a track never compacts.
    Fresh();
    EXPECT_FALSE(MakeTrack(MakeTarget(), "Alpha")->CanCompact());
}

// A key that a reference of the tree names (as a zoom scene names its pop-up's keys) stays an
// object through the binary save, so the reference finds it once the tree is loaded; its
// track keeps all its key children, and a track whose keys nothing names still compacts.
TEST_F(CompactKeysTest, AKeyAReferenceNamesStaysAnObjectAndIsFoundAfterALoad) {
    const auto named = MakeThreeKeyTrack(MakeScenario());
    const std::vector<std::string> before = Samples(*named, "Alpha");
    const auto pointer = Make<CTrack>("CTrack", "Pointer");
    // The pointer track aims at the key at t = 1, which puts a reference to a key object into the
    // tree. One named key is enough to keep all three keys of its track.
    pointer->SetTargetObject(named->GetKey(1));
    MakeThreeKeyTrack(Make<CScenario>("CScenario", "Unnamed"));

    const auto loaded = Load(SavePlain());
    EXPECT_EQ(named->GetChildCount(), 3u) << "the live tree keeps the keys too";
    EXPECT_FALSE(named->GetCompactKeys());
    ASSERT_TRUE(loaded);
    // Both three-key tracks carry the same name, so each is reached through its own scenario,
    // where it is the first child.
    const auto keys = std::dynamic_pointer_cast<CTrack>(FindNamed(loaded->GetRoot(), "Scenario")->GetChild(0));
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->GetChildCount(), 3u);
    EXPECT_FALSE(keys->GetCompactKeys());
    EXPECT_EQ(Samples(*keys, "Alpha"), before);
    const auto reloadedPointer = std::dynamic_pointer_cast<CTrack>(FindNamed(loaded->GetRoot(), "Pointer"));
    ASSERT_TRUE(reloadedPointer);
    const std::shared_ptr<CHierarchyObject> key = reloadedPointer->GetTargetObject();
    ASSERT_TRUE(key) << "the reference finds the key";
    // The parent is compared with the loaded track, which proves that the reference leads into the
    // new tree and not back to the live one.
    EXPECT_EQ(key->GetParentObject(), keys.get());
    EXPECT_EQ(key.get(), static_cast<CHierarchyObject*>(keys->GetKey(1).get()));

    const auto unnamed = std::dynamic_pointer_cast<CTrack>(FindNamed(loaded->GetRoot(), "Unnamed")->GetChild(0));
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->GetChildCount(), 0u);
    EXPECT_TRUE(unnamed->GetCompactKeys());

    // Once nothing names the key, the next save compacts the track.
    pointer->SetTargetObject(nullptr);
    SavePlain();
    EXPECT_EQ(named->GetChildCount(), 0u);
    EXPECT_TRUE(named->GetCompactKeys());
}

// A track has a type id only when all its keys agree: float and angle keys share 3, while no keys,
// a class without an id or any mixture give 0. The colour, float, colour row has equal ends, so a
// check of just the first and last key would wrongly pass it.
TEST_F(CompactKeysTest, KeyTypeIdTable) {
    struct Case {
        std::vector<const char*> classes;
        std::int32_t expected;
    } cases[] = {
        {{}, 0},
        {{"CKeyFloat", "CKeyAngle"}, 3},
        {{"CKeyBool"}, 5},
        {{"CKeyString", "CKeyString"}, 6},
        {{"CKeyVec2"}, 8},
        {{"CKeyVec3"}, 9},
        {{"CKeyQuaternion"}, 10},
        {{"CKeyColor", "CKeyColor"}, 11},
        {{"CKeyFireAction"}, 0},
        {{"CKeyFloat", "CKeyFireAction"}, 0},
        {{"CKeyColor", "CKeyFloat", "CKeyColor"}, 0},
    };
    for (const auto& c : cases) {
        const auto track = Make<CTrack>("CTrack", "Track");
        std::string names;
        for (std::size_t index = 0; index < c.classes.size(); ++index) {
            AddKey(track, c.classes[index], static_cast<float>(index), kBlendLinear, "", [](IProperty&) {});
            names += std::string(c.classes[index]) + " ";
        }
        EXPECT_EQ(track->GetKeyTypeId(), c.expected) << names;
    }
}

// For each type, samples from the key children, from the store and from the reloaded store must be
// the same text. The empty string between two others checks that a value of no length does not
// shift the one after it.
TEST_F(CompactKeysTest, EveryStoreTypeWritesWhatItsKeysWrote) {
    struct Case {
        const char* property;
        const char* keyClass;
        const char* field;
        const char* values[3];
        std::int32_t mode;
    } cases[] = {
        {"Alpha", "CKeyFloat", "Position", {"0", "3", "-1"}, kBlendCatmullRom},
        {"Offset", "CKeyVec2", "Position", {"0:1", "3:-2", "5:5"}, kBlendCatmullRom},
        {"Spot", "CKeyVec3", "Position", {"0:1:2", "3:-2:4", "1:1:1"}, kBlendLinear},
        {"Tint", "CKeyColor", "Color", {"1:0:0:1", "0:1:0:0.5", "0:0:1:0"}, kBlendCatmullRom},
        {"Flag", "CKeyBool", "State", {"1", "0", "1"}, kBlendStepAtHalf},
        {"Flag", "CKeyBool", "State", {"1", "0", "1"}, kBlendCatmullRom},
        {"Label", "CKeyString", "State", {"one", "", "three words"}, kBlendStepAtHalf},
    };
    for (const auto& c : cases) {
        Fresh();
        const auto track = MakeTrack(MakeTarget(), c.property, MakeScenario());
        for (int index = 0; index < 3; ++index) {
            const char* value = c.values[index];
            // Keys lie at 0, 1.25 and 2.5, so the samples at 0.5 and 1.0 fall at 0.4 and 0.8 of
            // the first span, one on each side of the step at half.
            AddKey(track, c.keyClass, 1.25f * index, c.mode, c.field, [value](IProperty& p) { p.SetText(value); });
        }
        const std::vector<std::string> before = Samples(*track, c.property);
        const Bytes plain = SavePlain();
        ASSERT_TRUE(track->GetCompactKeys()) << c.keyClass;
        EXPECT_EQ(Samples(*track, c.property), before) << c.keyClass << " store";
        const auto loaded = Load(plain);
        ASSERT_TRUE(loaded) << c.keyClass;
        const auto reloaded = std::dynamic_pointer_cast<CTrack>(FindNamed(loaded->GetRoot(), "Track"));
        ASSERT_TRUE(reloaded && reloaded->GetCompactKeys()) << c.keyClass;
        EXPECT_EQ(Samples(*reloaded, c.property), before) << c.keyClass << " loaded";
        EXPECT_FALSE(reloaded->RemoveRedundantKeys()) << "a track with a store is left alone";
    }
}

TEST_F(CompactKeysTest, StoreKeyAccessAndBlendModesAboveFour) {
    const auto track = MakeThreeKeyTrack(MakeScenario());
    SavePlain();
    ASSERT_TRUE(track->GetCompactKeys());
    float value = 0;
    EXPECT_TRUE(track->SetKeyFloat(1, 4));
    EXPECT_TRUE(track->GetKeyFloat(1, value));
    EXPECT_EQ(value, 4.0f);
    // The store has keys 0 to 2, so index 3 is the first one out of range and must be refused.
    EXPECT_FALSE(track->GetKeyFloat(3, value));
    vec2 point{};
    // A float store answers the vec2 calls with false, for reading and writing alike, and does not
    // convert.
    EXPECT_FALSE(track->GetKeyVec2(0, point));
    EXPECT_FALSE(track->SetKeyVec2(0, point));
    // Key 2 moves from 2.5 to 0.5, ahead of key 1 at time 1, yet the indexes stay as they were:
    // the checks below still expect key 1 to hold the 4 set above, not the 8 of the moved key.
    EXPECT_TRUE(track->SetKeyTime(2, 0.5f));
    EXPECT_FALSE(track->KeyValuesEqual(0, 1));
    EXPECT_TRUE(track->SetKeyFloat(0, 4));
    EXPECT_TRUE(track->KeyValuesEqual(0, 1));
    // The store writes nothing for a mode above 4, where a key would hold.
    const auto target = std::static_pointer_cast<CAnimatedTarget>(track->GetTargetObject());
    std::static_pointer_cast<CTrackData>(track->GetCompactKeys())->SetBlendMode(0, 5);
    // A marker value, so that any write by ApplyKeyValue would be seen; the false result alone
    // would not prove that the target was left untouched.
    target->alpha = -1;
    EXPECT_FALSE(track->ApplyKeyValue(0, 0.5f));
    EXPECT_EQ(target->alpha, -1.0f);
}

TEST_F(CompactKeysTest, ACloneKeepsTheStoreAndKeyChildrenStayChildren) {
    const auto scenario = MakeScenario();
    const auto compact = MakeThreeKeyTrack(scenario);
    const std::vector<std::string> before = Samples(*compact, "Alpha");
    SavePlain();
    ASSERT_TRUE(compact->GetCompactKeys());
    const auto copy = std::dynamic_pointer_cast<CTrack>(hierarchy->CloneObject(compact, scenario));
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->GetCompactKeys());
    EXPECT_EQ(Samples(*copy, "Alpha"), before);

    // A clone is no binary save: key children are copied as they are.
    const auto keyed = MakeThreeKeyTrack(scenario);
    const auto keyedCopy = std::dynamic_pointer_cast<CTrack>(hierarchy->CloneObject(keyed, scenario));
    ASSERT_TRUE(keyedCopy);
    EXPECT_EQ(keyed->GetChildCount(), 3u);
    EXPECT_EQ(keyedCopy->GetChildCount(), 3u);
    EXPECT_FALSE(keyedCopy->GetCompactKeys());
}

// Every truncation and every flipped byte of the block: the store is refused
// or read whole, and nothing reads past the bytes given.
TEST_F(CompactKeysTest, TruncatedAndFlippedBlocksAreRefusedOrReadWhole) {
    const Bytes section = ThreeKeySection();
    CGuidReplacer replacer;
    // Each call reads into a new track, so a store from an earlier block cannot pass for a result
    // of this one. ReadCustomBytes must return true even for a refused block; the refusal shows
    // only as a null store.
    const auto read = [&](const Bytes& bytes) {
        auto track = Make<CTrack>("CTrack", "Probe");
        CMemoryStreamReader reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        EXPECT_TRUE(track->ReadCustomBytes(reader, replacer));
        return track->GetCompactKeys();
    };
    // The whole block has to be accepted first, or the refusals below would prove nothing.
    ASSERT_TRUE(read(section));
    for (std::size_t length = 0; length < section.size(); ++length) {
        const Bytes cut(section.begin(), section.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(read(cut)) << "cut to " << length;
    }
    for (std::size_t at = 0; at < section.size(); ++at) {
        Bytes flipped = section;
        // Inverts all eight bits, so every byte changes: the size byte 2C turns into D3.
        flipped[at] ^= 0xFF;
        const auto store = read(flipped);
        // A flip inside a value or a time can still leave a well-formed block, so a store is
        // allowed here, but never with another number of keys.
        if (store) {
            EXPECT_EQ(store->GetCount(), 3u) << "flip at " << at;
        }
    }
    // A count or a string length the block cannot hold makes no store.
    struct Case {
        // The numbers sit at the limits. 0x40000000 floats of 4 bytes come to 0 in 32-bit
        // arithmetic, so a wrapped product would look as if it fitted. Four float keys need 8 + 4
        // * 12 = 56 bytes where the body has 44. After type, count and string length 32 bytes
        // remain: 33 is one too many, and 29 leaves 3, too few for a time and a mode.
        const char* name;
        std::uint32_t typeId;
        std::uint32_t count;
        std::uint32_t stringLength;
    } cases[] = {
        {"huge float count", 3, 0x40000000, 0},
        {"count one past the block", 3, 4, 0},
        {"huge string length", 6, 1, 0xFFFFFFF0},
        {"string one byte past the block", 6, 1, 33},
        {"string that fits but leaves no room for its record", 6, 1, 29},
        {"unknown type", 10, 1, 0},
    };
    for (const auto& c : cases) {
        Bytes body;
        PutU32(body, c.typeId);
        PutU32(body, c.count);
        if (c.typeId == 6)
            PutU32(body, c.stringLength);
        // Every body is filled with zeros to 44 bytes, the true size for three float keys, so the
        // size field is right and only the count, length or type can cause the refusal.
        body.resize(8 + 3 * 12, 0);
        Bytes block;
        PutU32(block, static_cast<std::uint32_t>(body.size()));
        PutU32(block, CTrack::kCompactKeysTag);
        block.insert(block.end(), body.begin(), body.end());
        EXPECT_FALSE(read(block)) << c.name;
    }
}

// The same flips inside a whole saved hierarchy: the track and the object
// saved after it load every time.
TEST_F(CompactKeysTest, ACorruptBlockLeavesTheRestOfTheStreamLoading) {
    const auto scenario = MakeScenario();
    MakeThreeKeyTrack(scenario);
    // Created after the track under the same scenario, so it is written behind the block and would
    // be misread if a bad block moved the reading position.
    const auto after = Make<CAnimatedTarget>("CTestAnimatedTarget", "After", scenario);
    after->label = "still here";
    const Bytes plain = SavePlain();
    const std::size_t at = Find(plain, ThreeKeySection());
    ASSERT_NE(at, std::string::npos);
    // The match begins at the block's own size field, so the flips cover size, tag and body, but
    // not the presence byte and the length 52 in front of them. That outer length stays right in
    // every pass.
    for (std::size_t offset = 0; offset < 52; ++offset) {
        Bytes corrupt = plain;
        corrupt[at + offset] ^= 0xFF;
        const auto loaded = Load(corrupt);
        ASSERT_TRUE(loaded) << "flip at " << offset;
        const auto track = std::dynamic_pointer_cast<CTrack>(FindNamed(loaded->GetRoot(), "Track"));
        ASSERT_TRUE(track) << "flip at " << offset;
        if (track->GetCompactKeys()) {
            EXPECT_EQ(track->GetKeyCount(), 3u) << "flip at " << offset;
        }
        const auto reloaded = std::dynamic_pointer_cast<CAnimatedTarget>(FindNamed(loaded->GetRoot(), "After"));
        ASSERT_TRUE(reloaded) << "flip at " << offset;
        EXPECT_EQ(reloaded->label, "still here") << "flip at " << offset;
    }
}

} // namespace
} // namespace compact_keys
} // namespace Velto::Test
