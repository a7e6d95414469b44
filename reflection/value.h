#pragma once
// A typed value held apart from any object (IValue), and the per-type text,
// binary and comparison forms that values and fields share.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/math_types.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "reflection/guid_replacer.h"
#include "reflection/reference_ptr.h"

namespace Velto {

class ICastInterface;
class IStreamReader;
class IStreamWriter;

// Unsupported operations answer false (counts 0) and change nothing. Element
// operations are those of vector values; they check their index.
class IValue {
public:
    virtual ~IValue() = default;
    // Copies the value (a vector whole) from value, which points at the held
    // type (ValueView); reference values take guidWord as their trailing word.
    virtual bool Set(const void* value, std::uint32_t guidWord) = 0;
    virtual void* GetValueAddress() = 0;
    virtual std::shared_ptr<IValue> Clone() const = 0;
    // References: each GUID becomes the replacer's mapping of it.
    virtual bool RemapReferences(const CGuidReplacer& replacer) = 0;
    virtual bool FromString(const std::string& text, std::uint32_t guidWord) = 0;
    virtual bool ToString(std::string& out) const = 0;
    virtual bool ElementToString(std::size_t index, std::string& out) const = 0;
    virtual bool AppendFromString(const std::string& text) = 0;
    // True also when the vector is empty.
    virtual bool RemoveLast() = 0;
    // A zero element moved to index (index == count appends).
    virtual bool InsertDefault(std::size_t index) = 0;
    virtual bool InsertFromString(std::size_t index, const std::string& text) = 0;
    virtual bool SetElementFromString(std::size_t index, const std::string& text) = 0;
    virtual bool Resize(std::size_t count) = 0;
    virtual bool RemoveAt(std::size_t index) = 0;
    // Swaps index and index + 1.
    virtual bool MoveElementForward(std::size_t index) = 0;
    // Swaps index - 1 and index.
    virtual bool MoveElementBackward(std::size_t index) = 0;
    virtual std::size_t GetCount() const = 0;
    // element points at one element of the held vector's type.
    virtual bool GetElement(std::size_t index, void* outElement) const = 0;
    virtual bool Append(const void* element) = 0;
    virtual bool Insert(std::size_t index, const void* element) = 0;
    virtual bool SetElement(std::size_t index, const void* element) = 0;
};

// Per-type forms. Text: "%d" for both integers (unsigned as signed), "1"/"0",
// "%g", the string itself, the ':'-joined vectors and colours, FormatGuid for
// references; quaternions, chars and bytes have none. Parsing never fails on
// malformed text (0, the default vector, the null GUID). Binary: the value's
// bytes little-endian, strings with a 32-bit length, references 20 bytes,
// quaternions none.
bool ValuesEqual(bool a, bool b);
bool ValuesEqual(char a, char b);
bool ValuesEqual(unsigned char a, unsigned char b);
bool ValuesEqual(std::int32_t a, std::int32_t b);
bool ValuesEqual(std::uint32_t a, std::uint32_t b);
bool ValuesEqual(float a, float b);
bool ValuesEqual(const std::string& a, const std::string& b);
bool ValuesEqual(const vec2& a, const vec2& b);
bool ValuesEqual(const vec3& a, const vec3& b);
bool ValuesEqual(const color& a, const color& b);
bool ValuesEqual(const quaternion& a, const quaternion& b);
bool ValuesEqual(const reference_ptr<CRttiClass>& a, const reference_ptr<CRttiClass>& b);

bool ValueToText(bool value, std::string& out);
bool ValueToText(char value, std::string& out);
bool ValueToText(unsigned char value, std::string& out);
bool ValueToText(std::int32_t value, std::string& out);
bool ValueToText(std::uint32_t value, std::string& out);
bool ValueToText(float value, std::string& out);
bool ValueToText(const std::string& value, std::string& out);
bool ValueToText(const vec2& value, std::string& out);
bool ValueToText(const vec3& value, std::string& out);
bool ValueToText(const color& value, std::string& out);
bool ValueToText(const quaternion& value, std::string& out);
bool ValueToText(const reference_ptr<CRttiClass>& value, std::string& out);

// References take guidWord as their trailing word and lose their cache.
bool ValueFromText(const std::string& text, bool& out, std::uint32_t guidWord);
bool ValueFromText(const std::string& text, char& out, std::uint32_t guidWord);
bool ValueFromText(const std::string& text, unsigned char& out, std::uint32_t guidWord);
bool ValueFromText(const std::string& text, std::int32_t& out, std::uint32_t guidWord);
bool ValueFromText(const std::string& text, std::uint32_t& out, std::uint32_t guidWord);
bool ValueFromText(const std::string& text, float& out, std::uint32_t guidWord);
bool ValueFromText(const std::string& text, std::string& out, std::uint32_t guidWord);
bool ValueFromText(const std::string& text, vec2& out, std::uint32_t guidWord);
bool ValueFromText(const std::string& text, vec3& out, std::uint32_t guidWord);
bool ValueFromText(const std::string& text, color& out, std::uint32_t guidWord);
bool ValueFromText(const std::string& text, quaternion& out, std::uint32_t guidWord);
bool ValueFromText(const std::string& text, reference_ptr<CRttiClass>& out, std::uint32_t guidWord);

// The getter of the variant that a field of the type uses.
bool ValueFromVariant(const ICastInterface& variant, bool& out);
bool ValueFromVariant(const ICastInterface& variant, std::int32_t& out);
bool ValueFromVariant(const ICastInterface& variant, std::uint32_t& out);
bool ValueFromVariant(const ICastInterface& variant, float& out);
bool ValueFromVariant(const ICastInterface& variant, std::string& out);
bool ValueFromVariant(const ICastInterface& variant, vec2& out);
bool ValueFromVariant(const ICastInterface& variant, vec3& out);
bool ValueFromVariant(const ICastInterface& variant, color& out);
bool ValueFromVariant(const ICastInterface& variant, quaternion& out);
bool ValueFromVariant(const ICastInterface& variant, reference_ptr<CRttiClass>& out);

// Answer the bytes written or read; a short read gives a smaller count.
std::uint32_t WriteValue(IStreamWriter& writer, bool value);
std::uint32_t WriteValue(IStreamWriter& writer, char value);
std::uint32_t WriteValue(IStreamWriter& writer, unsigned char value);
std::uint32_t WriteValue(IStreamWriter& writer, std::int32_t value);
std::uint32_t WriteValue(IStreamWriter& writer, std::uint32_t value);
std::uint32_t WriteValue(IStreamWriter& writer, float value);
std::uint32_t WriteValue(IStreamWriter& writer, const std::string& value);
std::uint32_t WriteValue(IStreamWriter& writer, const vec2& value);
std::uint32_t WriteValue(IStreamWriter& writer, const vec3& value);
std::uint32_t WriteValue(IStreamWriter& writer, const color& value);
std::uint32_t WriteValue(IStreamWriter& writer, const quaternion& value);
std::uint32_t WriteValue(IStreamWriter& writer, const reference_ptr<CRttiClass>& value);

std::uint32_t ReadValue(IStreamReader& reader, bool& out);
std::uint32_t ReadValue(IStreamReader& reader, char& out);
std::uint32_t ReadValue(IStreamReader& reader, unsigned char& out);
std::uint32_t ReadValue(IStreamReader& reader, std::int32_t& out);
std::uint32_t ReadValue(IStreamReader& reader, std::uint32_t& out);
std::uint32_t ReadValue(IStreamReader& reader, float& out);
std::uint32_t ReadValue(IStreamReader& reader, std::string& out);
std::uint32_t ReadValue(IStreamReader& reader, vec2& out);
std::uint32_t ReadValue(IStreamReader& reader, vec3& out);
std::uint32_t ReadValue(IStreamReader& reader, color& out);
std::uint32_t ReadValue(IStreamReader& reader, quaternion& out);
// Drops the cached object first.
std::uint32_t ReadValue(IStreamReader& reader, reference_ptr<CRttiClass>& out);

// The fewest bytes one element of T takes in a stream.
template <class T>
constexpr std::uint32_t MinBinarySize() {
    if constexpr (kIsReference<T>)
        return 20;
    else if constexpr (std::is_same_v<T, std::string>)
        return 4;
    else
        return sizeof(T);
}

// Bytes left between the reader's position and its end.
std::uint32_t BytesLeft(IStreamReader& reader);

// The bytes a stored value (one, or a vector of them) takes at the reader's
// position, found from the stream alone; false when the rest of the stream
// cannot hold it. The reader is put back where it was. An element size of -1
// is a counted string.
bool MeasureStoredValue(IStreamReader& reader, bool asVector, std::int32_t elementSize, std::uint32_t& outBytes);
// The same over the count bytes from view: the reader's bytes from its position, in place.
bool MeasureStoredBytes(const std::uint8_t* view, std::uint32_t count, bool asVector, std::int32_t elementSize,
                        std::uint32_t& outBytes);

// Moves the reader to its end.
void SkipToEnd(IStreamReader& reader);

template <class T>
constexpr std::int32_t StoredElementSize() {
    if constexpr (std::is_same_v<T, std::string>)
        return -1;
    else if constexpr (std::is_same_v<T, quaternion>)
        return 0;
    else
        return static_cast<std::int32_t>(MinBinarySize<T>());
}

template <class T>
bool MeasureStoredValue(IStreamReader& reader, bool asVector, std::uint32_t& outBytes) {
    constexpr std::int32_t kSize = StoredElementSize<T>();
    if constexpr (kSize > 0) {
        // The common case, one fixed-size value over bytes in place, needs only their count.
        std::uint32_t inPlace = 0;
        if (!asVector && reader.PeekInPlace(inPlace) != nullptr) {
            outBytes = static_cast<std::uint32_t>(kSize);
            return static_cast<std::uint32_t>(kSize) <= inPlace;
        }
    }
    return MeasureStoredValue(reader, asVector, kSize, outBytes);
}

// A reference takes the trailing word and loses its cache; other types ignore it.
template <class T>
void ApplyGuidWord(T& value, std::uint32_t guidWord) {
    if constexpr (kIsReference<T>)
        value.SetGuidWord(guidWord);
}

template <class T>
bool RemapValue(T& value, const CGuidReplacer& replacer) {
    if constexpr (kIsReference<T>) {
        value.SetGuid(replacer.Map(value.GetGuid()));
        return true;
    }
    return false;
}

// What an element or value address points at: a T, and for references a
// reference_ptr<CRttiClass> (every reference_ptr<T> is one).
template <class T>
using ValueView = std::conditional_t<kIsReference<T>, reference_ptr<CRttiClass>, T>;

// The element operations of vector values and vector fields over one vector.
template <class T>
struct VectorOps {
    using Vector = std::vector<T>;
    using View = ValueView<T>;

