// The DirectShow base classes: media types own their format blocks, the
// memory allocator's properties, and refused COM classes.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dshow/base_classes.h"

namespace Velto::Test {
namespace {

// Checks three contracts of the DirectShow layer: a CMediaType has a format block of its own,
// CMemAllocator accepts or refuses requested properties, and CoCreateInstance turns down the
// classes asked for. The tests share no state, and each builds its own objects.
TEST(DShowMediaType, CopiesOwnTheirFormatBlock) {
    const BYTE block[6] = {1, 2, 3, 4, 5, 6};
    CMediaType original;
    original.SetType(&MEDIATYPE_Video);
    original.SetSubtype(&MEDIASUBTYPE_NV12);
    original.SetFormatType(&FORMAT_VideoInfo2);
    ASSERT_TRUE(original.SetFormat(block, sizeof(block)));

    CMediaType copy = original;
    ASSERT_NE(copy.Format(), original.Format());
    EXPECT_EQ(copy.FormatLength(), 6u);
    EXPECT_EQ(std::memcmp(copy.Format(), block, sizeof(block)), 0);
    EXPECT_EQ(*copy.Subtype(), MEDIASUBTYPE_NV12);
    // Changes the source after copying; the copy must still start with 1, while the 9 marks what
    // is copied from the source later.
    original.Format()[0] = 9;
    EXPECT_EQ(copy.Format()[0], 1);

    // From a plain record, whose interface pointer is not taken along.
    AM_MEDIA_TYPE plain = original;
    // Not a real COM object, so any AddRef or Release through it would be undefined behaviour. It
    // serves only as a non-null value that the copy has to drop.
    IUnknown* notOurs = reinterpret_cast<IUnknown*>(&plain);
    plain.pUnk = notOurs;
    CMediaType fromPlain(plain);
    EXPECT_EQ(fromPlain.pUnk, nullptr);
    EXPECT_EQ(fromPlain.Format()[0], 9);
    // Assignment must replace the block that starts with 9 by the contents of copy.
    fromPlain = copy;
    EXPECT_EQ(fromPlain.Format()[0], 1);
    fromPlain.SetFormat(nullptr, 0);
    EXPECT_EQ(fromPlain.Format(), nullptr);
    EXPECT_EQ(fromPlain.FormatLength(), 0u);
}

TEST(DShowMemAllocator, AlignmentsAndCounts) {
    struct Case {
        LONG buffers, alignment;
        HRESULT result;
        LONG kept;
    };
    // An alignment of 0 is accepted and kept as 1. 3 is no power of two and -4 is negative, so
    // both are refused, as is a negative buffer count. The kept value is compared only on success.
    const Case cases[] = {{1, 0, S_OK, 1}, {1, 1, S_OK, 1}, {1, 16, S_OK, 16},
                          {1, 3, VFW_E_BADALIGN, 0}, {1, -4, VFW_E_BADALIGN, 0}, {-1, 1, E_INVALIDARG, 0}};
    for (const Case& c : cases) {
        HRESULT made = E_FAIL;
        auto* allocator = new CMemAllocator("test", &made);
        allocator->AddRef();
        EXPECT_EQ(made, S_OK);
        ALLOCATOR_PROPERTIES request{c.buffers, 1024, c.alignment, 0}, actual{};
        EXPECT_EQ(allocator->SetProperties(&request, &actual), c.result) << c.alignment;
        if (SUCCEEDED(c.result)) {
            EXPECT_EQ(actual.cbAlign, c.kept);
            EXPECT_EQ(actual.cbBuffer, 1024);
        }
        // A count of zero shows that SetProperties left no extra reference behind.
        EXPECT_EQ(allocator->Release(), 0u);
    }
}

TEST(DShowCom, NoClassCanBeCreated) {
    for (const CLSID& clsid : {CLSID_FilterGraph, CLSID_AsyncReader, GUID_NULL}) {
        int placeholder = 0;
        // Starts non-null, so finding null afterwards proves that the failed call cleared it.
        void* object = &placeholder;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, &object),
                  REGDB_E_CLASSNOTREG);
        EXPECT_EQ(object, nullptr);
    }
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, nullptr),
              E_POINTER);
}

} // namespace
} // namespace Velto::Test
