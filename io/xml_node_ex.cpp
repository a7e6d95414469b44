#include "io/xml_node_ex.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "io/stream_writer.h"
#include "io/xml_sax_parser.h"

namespace Velto {

namespace {

constexpr int kMaxIndentedDepth = 10;
constexpr std::size_t kWriteChunk = 64 * 1024;

bool Equal(const char* stored, const char* wanted) {
    return std::strcmp(stored ? stored : "", wanted ? wanted : "") == 0;
}

// Collects the output and hands it to the writer in large pieces.
class ChunkedOutput {
public:
    explicit ChunkedOutput(IStreamWriter& writer) : writer_(writer) { pending_.reserve(kWriteChunk + 256); }
    ~ChunkedOutput() { Flush(); }

    void Append(std::string_view bytes) {
        pending_.append(bytes);
        if (pending_.size() >= kWriteChunk) Flush();
    }
    void Indent(int depth) {
        if (depth >= 1 && depth <= kMaxIndentedDepth) pending_.append(static_cast<std::size_t>(depth), '\t');
    }
    // Attribute values are escaped so that every written document is
    // well-formed and reads back to the same value; line breaks and tabs are
    // escaped too, since other readers normalise them to blanks.
    void AppendAttributeValue(const char* value) {
        if (!value) return;
        for (const char* run = value; *run;) {
            const char* special = run + std::strcspn(run, "&<>\"\t\n\r");
            pending_.append(run, static_cast<std::size_t>(special - run));
            if (!*special) break;
            switch (*special) {
            case '&': pending_.append("&amp;"); break;
            case '<': pending_.append("&lt;"); break;
            case '>': pending_.append("&gt;"); break;
            case '"': pending_.append("&quot;"); break;
            case '\t': pending_.append("&#9;"); break;
            case '\n': pending_.append("&#10;"); break;
            default: pending_.append("&#13;"); break;
            }
            run = special + 1;
        }
    }
    void Flush() {
        if (!pending_.empty()) writer_.WriteRaw(pending_);
        pending_.clear();
    }

private:
    IStreamWriter& writer_;
    std::string pending_;
};

} // namespace

void CXMLNodeEx::String::Copy(std::string_view text) {
    if (text.empty()) {
        Reset();
        return;
    }
    // Copied before the old string is freed, so a node's own text may be passed in.
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';
    text_ = copy.get();
    owned_ = std::move(copy);
}

CXMLNodeEx::~CXMLNodeEx() {
    // Subtrees nobody else holds are taken apart here, one level at a time,
    // so that destroying a deep tree does not recurse.
    std::vector<std::shared_ptr<CXMLNodeEx>> pending = std::move(children_);
    while (!pending.empty()) {
        std::shared_ptr<CXMLNodeEx> node = std::move(pending.back());
        pending.pop_back();
        if (node.use_count() == 1) {
            for (auto& child : node->children_) pending.push_back(std::move(child));
            node->children_.clear();
        }
    }
}

void CXMLNodeEx::ClearOwnData() {
    name_.Reset();
    text_.Reset();
    attributes_.clear();
    textPool_.reset();
}

void CXMLNodeEx::Clear() {
    ClearOwnData();
    std::vector<std::shared_ptr<CXMLNodeEx>> pending = std::move(children_);
    children_.clear();
    while (!pending.empty()) {
        std::shared_ptr<CXMLNodeEx> node = std::move(pending.back());
        pending.pop_back();
        node->ClearOwnData();
        for (auto& child : node->children_) pending.push_back(std::move(child));
        node->children_.clear();
    }
}

void CXMLNodeEx::Parse(IStreamReader* stream, std::uint32_t count) {
    Clear();
    auto parser = std::make_shared<CXMLSaxParser>();
    if (!parser->Begin(stream, count)) return;
    textPool_ = parser;

    auto take = [](CXMLNodeEx& node, const SXMLSaxEvent& event) {
        node.name_.Pool(event.name);
        node.attributes_.reserve(event.attributes.size());
        for (const auto& [name, value] : event.attributes) {
            Attribute attribute;
            attribute.first.Pool(name);
            // An empty value is stored as none, as SetAttribute does.
            attribute.second.Pool(value && *value ? value : nullptr);
            node.attributes_.push_back(std::move(attribute));
        }
    };

    std::vector<CXMLNodeEx*> stack{this};
    CXMLNodeEx* current = this;
    bool first = true;
    SXMLSaxEvent event;
    while (parser->NextEvent(event)) {
        switch (event.kind) {
        case SXMLSaxEvent::ElementStart:
            if (first) {
                first = false;
                take(*this, event);
                stack.push_back(this);
                current = this;
            } else {
                auto child = std::make_shared<CXMLNodeEx>();
                child->textPool_ = parser;
                take(*child, event);
                current->children_.push_back(child);
                current = child.get();
                stack.push_back(current);
            }
            break;
        case SXMLSaxEvent::Text: {
            if (stack.empty()) return;
            current->text_.Pool(event.text && *event.text ? event.text : nullptr);
            const bool last = stack.size() == 1;
            stack.pop_back();
            if (last) return;
            current = stack.back();
            break;
        }
        case SXMLSaxEvent::ElementEnd:
            if (!stack.empty()) stack.pop_back();
            current = stack.empty() ? this : stack.back();
            break;
        default:
            break;
        }
    }
}

void CXMLNodeEx::WriteXML(IStreamWriter* writer) {
    if (!writer) return;
    ChunkedOutput out(*writer);

    struct Frame {
        const CXMLNodeEx* node;
        std::size_t nextChild;
        int depth;
    };
    std::vector<Frame> stack;

    // Writes the start of a node; an element with children stays open on the stack.
    auto open = [&](const CXMLNodeEx& node, int depth) {
        if (!node.name_.Get()) return;
        out.Indent(depth);
        out.Append("<");
        out.Append(node.name_.Get());
        const bool hasText = node.text_.Get() != nullptr;
        const bool hasChildren = !node.children_.empty();
        for (const auto& [name, value] : node.attributes_) {
            out.Append(" ");
            out.Append(name.OrEmpty());
            out.Append("=\"");
            out.AppendAttributeValue(value.Get());
            out.Append("\"");
        }
        if (!hasText && !hasChildren) {
            out.Append("/>\n");
            return;
        }
        out.Append(">");
        if (hasText) out.Append(node.text_.Get());
        if (hasChildren) {
            out.Append("\n");
            stack.push_back({&node, 0, depth});
            return;
        }
        out.Append("</");
        out.Append(node.name_.Get());
        out.Append(">\n");
    };

    open(*this, 0);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.nextChild < top.node->children_.size()) {
            const CXMLNodeEx& child = *top.node->children_[top.nextChild++];
            const int depth = top.depth + 1;
            open(child, depth);
            continue;
        }
        out.Indent(top.depth);
        out.Append("</");
        out.Append(top.node->name_.Get());
        out.Append(">\n");
        stack.pop_back();
    }
}