    static constexpr bool kHasText = !std::is_same_v<T, char> && !std::is_same_v<T, unsigned char>;

    static bool ToText(const Vector& vector, std::string& out) {
        if constexpr (!kHasText) {
            return false;
        } else {
            std::string text;
            std::string element;
            for (std::size_t i = 0; i < vector.size(); ++i) {
                if (i != 0)
                    text += '|';
                element.clear();
                ValueToText(vector[i], element);
                text += element;
            }
            out = std::move(text);
            return true;
        }
    }

    // Cut at every '|'; empty pieces are skipped. Each parsed reference gets
    // guidWord, then the replacer's mapping when one is given.
    static bool FromText(Vector& vector, const std::string& text, std::uint32_t guidWord,
                         const CGuidReplacer* replacer) {
        if constexpr (!kHasText) {
            return false;
        } else {
            vector.clear();
            std::size_t start = 0;
            while (start <= text.size()) {
                std::size_t end = text.find('|', start);
                if (end == std::string::npos)
                    end = text.size();
                if (end > start) {
                    T element{};
                    ValueFromText(text.substr(start, end - start), element, guidWord);
                    if constexpr (kIsReference<T>) {
                        if (replacer != nullptr)
                            element.SetGuid(replacer->Map(element.GetGuid()), guidWord);
                    }
                    vector.push_back(std::move(element));
                }
                start = end + 1;
            }
            return true;
        }
    }

