/*
 * Checks curves from single splines up to whole pack files. The first tests edit a spline and
 * compare its exact evaluation with the baked table that fast lookups read. The pack tests build
 * the expected bytes with Record, serve them from FakeDataFiles through a manager made by Manager,
 * and then look at the curves loaded and the files opened or written. Damaged input is tried both
 * on a single curve and on whole packs, where the records before the bad one are kept.
 */
#include "scene/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/kits/regex/regex_pattern.h"
#include "scene/curve_manager.h"
#include "support/byte_streams.h"
#include "support/fake_data_files.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

// Points go in one by one in the order given, and AddPoint sorts them by x, so a list may be out
// of order.
std::shared_ptr<CCatmulRomSpline> Spline(std::initializer_list<vec2> points) {
    auto spline = std::make_shared<CCatmulRomSpline>("Fade", "");
    for (const vec2& point : points)
        spline->AddPoint(point);
    return spline;
}

TEST(CurveTest, EvaluatesTheSplineAndItsTable) {
    auto spline = Spline({{0, 0}, {1, 1}});
    // Outside the points the curve holds its end values: -5 reads the y at x = 0, and 7 reads the
    // y at x = 1.
    const std::pair<float, float> exact[] = {{-5.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {7.0f, 1.0f}};
    for (const auto& [x, y] : exact)
        EXPECT_FLOAT_EQ(spline->Evaluate(x), y) << x;

    spline->Bake(10);
    ASSERT_EQ(spline->GetSamples().size(), 10u);
    // So close to an end the lookup returns the end sample itself. Blending would mix in 0.0005 *
    // 9 = 0.0045 of the next sample and fail the exact comparison.
    EXPECT_EQ(spline->EvaluateFast(0.0005f), spline->GetSamples().front());
    EXPECT_EQ(spline->EvaluateFast(0.9995f), spline->GetSamples().back());
    EXPECT_FLOAT_EQ(spline->GetSamples().back(), 1.0f);
    const auto& s = spline->GetSamples();
    // Ten samples over 0 to 1 lie 1/9 apart, so x = 0.25 falls at position 2.25: a quarter of the
    // way from sample 2 to sample 3.
    EXPECT_FLOAT_EQ(spline->EvaluateFast(0.25f), 0.75f * s[2] + 0.25f * s[3]);
    EXPECT_FLOAT_EQ(s[2], spline->Evaluate(2.0f / 9.0f));

    // One sample spans no range, so the table is left empty and the fast lookup falls back to 0,
    // while the points themselves remain.
    spline->Bake(1);
    EXPECT_TRUE(spline->GetSamples().empty());
    EXPECT_EQ(spline->EvaluateFast(0.5f), 0.0f);

    CCatmulRomSpline empty("e", "");
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(empty.GetPointCount(), 0);
    // An index out of range gives a reference to one point shared by all curves, hence the
    // comparison of addresses between two different splines.
    EXPECT_EQ(&empty.GetPoint(0), &spline->GetPoint(9));
}

TEST(CurveTest, EditingKeepsPointsSortedUnlessAskedNot) {
    auto spline = Spline({{1, 1}, {0, 0}, {2, 0}});
    EXPECT_EQ(spline->GetPoint(0).x, 0.0f);
    EXPECT_EQ(spline->GetMaxX(), 2.0f);
    EXPECT_EQ(spline->GetMaxY(), 1.0f);

    auto twoPoints = Spline({{0, 0}, {1, 1}});
    const auto table = twoPoints->GetSamples();
    // Setting index 5 of a two-point curve grows it to six and fills 2 to 4 with zero points. With
    // false nothing is sorted or rebuilt, so the largest x stays 1 despite the new point at 2, and
    // the table is the old one.
    twoPoints->SetPoint(5, {2, 3}, false);
    ASSERT_EQ(twoPoints->GetPointCount(), 6);
    for (int k = 2; k < 5; ++k)
        EXPECT_EQ(twoPoints->GetPoint(k).x + twoPoints->GetPoint(k).y, 0.0f);
    EXPECT_EQ(twoPoints->GetPoint(5).y, 3.0f);
    EXPECT_EQ(twoPoints->GetMaxX(), 1.0f);
    EXPECT_EQ(twoPoints->GetSamples(), table);

    // An index past the end removes nothing. The removals after it take the points away down to
    // none, at which the bounds fall back to 0.
    spline->RemovePoint(9);
    EXPECT_EQ(spline->GetPointCount(), 3);
    spline->RemovePoint(2);
    EXPECT_EQ(spline->GetMaxX(), 1.0f);
    spline->RemovePoint(0);
    spline->RemovePoint(0);
    EXPECT_EQ(spline->GetMaxY(), 0.0f);
}

TEST(CurveTest, RefineGrowsTheTableUntilTheSplineFits) {
    auto line = Spline({{0, 0}, {1, 1}});
    line->Refine(true);
    // A straight line already fits the ten samples that a new curve starts with, so refining adds
    // none.
    EXPECT_EQ(line->GetSamples().size(), 10u);
    auto bump = Spline({{0, 0}, {1, 1}, {2, 0}});
    // The missing neighbour before the first point is taken as that point again, so the y values
    // are 0, 0, 1, 0. Halfway this gives half of 0.5 + 1 - 0.375, which is 0.5625.
    EXPECT_FLOAT_EQ(bump->Evaluate(0.5f), 0.5625f);
    bump->Refine(true);
    EXPECT_EQ(bump->GetSamples().size(), 150u);
    bump->Bake(4);
    bump->Refine(false);
    EXPECT_EQ(bump->GetSamples().size(), 4u);
}

// Writes a record as a pack holds it: type 1, size, name, sample count, the x and y bounds, point
// count, points. The size field is 8 * points + 52 whatever the name: two points named abc give
// 68, though the record has 55 bytes. The bounds are fixed at 0 to 1, so only two points match
// them.
std::string Record(const std::string& name, std::int32_t samples, std::int32_t points) {
    std::string bytes = LeU32(1) + LeU32(static_cast<std::uint32_t>(8 * points + 52)) + LeText(name) +
                        LeU32(static_cast<std::uint32_t>(samples)) + LeF32(0) + LeF32(1) + LeF32(0) + LeF32(1) +
                        LeU32(static_cast<std::uint32_t>(points));
    for (std::int32_t k = 0; k < points; ++k)
        bytes += LeF32(static_cast<float>(k)) + LeF32(static_cast<float>(k));
    return bytes;
}

std::shared_ptr<FakeDataFiles> Files() { return std::make_shared<FakeDataFiles>(); }

// The manager shares the files object with the test, which can then see what was opened and
// written. The pack list is copied into the callback because the manager outlives the argument. An
// empty list acts like a missing setting.
CCurveManager Manager(const std::shared_ptr<FakeDataFiles>& files, const std::string& packs = "") {
    SCurveManagerServices services;
    services.files = files;
    services.configString = [packs](const std::string& key, std::string& value) {
        value = packs;
        return key == "CurvePacks" && !packs.empty();
    };
    services.regexFindAll = [](const std::string& pattern, const std::string& text) {
        return RegexPattern(pattern).FindAll(text);
    };
    return CCurveManager(services);
}

TEST(CurvePackTest, RecordsSaveAndLoadByteForByte) {
    auto files = Files();
    auto manager = Manager(files);
    auto curve = manager.CreateCurve("one.curves", "abc", 1);
    ASSERT_TRUE(curve);
    // Type 1 makes a curve; type 0 is refused with null and leaves the count unchanged.
    EXPECT_FALSE(manager.CreateCurve("one.curves", "x", 0));
    EXPECT_EQ(manager.GetCurveCount(), 1);
    curve->AddPoint({0, 0});
    curve->AddPoint({1, 1});
    ByteStringWriter record;
    curve->Save(record);
    // That is 8 bytes of type and size, 7 for the name with its length, 4 for the sample count, 16
    // for the bounds, 4 for the point count and 16 for two points.
    ASSERT_EQ(record.Bytes().size(), 55u);
    std::int32_t size = 0;
    std::memcpy(&size, record.Bytes().data() + 4, 4);
    EXPECT_EQ(size, 68);
    EXPECT_EQ(record.Bytes(), Record("abc", 10, 2));

    manager.SavePack("one.curves");
    ASSERT_EQ(files->written.size(), 1u);
    EXPECT_EQ(files->written[0].folder, "../Data/");
    EXPECT_EQ(files->written[0].flags, 0);
    const std::string pack = files->written[0].writer->Bytes();
    EXPECT_EQ(pack, LeU32(1) + record.Bytes());

    files->Add("one.curves", pack);
    auto reader = Manager(files);
    reader.LoadPack("one.curves");
    ASSERT_EQ(reader.GetCurveCount(), 1);
    ByteStringWriter again;
    reader.GetCurve(0)->Save(again);
    EXPECT_EQ(again.Bytes(), record.Bytes());
    EXPECT_EQ(reader.GetCurve(0)->GetPackName(), "one.curves");
    EXPECT_EQ(files->openedWithMode.back(), "one.curves (memory)");

    // An empty pack opens no file; unsafe names open nothing.
    manager.SavePack("empty.curves");
    EXPECT_EQ(manager.FindOrAddPack("empty.curves"), 1);
    for (const char* unsafe : {"../up.curves", "sub/b.curves", ".."}) {
        manager.CreateCurve(unsafe, "c", 1);
        manager.SavePack(unsafe);
    }
    // Of all the packs with curves only one.curves adds a write; the names with a folder or dots
    // are passed over, so two writes are on record in total.
    manager.SaveAll();
    ASSERT_EQ(files->written.size(), 2u);
    EXPECT_EQ(files->written[1].name, "one.curves");
    files->refuseWrites = true;
    // No result is checked: the save only has to return when the file cannot be opened for
    // writing.
    manager.SavePack("one.curves");
}

TEST(CurvePackTest, LoadAllReadsTheEnginePackThenTheConfiguredOnes) {
    auto files = Files();
    // The last name contains a semicolon and exists as a file, so the test can tell a setting read
    // as one name from one split in two. Only the bar separates packs, and a folder in front of a
    // name is dropped.
    for (const char* name : {"engine.curves", "a.curves", "b.curves", "a.curves;b.curves"})
        files->Add(name, LeU32(1) + Record(name, 4, 2));
    files->Add("zero.curves", LeU32(0));
    for (const auto& [setting, loaded] :
         {std::pair<std::string, std::vector<std::string>>{"a.curves|sub/b.curves",
                                                           {"engine.curves", "a.curves", "b.curves"}},
          {"a.curves;b.curves", {"engine.curves", "a.curves;b.curves"}},
          {"zero.curves", {"engine.curves", "zero.curves"}},
          {"", {"engine.curves"}}}) {
        SCOPED_TRACE(setting);
        files->opened.clear();
        auto manager = Manager(files, setting);
        manager.LoadAll();
        EXPECT_EQ(files->opened, loaded);
        // A pack with a count of zero is opened but not registered, so zero.curves leaves just the
        // engine pack and the last key is engine.curves.
        const int packs = static_cast<int>(loaded.size()) - (setting == "zero.curves" ? 1 : 0);
        ASSERT_EQ(manager.GetPackCount(), packs);
        EXPECT_EQ(manager.GetPackKey(packs - 1), loaded[static_cast<std::size_t>(packs) - 1]);
    }
}

TEST(CurvePackTest, FindingIgnoresCaseWhilePackKeysDoNot) {
    auto files = Files();
    files->Add("Extra.curves", LeU32(2) + Record("Fade", 4, 2) + Record("Grow", 4, 1));
    auto manager = Manager(files);
    manager.LoadPack("Extra.curves");
    ASSERT_EQ(manager.GetPackCount(), 1);
    // Loading registers the pack under its name in lower case, while the curve keeps the name as
    // given. FindOrAddPack compares exactly, so asking with the capital letter adds a second pack
    // at index 1.
    EXPECT_EQ(manager.GetPackKey(0), "extra.curves");
    EXPECT_EQ(manager.FindOrAddPack("extra.curves"), 0);
    EXPECT_EQ(manager.FindOrAddPack("Extra.curves"), 1);
    auto fade = manager.FindCurve("FADE");
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->GetName(), "Fade");
    EXPECT_EQ(fade->GetPackName(), "Extra.curves");
    EXPECT_EQ(manager.GetCurve(1)->GetName(), "Grow");
    EXPECT_FALSE(manager.GetCurve(2));
    EXPECT_FALSE(manager.FindCurve("none"));
    manager.RemoveCurve("fade");
    EXPECT_EQ(manager.GetCurveCount(), 1);
    // Removing a name that is already gone changes nothing.
    manager.RemoveCurve("fade");
    EXPECT_EQ(manager.GetCurveCount(), 1);
}

