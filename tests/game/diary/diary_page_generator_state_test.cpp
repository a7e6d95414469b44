// The generator's entry list saved with the player's game: the block's bytes decoded by
// python3, no block for an empty list, blocks made by python3 that are damaged (wrong tag,
// short or cut payload, a huge count, more records than objectives, a GUID of nothing)
// skipped or trimmed without reading past them, and a save and load of the scene through
// the object streams that brings the entries, their layout and their clicks back, or only
// the entries in a resource scan.
#include "diary_test_support.h"

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "io/compressed_stream_writer.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/guid_replacer.h"
#include "support/test_support.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Names = std::vector<std::string>;

// The block: header, count, then per record five GUIDs as "d1:d2:d3:b0:...:b7" and the float.
constexpr const char* kDecodeBlock = R"(import struct, sys
data = open(sys.argv[1], 'rb').read()
size, tag = struct.unpack('<II', data[:8])
count, = struct.unpack('<I', data[8:12])
print(size, tag, count, len(data) - 8)
for offset in range(12, len(data), 84):
    fields = struct.unpack('<16s16s16s16s16sf', data[offset:offset + 84])
    texts = []
    for guid in fields[:5]:
        d1, d2, d3 = struct.unpack('<iHH', guid[:8])
        texts.append(':'.join(str(v) for v in [d1, d2, d3] + list(guid[8:])))
    print(' '.join(texts + ['%g' % fields[5]]))
)";

// Damaged forms of a good block (argv[1]), each followed by the marker word 0xC0FFEE.
constexpr const char* kDamageBlock = R"(import struct, sys
good = open(sys.argv[1], 'rb').read()
size, tag, count = struct.unpack('<III', good[:12])
records = [good[12 + 84 * i:12 + 84 * (i + 1)] for i in range(count)]
marker = struct.pack('<I', 0xC0FFEE)
def block(payload, tag=2, size=None):
    return struct.pack('<II', len(payload) if size is None else size, tag) + payload
def body(count, recs):
    return struct.pack('<I', count) + b''.join(recs)
stranger = bytearray(records[1])
stranger[32:48] = bytes(range(1, 17))
cases = {
    'wrong_tag': block(body(3, records), tag=3) + marker,
    'short_payload': block(body(3, records[:2])) + marker,
    'huge_count': block(body(0xFFFFFFFF, records[:1])) + marker,
    'no_count': block(b'') + marker,
    'more_than_objectives': block(body(4, records + records[:1])) + marker,
    'unresolvable_guid': block(body(3, [records[0], bytes(stranger), records[2]])) + marker,
    'cut_off': block(body(3, records))[:100],
}
for name, data in cases.items():
    open(sys.argv[2] + '/' + name + '.bin', 'wb').write(data)
)";

// The GUID as eleven numbers, the form the decoding script prints: three integers and eight bytes.
// Null gives eleven zeros, which is how a record shows an object the entry does not have.
std::string GuidText(const std::shared_ptr<CRttiClass>& object) {
    return object ? FormatGuid(object->GetGuid()) : "0:0:0:0:0:0:0:0:0:0:0";
}

// Fixture for the saved entry list: a styled generator with a single area and a page that logs
// when it is shown. The tests write the list as a block or as part of a whole scene and read it
// back.
class DiaryStateTest : public DiaryFixture {
protected:
    void SetUp() override {
        DiaryFixture::SetUp();
        if (HasFatalFailure())
            return;
        const auto style = MakeStyle("Plain");
        for (const char* property : {"Active title font style", "Active desc font style"})
            ASSERT_TRUE(generator->FindProperty(property, "")->SetGuid(style->GetGuid()));
        // One 40-high entry fits and two would need 80, so the number of pages equals the number
        // of entries.
        MakeAreas({50});
        page = Make<CLoggingDiaryPage>("Notes page", tab);
    }
    // Objectives A, B and C shown, a page each; the list is C, B, A. A has the page.
    void ShowThree() {
        for (const char* name : {"A", "B", "C"}) {
            const auto objective = MakeObjective(name, std::string("T_") + name, "d");
            // The vector is empty on the first pass alone, which gives the page to A.
            if (objectives.empty()) {
                EXPECT_TRUE(objective->FindProperty("Associated page", "")->SetGuid(page->GetGuid()));
            }
            // Kept in the order of adding, so index 1 is B, while the generator's entries run from
            // C to A.
            objectives.push_back(objective);
            generator->AddObjective(objective);
        }
        ASSERT_EQ(generator->GetEntries().size(), 3u);
    }
    // The generator's own block without the rest of the scene. Writing has to succeed for an empty
    // list too, where no bytes come out.
    Bytes WriteState() const {
        CMemoryStreamWriter writer;
        EXPECT_TRUE(generator->WriteCustomBytes(writer));
        return writer.GetBytes();
    }
    // Takes the generator as a parameter so that it serves the loaded copies as well. Each entry's
    // objective must exist.
    static Names EntryNames(const CDiaryPageGenerator& of) {
        Names names;
        for (const auto& entry : of.GetEntries())
            names.push_back(entry->GetObjective()->GetName());
        return names;
    }
    // Saves the scene to a plain stream first and then compresses it, giving the bytes the scene
    // tests load from.
    Bytes SaveScene() {
        auto plain = std::make_shared<CMemoryStreamWriter>();
        EXPECT_TRUE(hierarchy->Save(plain));
        auto compressed = std::make_shared<CMemoryStreamWriter>();
        CCompressedStreamWriter writer(compressed);
        writer.Write(plain->GetBytes().data(), static_cast<std::uint32_t>(plain->GetBytes().size()));
        // Finish has to run before the bytes are taken, or the compressed stream would be
        // incomplete.
        EXPECT_TRUE(writer.Finish());
        return compressed->GetBytes();
    }

