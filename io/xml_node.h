#pragma once
// An element of an XML tree: name, text, attributes and child elements.
// Missing names, texts and attributes read as empty text, missing children as
// empty pointers. Returned texts stay valid until the node changes them or is cleared.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Velto {

class IStreamReader;
class IStreamWriter;

class IXMLNode;

// An element open where a read problem was found, and the element it lies in (null for the
// outermost). Problems found at one depth share their open elements: a problem costs the same
// however deep it lies.
struct SXmlOpenElement {
    const IXMLNode* element;
    const SXmlOpenElement* outer;
};

// What a parse found wrong in the text while it kept reading: an end tag that does not close
// the element it ends, or the text ending with elements open. A parse keeps the first
// kMaxXmlReadProblems and then one more saying how many it left out from its line on.
struct SXmlReadProblem {
    // The line it was found on, from 1.
    std::uint32_t line = 0;
    std::string message;
    // The innermost element open there (null: none); they live as long as the tree.
    const SXmlOpenElement* open = nullptr;
};
inline constexpr std::size_t kMaxXmlReadProblems = 100;

class IXMLNode {
public:
    virtual ~IXMLNode() = default;

    // The node and its subtree as indented XML text; nothing for a null writer.
    virtual void WriteXML(IStreamWriter* writer) = 0;
    // Clears the node and builds it from the stream (count 0: to the stream's end).
    virtual void Parse(IStreamReader* stream, std::uint32_t count) = 0;
    virtual std::shared_ptr<IXMLNode> CreateChild() = 0;
    virtual int GetChildCount() const = 0;
    virtual std::shared_ptr<IXMLNode> GetChild(int index) const = 0;
    // The first child named exactly so.
    virtual std::shared_ptr<IXMLNode> FindChild(const char* name) const = 0;
    // The removed child is cleared: whoever still holds it sees an empty node.
    virtual void RemoveChild(int index) = 0;
    // An empty text, name or value leaves none.
    virtual void SetText(std::string_view text) = 0;
    // Ignored for an empty name.
    virtual void SetAttribute(std::string_view name, std::string_view value) = 0;
    virtual void SetName(std::string_view name) = 0;
    virtual const char* GetText() const = 0;
    virtual bool HasNoText() const = 0;
    virtual const char* GetName() const = 0;
    virtual bool NameIs(const std::string& name) const = 0;
    virtual bool NameIs(const char* name) const = 0;
    virtual const char* GetAttribute(const std::string& name) const = 0;
    virtual const char* GetAttribute(const char* name) const = 0;
    virtual bool HasAttribute(const std::string& name) const = 0;
    virtual bool HasAttribute(const char* name) const = 0;
    // The line of the element's start tag in the text it was parsed from, from 1; 0 for a node
    // made in code.
    virtual std::uint32_t GetLine() const { return 0; }
    // The name of the stream the node was parsed from (a file's path as the file system names
    // it); null for a node made in code.
    virtual const char* GetSourceName() const { return nullptr; }
    // On the node a parse began on: the problems that parse found, handed over once, for a reader
    // that names the objects the elements make. Those never taken are warned of with their file
    // and line when the tree goes.
    virtual std::vector<SXmlReadProblem> TakeReadProblems() const { return {}; }
};

} // namespace Velto
