#pragma once
// The node tree built from parser events. A parsed tree shares its parser's
// buffer as a text pool: its strings point into it, and only strings set later
// are copied onto the heap.
#include <memory>
#include <utility>
#include <vector>

#include "io/xml_node.h"

namespace Velto {

class CXMLSaxParser;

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

    // Frees the strings and attributes, clears every descendant and drops the
    // children and the text pool.
    void Clear();

private:
    // Either a string inside the text pool or a heap copy owned here.
    class String {
    public:
        void Pool(const char* text) {
            owned_.reset();
            text_ = text;
        }
        void Copy(std::string_view text);
        void Reset() { Pool(nullptr); }
        const char* Get() const { return text_; }
        const char* OrEmpty() const { return text_ ? text_ : ""; }

    private:
        const char* text_ = nullptr;
        std::unique_ptr<char[]> owned_;
    };
    using Attribute = std::pair<String, String>;

    void ClearOwnData();
    const Attribute* FindAttribute(const char* name) const;

    std::shared_ptr<CXMLSaxParser> textPool_;
    String name_;
    String text_;
    // Sorted by name as unsigned bytes.
    std::vector<Attribute> attributes_;
    std::vector<std::shared_ptr<CXMLNodeEx>> children_;
};

// A node parsed from the rest of the stream; returned whether or not the parse built anything.
std::shared_ptr<IXMLNode> LoadXML(IStreamReader* stream);
std::shared_ptr<IXMLNode> CreateXMLNode();

} // namespace Velto