    std::shared_ptr<CLoggingDiaryPage> page;
    std::vector<std::shared_ptr<CDiaryObjective>> objectives;
};

TEST_F(DiaryStateTest, ThreeEntriesWriteOneBlockThatPython3Decodes) {
    ShowThree();
    // One entry gets a value other than zero, so the decoded text shows that the float is stored
    // with the right record.
    generator->GetEntries()[1]->SetExtraSpace(2.5f);
    const Bytes bytes = WriteState();
    // A record is five GUIDs of 16 bytes and a float of 4, so 84 bytes. Three records and the
    // 4-byte count make 256, after a header of 8.
    ASSERT_EQ(bytes.size(), 8u + 256u);

    TempDir dir;
    WriteFileBytes(dir.File("block.bin"), std::string(bytes.begin(), bytes.end()));
    WriteFileBytes(dir.File("decode.py"), kDecodeBlock);
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("decode.py") + "' '" + dir.File("block.bin") + "' > '" +
                      dir.File("decoded.txt") + "'"),
              0);
    // Payload size, tag, record count, and the number of bytes actually found behind the header.
    std::string expected = "256 2 3 256\n";
    for (const auto& entry : generator->GetEntries()) {
        // The GUIDs in the order they are stored: title label, description label, objective,
        // generator, state panel.
        expected += GuidText(entry->GetTitleLabel()) + " " + GuidText(entry->GetDescriptionLabel()) + " " +
                    GuidText(entry->GetObjective()) + " " + GuidText(generator) + " " +
                    GuidText(entry->GetStatePanel()) + " " + (entry->GetExtraSpace() == 0.0f ? "0" : "2.5") + "\n";
    }
    EXPECT_EQ(ReadFileBytes(dir.File("decoded.txt")), expected);

    // An empty list writes no block at all.
    generator->GetEntries().clear();
    EXPECT_EQ(WriteState(), Bytes{});
}

TEST_F(DiaryStateTest, DamagedBlocksAreSkippedWholeOrTrimmedAndNeverReadPast) {
    ShowThree();
    // Taken while all three entries are listed. The damaged files are derived from these bytes, so
    // their GUIDs name objects that still exist in the scene.
    const Bytes good = WriteState();
    const Names shown = EntryNames(*generator);
    TempDir dir;
    WriteFileBytes(dir.File("good.bin"), std::string(good.begin(), good.end()));
    WriteFileBytes(dir.File("damage.py"), kDamageBlock);
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("damage.py") + "' '" + dir.File("good.bin") + "' '" +
                      dir.Path().string() + "'"),
              0);
    struct Case {
        const char* file;
        // Where the stream stands after the generator's read: -1 for the block's end.
        std::int32_t position;
        Names entries;
    };
    // Three records need 256 bytes: short_payload has 4 + 2 * 84 = 172, and cut_off ends 92 bytes
    // into its payload. A full payload with four records is refused as well, since there are three
    // objectives. Where one GUID finds nothing, B's record alone is dropped.
    const Case cases[] = {
        {"wrong_tag", 0, {}},
        {"short_payload", -1, {}},
        {"huge_count", -1, {}},
        {"no_count", -1, {}},
        {"more_than_objectives", -1, {}},
        {"unresolvable_guid", -1, {"C", "A"}},
        {"cut_off", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = ReadFileBytes(dir.File(std::string(c.file) + ".bin"));
        const Bytes bytes(text.begin(), text.end());
        ASSERT_GE(bytes.size(), 8u);
        // Empties the list but not the scene, so entries found afterwards come from the block just
        // read.
        generator->GetEntries().clear();
        CMemoryStreamReader reader(bytes);
        CGuidReplacer replacer;
        EXPECT_TRUE(generator->ReadCustomBytes(reader, replacer)) << "a damaged block never fails the load";
        // The size is stored lowest byte first and does not count the 8-byte header. For
        // short_payload the block ends at 172 + 8 = 180.
        const std::uint32_t blockEnd = 8u + (bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24);
        // A block with a foreign tag or cut short leaves the stream at its start. The other
        // damaged ones are passed over completely.
        EXPECT_EQ(reader.Tell(), c.position < 0 ? blockEnd : static_cast<std::uint32_t>(c.position));
        if (c.position < 0) {
            // Reading the marker shows that whatever follows the block in the stream is still
            // found at the right place.
            std::uint32_t marker = 0;
            ASSERT_EQ(reader.ReadU32(marker), 4u);
            EXPECT_EQ(marker, 0xC0FFEEu);
        }
        // The entries are compared after this second step, which has to follow the read, as it
        // does in a real load.
        generator->OnLoaded();
        EXPECT_EQ(EntryNames(*generator), c.entries);
    }
    // The good block reads back whole.
    generator->GetEntries().clear();
    CMemoryStreamReader reader(good);
    CGuidReplacer replacer;
    ASSERT_TRUE(generator->ReadCustomBytes(reader, replacer));
    generator->OnLoaded();
    // With nothing damaged, all three records come back in their saved order.
    EXPECT_EQ(EntryNames(*generator), shown);
    EXPECT_EQ(generator->GetPageCount(), 3);
    EXPECT_EQ(generator->GetCurrentPageIndex(), 2) << "a load shows the last page";
}