    static bool ElementToText(const Vector& vector, std::size_t index, std::string& out) {
        if constexpr (!kHasText) {
            return false;
        } else {
            if (index >= vector.size())
                return false;
            return ValueToText(vector[index], out);
        }
    }

    static bool ParseElement(const std::string& text, T& element) {
        if constexpr (!kHasText)
            return false;
        else
            return ValueFromText(text, element, 0);
    }

    static bool AppendFromText(Vector& vector, const std::string& text) {
        T element{};
        if (!ParseElement(text, element))
            return false;
        vector.push_back(std::move(element));
        return true;
    }

    static bool InsertAt(Vector& vector, std::size_t index, T element) {
        if (index > vector.size())
            return false;
        vector.push_back(std::move(element));
        std::rotate(vector.begin() + static_cast<std::ptrdiff_t>(index), vector.end() - 1, vector.end());
        return true;
    }

    static bool InsertFromText(Vector& vector, std::size_t index, const std::string& text) {
        T element{};
        if (index > vector.size() || !ParseElement(text, element))
            return false;
        return InsertAt(vector, index, std::move(element));
    }

    static bool SetFromText(Vector& vector, std::size_t index, const std::string& text) {
        if (index >= vector.size())
            return false;
        T element = vector[index];
        if (!ParseElement(text, element))
            return false;
        vector[index] = std::move(element);
        return true;
    }

