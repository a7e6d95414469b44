#pragma once
// Reflected classes with one field of each stored kind, for the object-stream
// and XML-form tests (registered in object_stream_test.cpp).
#include <cstdint>
#include <string>
#include <vector>

#include "core/math_types.h"
#include "reflection/reference_ptr.h"
#include "reflection/rtti_class.h"
#include "reflection_test_support.h"

namespace Velto::Test {

class CStreamSample : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
    std::int32_t count = 0;
    std::string label;
    vec2 position{};
    float speed = 1.5f;
    std::vector<std::int32_t> steps;
    quaternion turn{};
    std::uint32_t switches = 0;
    reference_ptr<CRttiClass> target;
    // Kept out of both forms.
    std::string scratch;
    int pings = 0;
    void Ping() { ++pings; }
};

// Starts with another speed than its base, and has a field written always.
class CStreamDerived : public CStreamSample {
    VELTO_TEST_CLASS_BODY();
    CStreamDerived() { speed = 3.0f; }
    std::int32_t level = 0;
    std::vector<std::string> tags;
    std::int32_t always = 0;
};

// Custom data in tagged blocks: "NOTE" always, "CODE" only when the code is set.
class CStreamCustom : public CStreamSample {
    VELTO_TEST_CLASS_BODY();
    static constexpr std::uint32_t kNoteTag = 0x45544F4E;
    static constexpr std::uint32_t kCodeTag = 0x45444F43;
    std::string note;
    std::int32_t code = 0;
    bool codeRead = false;
    bool WriteCustomBytes(IStreamWriter& writer) const override;
    bool ReadCustomBytes(IStreamReader& reader, CGuidReplacer& replacer) override;
};

// Takes the old property name "OldValues" into its "Values" vector and keeps
// the properties it does not know.
class CStreamLegacy : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
    std::vector<std::int32_t> values;
    std::int32_t whole = 0;
    std::vector<std::string> unknown;
    std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& group,
                                                 bool& outWhole) const override;
    bool ApplyUnknownProperty(const std::string& name, const std::string& group, const std::string& text) override;
};

} // namespace Velto::Test