// A stored range that is not finite is refused as damaged; one that runs backwards loads as
// stored, and the table is read at the end nearer to where x falls.
TEST(CurveTest, StoredRangesThatAreNotFiniteAreRefusedAndBackwardsOnesReadAnEnd) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        float minX;
        float maxX;
        bool loads;
    } cases[] = {
        {"no end", 0.0f, nan, false},
        {"no start", nan, 1.0f, false},
        {"endless both ways", -inf, inf, false},
        {"endless", 0.0f, inf, false},
        {"backwards", 0.6f, -5.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Load starts at the name, so the type and size that head a record in a pack are left out
        // here.
        const std::string body = LeText("range") + LeU32(8) + LeF32(c.minX) + LeF32(c.maxX) + LeF32(0) + LeF32(1) +
                                 LeU32(2) + LeF32(0) + LeF32(2) + LeF32(1) + LeF32(3);
        ByteStringReader reader(body);
        CCatmulRomSpline curve("", "");
        ASSERT_EQ(curve.Load(reader), c.loads);
        if (!c.loads)
            continue;
        ASSERT_EQ(curve.GetSamples().size(), 8u);
        const float value = curve.EvaluateFast(0.7f);
        // Compares the bits and not the numbers, so the check means the very same sample even if
        // that were not a number. The x of 0.7 lies above both stored bounds, and the last sample
        // is expected.
        EXPECT_EQ(std::memcmp(&value, &curve.GetSamples().back(), sizeof value), 0) << value;
    }
}