    static bool RemoveLast(Vector& vector) {
        if (!vector.empty())
            vector.pop_back();
        return true;
    }

    static bool RemoveAt(Vector& vector, std::size_t index) {
        if (index >= vector.size())
            return false;
        vector.erase(vector.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }

    static bool MoveForward(Vector& vector, std::size_t index) {
        if (index + 1 >= vector.size())
            return false;
        std::swap(vector[index], vector[index + 1]);
        return true;
    }

    static bool MoveBackward(Vector& vector, std::size_t index) {
        if (index == 0 || index >= vector.size())
            return false;
        std::swap(vector[index - 1], vector[index]);
        return true;
    }

    static T FromView(const void* element) {
        T value{};
        static_cast<View&>(value) = *static_cast<const View*>(element);
        return value;
    }

    static bool Get(const Vector& vector, std::size_t index, void* outElement) {
        if (index >= vector.size() || outElement == nullptr)
            return false;
        *static_cast<View*>(outElement) = vector[index];
        return true;
    }

    static bool Set(Vector& vector, std::size_t index, const void* element) {
        if (index >= vector.size() || element == nullptr)
            return false;
        static_cast<View&>(vector[index]) = *static_cast<const View*>(element);
        return true;
    }

    static bool Insert(Vector& vector, std::size_t index, const void* element) {
        if (element == nullptr)
            return false;
        return InsertAt(vector, index, FromView(element));
    }

    static bool Append(Vector& vector, const void* element) {
        if (element == nullptr)
            return false;
        vector.push_back(FromView(element));
        return true;
    }

    // Every element gets guidWord (references) and no cached object.
    static void Assign(Vector& vector, const Vector& source, std::uint32_t guidWord) {
        vector = source;
        for (T& element : vector)
            ApplyGuidWord(element, guidWord);
    }

    static bool Remap(Vector& vector, const CGuidReplacer& replacer) {
        if constexpr (!kIsReference<T>) {
            return false;
        } else {
            for (T& element : vector)
                RemapValue(element, replacer);
            return true;
        }
    }

    static std::uint32_t Write(IStreamWriter& writer, const Vector& vector);
    static std::uint32_t Read(IStreamReader& reader, Vector& vector);
};

std::uint32_t WriteCount(IStreamWriter& writer, std::uint32_t count);
std::uint32_t ReadCount(IStreamReader& reader, std::uint32_t& count);

// Element types stored as their own bytes, one after the other: a vector of them is
// written and read as one block.
template <class T>
constexpr bool kStoredAsOwnBytes =
    std::is_same_v<T, char> || std::is_same_v<T, unsigned char> || std::is_same_v<T, std::int32_t> ||
    std::is_same_v<T, std::uint32_t> || std::is_same_v<T, float> || std::is_same_v<T, vec2> ||
    std::is_same_v<T, vec3> || std::is_same_v<T, color>;

template <class T>
std::uint32_t VectorOps<T>::Write(IStreamWriter& writer, const Vector& vector) {
    std::uint32_t bytes = WriteCount(writer, static_cast<std::uint32_t>(vector.size()));
    if constexpr (kStoredAsOwnBytes<T>) {
        static_assert(sizeof(T) == MinBinarySize<T>());
        if (!vector.empty())
            bytes += writer.Write(vector.data(), static_cast<std::uint32_t>(vector.size() * sizeof(T)));
    } else {
        for (const T& element : vector)
            bytes += WriteValue(writer, element);
    }
    return bytes;
}

// A count that the rest of the stream cannot hold is refused: the vector is
// left as it was, so corrupt data never makes a huge allocation.
template <class T>
std::uint32_t VectorOps<T>::Read(IStreamReader& reader, Vector& vector) {
    std::uint32_t count = 0;
    std::uint32_t bytes = ReadCount(reader, count);
    if (bytes < 4)
        return bytes;
    if (static_cast<std::uint64_t>(count) * MinBinarySize<T>() > BytesLeft(reader))
        return bytes;
    vector.assign(count, T{});
    if constexpr (kStoredAsOwnBytes<T>) {
        // The check above leaves the whole block there to read.
        if (count > 0)
            bytes += reader.Read(vector.data(), count * static_cast<std::uint32_t>(sizeof(T)));
    } else {
        for (T& element : vector)
            bytes += ReadValue(reader, element);
    }
    return bytes;
}

// A single value; T is one of the plain field types or a reference_ptr.
template <class T>
class CSimpleValue : public IValue {
public:
    CSimpleValue() : value_{} {}
    explicit CSimpleValue(const T& value) : value_(value) {}

