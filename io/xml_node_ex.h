#pragma once
// The node tree built from parser events. A parsed tree lives in one store:
// the parser's buffer, which its strings point into, and the memory of its
// nodes and their attribute and child lists. Only strings set later, and
// lists that grow later, are copied onto the heap.
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "io/xml_node.h"

namespace Velto {

class XmlTreeStore;

class CXMLNodeEx final : public IXMLNode {
public:
    CXMLNodeEx() = default;
    ~CXMLNodeEx() override;
    CXMLNodeEx(const CXMLNodeEx&) = delete;
    CXMLNodeEx& operator=(const CXMLNodeEx&) = delete;

    void WriteXML(IStreamWriter* writer) override;
    void Parse(IStreamReader* stream, std::uint32_t count) override;
    std::shared_ptr<IXMLNode> CreateChild() override;
    int GetChildCount() const override;
    std::shared_ptr<IXMLNode> GetChild(int index) const override;
    std::shared_ptr<IXMLNode> FindChild(const char* name) const override;
    void RemoveChild(int index) override;
    void SetText(std::string_view text) override;
    void SetAttribute(std::string_view name, std::string_view value) override;
    void SetName(std::string_view name) override;
    const char* GetText() const override;
    bool HasNoText() const override;
    const char* GetName() const override;
    bool NameIs(const std::string& name) const override;
    bool NameIs(const char* name) const override;
    const char* GetAttribute(const std::string& name) const override;
    const char* GetAttribute(const char* name) const override;
    bool HasAttribute(const std::string& name) const override;
    bool HasAttribute(const char* name) const override;
    std::uint32_t GetLine() const override { return line_; }
    const char* GetSourceName() const override;
    std::vector<SXmlReadProblem> TakeReadProblems() const override;

    // Frees the strings and attributes, clears every descendant and drops the
    // children and the text pool.
    void Clear();

private:
    // Each name and value lies in the text pool or is a heap copy owned by the node.
    struct Attribute {
        const char* name;
        const char* value;
    };
    // A child nobody has asked for yet is held by the tree alone, without a
    // count (use_count 0): it is shared on first request, and otherwise dies
    // with its store.
    using Child = std::shared_ptr<CXMLNodeEx>;

    // A list whose elements lie either in a tree store, which frees that memory
    // as a whole, or in a heap block of its own once the list grows. A heap block
    // holds the capacity its size calls for, so the list is a pointer and a count
    // (with the heap's mark): the node's line fits beside it.
    template <class T>
    class List {
    public:
        List() = default;
        ~List() { clear(); }
        List(const List&) = delete;
        List& operator=(const List&) = delete;

        // Takes over count elements constructed in store memory.
        void AdoptStored(T* elements, std::uint32_t count) {
            clear();
            data_ = elements;
            count_ = count;
        }
        std::size_t size() const { return count_ & kCountBits; }
        bool empty() const { return size() == 0; }
        T* begin() const { return data_; }
        T* end() const { return data_ + size(); }
        T& operator[](std::size_t index) const { return data_[index]; }

        void push_back(T&& value) {
            Reserve(size() + 1);
            ::new (static_cast<void*>(end())) T(std::move(value));
            ++count_;
        }
        T* insert(T* position, T&& value) {
            const std::size_t index = static_cast<std::size_t>(position - data_);
            push_back(std::move(value));
            for (std::size_t at = size() - 1; at > index; --at) std::swap(data_[at], data_[at - 1]);
            return data_ + index;
        }
        void erase(T* position) {
            for (T* at = position; at + 1 < end(); ++at) *at = std::move(at[1]);
            --count_;
            data_[size()].~T();
        }
        void clear() {
            for (T& element : *this) element.~T();
            if (count_ & kOnHeap) ::operator delete(data_);
            data_ = nullptr;
            count_ = 0;
        }

    private:
        static constexpr std::uint32_t kOnHeap = 1u << 31;
        static constexpr std::uint32_t kCountBits = kOnHeap - 1;

        // What a heap block holds for a list of that size: never less as the size grows.
        static std::size_t CapacityFor(std::size_t size) {
            std::size_t capacity = 4;
            while (capacity < size) capacity *= 2;
            return capacity;
        }
        void Reserve(std::size_t wanted) {
            const std::size_t count = size();
            if ((count_ & kOnHeap) != 0 && wanted <= CapacityFor(count)) return;
            T* fresh = static_cast<T*>(::operator new(CapacityFor(wanted) * sizeof(T)));
            for (std::size_t at = 0; at < count; ++at) {
                ::new (static_cast<void*>(fresh + at)) T(std::move(data_[at]));
                data_[at].~T();
            }
            if (count_ & kOnHeap) ::operator delete(data_);
            data_ = fresh;
            count_ = static_cast<std::uint32_t>(count) | kOnHeap;
        }

        T* data_ = nullptr;
        // The size, and kOnHeap once the elements lie in a heap block of the list's own.
        std::uint32_t count_ = 0;
    };

    // The store of this node's pooled strings and of its children not yet
    // shared. The node a parse began on holds it; a node inside it does not,
    // since whatever keeps that node alive keeps its store.
    class TextPool {
    public:
        XmlTreeStore* Get() const { return reinterpret_cast<XmlTreeStore*>(bits_ & ~std::uintptr_t{1}); }
        bool Holds() const { return (bits_ & 1) != 0; }
        void Set(XmlTreeStore* store, bool hold) { bits_ = reinterpret_cast<std::uintptr_t>(store) | (hold ? 1 : 0); }

    private:
        std::uintptr_t bits_ = 0;
    };

    bool IsPooled(const char* text) const;
    void FreeString(const char* text) const;
    // A heap copy, or none for empty text; the old string is freed after the copy is made.
    void ReplaceString(const char*& slot, std::string_view text);
    void ClearOwnData();
    const Child& Share(Child& child) const;
    const Attribute* FindAttribute(const char* name) const;

    TextPool textPool_;
    const char* name_ = nullptr;
    const char* text_ = nullptr;
    // Sorted by name as unsigned bytes.
    List<Attribute> attributes_;
    // Sharing a child changes its entry, also through the const getters. The line takes the
    // room the list leaves after its count: a node is one cache line.
    [[no_unique_address]] mutable List<Child> children_;
    std::uint32_t line_ = 0;

    friend class XmlTreeStore;
};

// A node parsed from the rest of the stream; returned whether or not the parse built anything.
std::shared_ptr<IXMLNode> LoadXML(IStreamReader* stream);
std::shared_ptr<IXMLNode> CreateXMLNode();

} // namespace Velto