std::shared_ptr<IXMLNode> CXMLNodeEx::CreateChild() {
    auto child = std::make_shared<CXMLNodeEx>();
    children_.push_back(child);
    return child;
}

int CXMLNodeEx::GetChildCount() const { return static_cast<int>(children_.size()); }

std::shared_ptr<IXMLNode> CXMLNodeEx::GetChild(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

std::shared_ptr<IXMLNode> CXMLNodeEx::FindChild(const char* name) const {
    if (!name) return nullptr;
    for (const auto& child : children_) {
        const char* childName = child->name_.Get();
        if (childName && std::strcmp(childName, name) == 0) return child;
    }
    return nullptr;
}

void CXMLNodeEx::RemoveChild(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) return;
    auto position = children_.begin() + index;
    (*position)->Clear();
    children_.erase(position);
}

void CXMLNodeEx::SetText(std::string_view text) { text_.Copy(text); }

void CXMLNodeEx::SetName(std::string_view name) { name_.Copy(name); }

void CXMLNodeEx::SetAttribute(std::string_view name, std::string_view value) {
    if (name.empty()) return;
    const std::string key(name);
    auto it = std::lower_bound(attributes_.begin(), attributes_.end(), key, [](const Attribute& entry, const std::string& wanted) {
        return std::strcmp(entry.first.OrEmpty(), wanted.c_str()) < 0;
    });
    if (it == attributes_.end() || key != it->first.OrEmpty()) {
        Attribute attribute;
        attribute.first.Copy(key);
        it = attributes_.insert(it, std::move(attribute));
    }
    it->second.Copy(value);
}

const CXMLNodeEx::Attribute* CXMLNodeEx::FindAttribute(const char* name) const {
    if (!name) return nullptr;
    auto it = std::lower_bound(attributes_.begin(), attributes_.end(), name, [](const Attribute& entry, const char* wanted) {
        return std::strcmp(entry.first.OrEmpty(), wanted) < 0;
    });
    if (it == attributes_.end() || std::strcmp(it->first.OrEmpty(), name) != 0) return nullptr;
    return &*it;
}

const char* CXMLNodeEx::GetText() const { return text_.OrEmpty(); }
bool CXMLNodeEx::HasNoText() const { return text_.Get() == nullptr; }
const char* CXMLNodeEx::GetName() const { return name_.OrEmpty(); }
bool CXMLNodeEx::NameIs(const std::string& name) const { return Equal(name_.Get(), name.c_str()); }
bool CXMLNodeEx::NameIs(const char* name) const { return Equal(name_.Get(), name); }

const char* CXMLNodeEx::GetAttribute(const std::string& name) const { return GetAttribute(name.c_str()); }
const char* CXMLNodeEx::GetAttribute(const char* name) const {
    const Attribute* attribute = FindAttribute(name);
    return attribute ? attribute->second.OrEmpty() : "";
}

bool CXMLNodeEx::HasAttribute(const std::string& name) const { return FindAttribute(name.c_str()) != nullptr; }
bool CXMLNodeEx::HasAttribute(const char* name) const { return FindAttribute(name) != nullptr; }

std::shared_ptr<IXMLNode> LoadXML(IStreamReader* stream) {
    auto node = std::make_shared<CXMLNodeEx>();
    node->Parse(stream, 0);
    return node;
}

std::shared_ptr<IXMLNode> CreateXMLNode() { return std::make_shared<CXMLNodeEx>(); }

} // namespace Velto