    bool Set(const void* value, std::uint32_t guidWord) override {
        if (value == nullptr)
            return false;
        static_cast<ValueView<T>&>(value_) = *static_cast<const ValueView<T>*>(value);
        ApplyGuidWord(value_, guidWord);
        return true;
    }
    void* GetValueAddress() override { return &value_; }
    std::shared_ptr<IValue> Clone() const override { return std::make_shared<CSimpleValue<T>>(value_); }
    bool RemapReferences(const CGuidReplacer& replacer) override { return RemapValue(value_, replacer); }
    bool FromString(const std::string& text, std::uint32_t guidWord) override {
        return ValueFromText(text, value_, guidWord);
    }
    bool ToString(std::string& out) const override { return ValueToText(value_, out); }
    bool ElementToString(std::size_t, std::string&) const override { return false; }
    bool AppendFromString(const std::string&) override { return false; }
    bool RemoveLast() override { return false; }
    bool InsertDefault(std::size_t) override { return false; }
    bool InsertFromString(std::size_t, const std::string&) override { return false; }
    bool SetElementFromString(std::size_t, const std::string&) override { return false; }
    bool Resize(std::size_t) override { return false; }
    bool RemoveAt(std::size_t) override { return false; }
    bool MoveElementForward(std::size_t) override { return false; }
    bool MoveElementBackward(std::size_t) override { return false; }
    std::size_t GetCount() const override { return 0; }
    bool GetElement(std::size_t, void*) const override { return false; }
    bool Append(const void*) override { return false; }
    bool Insert(std::size_t, const void*) override { return false; }
    bool SetElement(std::size_t, const void*) override { return false; }

    const T& Get() const { return value_; }

private:
    T value_;
};

template <class T>
class CVectorValue : public IValue {
public:
    using Ops = VectorOps<T>;

    CVectorValue() = default;
    explicit CVectorValue(const std::vector<T>& values) : values_(values) {}

    bool Set(const void* value, std::uint32_t guidWord) override {
        if (value == nullptr)
            return false;
        Ops::Assign(values_, *static_cast<const std::vector<T>*>(value), guidWord);
        return true;
    }
    void* GetValueAddress() override { return &values_; }
    std::shared_ptr<IValue> Clone() const override { return std::make_shared<CVectorValue<T>>(values_); }
    bool RemapReferences(const CGuidReplacer& replacer) override { return Ops::Remap(values_, replacer); }
    bool FromString(const std::string& text, std::uint32_t guidWord) override {
        return Ops::FromText(values_, text, guidWord, nullptr);
    }
    bool ToString(std::string& out) const override { return Ops::ToText(values_, out); }
    bool ElementToString(std::size_t index, std::string& out) const override {
        return Ops::ElementToText(values_, index, out);
    }
    bool AppendFromString(const std::string& text) override { return Ops::AppendFromText(values_, text); }
    bool RemoveLast() override { return Ops::RemoveLast(values_); }
    bool InsertDefault(std::size_t index) override { return Ops::InsertAt(values_, index, T{}); }
    bool InsertFromString(std::size_t index, const std::string& text) override {
        return Ops::InsertFromText(values_, index, text);
    }
    bool SetElementFromString(std::size_t index, const std::string& text) override {
        return Ops::SetFromText(values_, index, text);
    }
    bool Resize(std::size_t count) override {
        values_.resize(count);
        return true;
    }
    bool RemoveAt(std::size_t index) override { return Ops::RemoveAt(values_, index); }
    bool MoveElementForward(std::size_t index) override { return Ops::MoveForward(values_, index); }
    bool MoveElementBackward(std::size_t index) override { return Ops::MoveBackward(values_, index); }
    std::size_t GetCount() const override { return values_.size(); }
    bool GetElement(std::size_t index, void* outElement) const override {
        return Ops::Get(values_, index, outElement);
    }
    bool Append(const void* element) override { return Ops::Append(values_, element); }
    bool Insert(std::size_t index, const void* element) override { return Ops::Insert(values_, index, element); }
    bool SetElement(std::size_t index, const void* element) override {
        return Ops::Set(values_, index, element);
    }

    const std::vector<T>& Get() const { return values_; }

private:
    std::vector<T> values_;
};

} // namespace Velto