// The table a stored record asks for is only as large as its points can use: a record of a
// few dozen bytes cannot make a quarter of a megabyte of table.
TEST(CurveTest, AStoredTableIsBoundByItsPoints) {
    // The limit is 256 samples for each point: two points cut 65536 down to 512, while a request
    // for 32 is below the limit and is kept. Without points there is no table at all.
    const struct {
        const char* what;
        std::uint32_t samples;
        std::uint32_t points;
        std::size_t table;
    } cases[] = {
        {"no points", 65536, 0, 0},
        {"one point", 65536, 1, 256},
        {"two points", 65536, 2, 512},
        {"a table the points can use", 32, 2, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string body = LeText("") + LeU32(c.samples) + LeF32(0) + LeF32(1) + LeF32(0) + LeF32(1) + LeU32(c.points);
        for (std::uint32_t k = 0; k < c.points; ++k)
            body += LeF32(static_cast<float>(k)) + LeF32(1);
        ByteStringReader reader(body);
        CCatmulRomSpline curve("", "");
        ASSERT_TRUE(curve.Load(reader));
        EXPECT_EQ(curve.GetSamples().size(), c.table);
    }
}

TEST(CurvePackTest, DamagedPacksStopAtTheFirstBadRecord) {
    const std::string good = Record("ok", 4, 2);
    const std::string unknown = LeU32(7) + LeU32(3) + "xyz";
    // For a type the loader does not know, the size field is the number of bytes to skip, here the
    // three letters.
    const struct {
        const char* what;
        std::string bytes;
        int curves;
    } cases[] = {
        {"count beyond the records", LeU32(5) + good, 1},
        {"unknown type skipped by size", LeU32(2) + unknown + good, 1},
        {"skip beyond the end", LeU32(2) + good + LeU32(7) + LeU32(1000), 1},
        {"negative count", LeU32(0xFFFFFFFFu) + good, 0},
        {"negative points", LeU32(2) + good + Record("bad", 4, 0).substr(0, 35) + LeU32(0xFFFFFFFFu), 1},
        {"points beyond the bytes", LeU32(2) + good + Record("bad", 4, 0).substr(0, 35) + LeU32(1000), 1},
        {"too many samples", LeU32(2) + Record("big", 65537, 1) + good, 0},
        {"negative samples", LeU32(1) + Record("neg", -1, 1), 0},
        {"most samples", LeU32(1) + Record("max", 65536, 1), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto files = Files();
        files->Add("p.curves", c.bytes);
        auto manager = Manager(files);
        manager.LoadPack("p.curves");
        EXPECT_EQ(manager.GetCurveCount(), c.curves);
    }
    // Every truncation and byte flip of a real pack is read or refused, never overrun.
    const std::string pack = LeU32(3) + good + unknown + Record("third", 16, 3);
    // Runs from an empty file up to the whole pack. There is nothing to compare: each load just
    // has to come to an end.
    for (std::size_t size = 0; size <= pack.size(); ++size) {
        auto files = Files();
        files->Add("p.curves", pack.substr(0, size));
        Manager(files).LoadPack("p.curves");
    }
    for (std::size_t at = 0; at < pack.size(); ++at)
        for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
            // The three masks change the lowest bit, the highest bit, which is the sign when it
            // hits the top byte of a number, and all bits together.
            std::string damaged = pack;
            damaged[at] = static_cast<char>(damaged[at] ^ flip);
            auto files = Files();
            files->Add("p.curves", damaged);
            auto manager = Manager(files);
            manager.LoadPack("p.curves");
            // A damaged curve may still load, so each one is evaluated as well to make it use its
            // table and bounds.
            for (int k = 0; k < manager.GetCurveCount(); ++k)
                manager.GetCurve(k)->EvaluateFast(0.5f);
        }
}

// Packs the fuzzer found (tests/data/fuzz/curve_pack): a record whose stored bounds are NaN
// or infinite is damaged, so the pack keeps only the record before it.
TEST(CurvePackTest, BoundsThatAreNoNumbersRefuseTheRecord) {
    for (const char* name : {"nan_bounds.curves", "infinite_bounds.curves"}) {
        SCOPED_TRACE(name);
        auto files = Files();
        files->Add("p.curves", ReadFileBytes(DataFile(std::string("fuzz/curve_pack/") + name)));
        auto manager = Manager(files);
        manager.LoadPack("p.curves");
        ASSERT_EQ(manager.GetCurveCount(), 1);
        EXPECT_EQ(manager.GetCurve(0)->GetName(), "ok");
        EXPECT_FLOAT_EQ(manager.GetCurve(0)->EvaluateFast(1.0f), 1.0f);
    }
    // Finite bounds too far apart for their span to be a float read the table's ends.
    auto files = Files();
    std::string wide = Record("wide", 4, 2);
    const std::string bounds = LeF32(-3e38f) + LeF32(3e38f);
    // The bounds in x start at byte 20, after type and size (8), the name with its length (8) and
    // the sample count (4); the 8 bytes replaced are the minimum and the maximum.
    wide.replace(20, 8, bounds);
    files->Add("w.curves", LeU32(1) + wide);
    auto manager = Manager(files);
    manager.LoadPack("w.curves");
    ASSERT_EQ(manager.GetCurveCount(), 1);
    const auto curve = std::dynamic_pointer_cast<CCurve>(manager.GetCurve(0));
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->GetMinX(), -3e38f);
    // The span of 6e38 is beyond the largest float, about 3.4e38, and becomes infinite, so no
    // position inside the table can be worked out. Every x below the maximum gives the first
    // sample, and only the maximum itself gives the last.
    for (float x : {-1e38f, 0.0f, 2.9e38f})
        EXPECT_EQ(curve->EvaluateFast(x), curve->GetSamples().front()) << x;
    EXPECT_EQ(curve->EvaluateFast(3e38f), curve->GetSamples().back());
}

TEST(CurveManagerTest, OneManagerLivesAtATime) {
    auto first = GetCurveManager();
    EXPECT_EQ(GetCurveManager(), first);
    // Leaves a curve behind, so a manager that outlived its last owner would show a count of 1
    // below instead of 0.
    first->CreateCurve("p", "c", 1);
    first.reset();
    EXPECT_EQ(GetCurveManager()->GetCurveCount(), 0);
}

} // namespace
} // namespace Velto::Test