TEST_F(DiaryStateTest, ASavedSceneBringsBackTheEntriesTheirPagesAndTheirClicks) {
    ShowThree();
    // Index 1 is B, which moves behind A, so the saved order is C, A, B and one objective is saved
    // as completed.
    generator->CompleteObjective(objectives[1]);
    const Bytes saved = SaveScene();
    ASSERT_FALSE(saved.empty());

    const auto loaded = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved);
    ASSERT_TRUE(loaded->LoadFromMemory(reader, true));
    const auto copy = DynamicCast<CDiaryPageGenerator>(loaded->FindObjectByPath("Tab.Generator"));
    ASSERT_TRUE(copy);
    // The path is the same in both scenes, so this makes sure the loaded generator is tested and
    // not the original.
    ASSERT_NE(copy, generator);
    EXPECT_EQ(EntryNames(*copy), (Names{"C", "A", "B"}));
    for (const auto& entry : copy->GetEntries()) {
        EXPECT_EQ(entry->GetGenerator(), copy);
        // The original scene is still alive with its own labels, so an entry could wrongly be tied
        // to those.
        EXPECT_EQ(entry->GetTitleLabel()->GetOwningHierarchy(), loaded.get()) << "the copy's own labels";
    }
    EXPECT_EQ(copy->GetEntries()[2]->GetObjective()->GetState(), CDiaryObjective::kCompleted);
    EXPECT_EQ(copy->GetPageCount(), 3);
    EXPECT_EQ(copy->GetCurrentPageIndex(), 2);
    EXPECT_EQ(copy->GetAreas().size(), 1u);

    // A's title opens its page once: the saved connections and the bound ones are one.
    TakeLog();
    // Index 1 is now A, the objective that has the page.
    copy->GetEntries()[1]->GetTitleLabel()->MouseClick(0, {});
    // A connection restored from the scene and then bound a second time would log the page twice.
    EXPECT_EQ(TakeLog(), GameKitLog{"show Notes page in tab"});
    // Saved again, the copy writes the same entries.
    CMemoryStreamWriter writer;
    ASSERT_TRUE(copy->WriteCustomBytes(writer));
    // Again 4 + 3 * 84 = 256 bytes behind the header, so loading neither lost an entry nor doubled
    // one.
    EXPECT_EQ(writer.GetBytes().size(), 8u + 256u);
}

TEST_F(DiaryStateTest, AResourceScanKeepsTheEntriesButLaysOutNothing) {
    ShowThree();
    const Bytes saved = SaveScene();
    const auto scan = MakeSecondHierarchy();
    // Has to be set before the load, since it decides what the load does with the entries.
    scan->SetResourceScan(true);
    CMemoryStreamReader reader(saved);
    ASSERT_TRUE(scan->LoadFromMemory(reader, true));
    const auto copy = DynamicCast<CDiaryPageGenerator>(scan->FindObjectByPath("Tab.Generator"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetEntries().size(), 3u);
    // No areas are collected, so there are no pages, and the current index is -1, meaning that no
    // page is shown.
    EXPECT_TRUE(copy->GetAreas().empty());
    EXPECT_EQ(copy->GetPageCount(), 0);
    EXPECT_EQ(copy->GetCurrentPageIndex(), -1);
}

} // namespace
} // namespace Velto::Test
