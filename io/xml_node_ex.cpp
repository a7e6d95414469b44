#include "io/xml_node_ex.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data_source.h"
#include "core/log.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "io/xml_sax_parser.h"

namespace Velto {

static_assert(sizeof(CXMLNodeEx) <= 64, "a parsed node fills one cache line");

namespace {

constexpr int kMaxIndentedDepth = 10;
constexpr std::size_t kWriteChunk = 64 * 1024;

bool Equal(const char* stored, const char* wanted) {
    return std::strcmp(stored ? stored : "", wanted ? wanted : "") == 0;
}

// strcmp's answer to "equal", inline for the short names of elements.
bool SameName(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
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

// The parsed document and the memory of its tree. The node the parse began
// on holds it, and so does the count of every node shared since; the last one
// to go frees it. A node never shared has nothing of its own to free, so it
// simply goes with the store.
class XmlTreeStore {
public:
    CXMLSaxParser parser;
    // What the parse found wrong, until a reader takes it, and what it left out past the cap.
    std::vector<SXmlReadProblem> problems;
    std::size_t problemsLeftOut = 0;
    std::uint32_t firstLeftOutLine = 0;

    void Retain() { holds_.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (holds_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    // Memory freed only with the store.
    void* Allocate(std::size_t bytes) {
        bytes = (bytes + kAlignment - 1) & ~(kAlignment - 1);
        if (static_cast<std::size_t>(end_ - cursor_) < bytes) NewBlock(bytes);
        void* memory = cursor_;
        cursor_ += bytes;
        return memory;
    }
    template <class T>
    T* AllocateArray(std::size_t count) {
        return static_cast<T*>(Allocate(count * sizeof(T)));
    }
    CXMLNodeEx* NewNode() {
        auto* node = ::new (Allocate(sizeof(CXMLNodeEx))) CXMLNodeEx();
        node->textPool_.Set(this, false);
        return node;
    }

private:
    // What the nodes, their lists and the counts of shared nodes need, and no more.
    static constexpr std::size_t kAlignment = alignof(CXMLNodeEx);
    static constexpr std::size_t kFirstBlock = 4096;
    static constexpr std::size_t kLargestBlock = 1u << 20;

    struct Block {
        Block* previous;
    };
    static constexpr std::size_t kHeader = (sizeof(Block) + kAlignment - 1) & ~(kAlignment - 1);

    ~XmlTreeStore() {
        for (const SXmlReadProblem& problem : problems)
            VELTO_LOG(LogWarning, "%s:%u: %s", parser.GetName().empty() ? "an XML text" : DataFileAsWritten(parser.GetName()).c_str(),
                      problem.line, problem.message.c_str());
        while (blocks_) {
            Block* previous = blocks_->previous;
            ::operator delete(blocks_);
            blocks_ = previous;
        }
    }

    void NewBlock(std::size_t bytes) {
        const std::size_t size = std::max(bytes + kHeader, nextBlockSize_);
        nextBlockSize_ = std::min(2 * nextBlockSize_, kLargestBlock);
        auto* block = static_cast<Block*>(::operator new(size));
        block->previous = blocks_;
        blocks_ = block;
        cursor_ = reinterpret_cast<char*>(block) + kHeader;
        end_ = reinterpret_cast<char*>(block) + size;
    }

    std::atomic<std::size_t> holds_{0};
    Block* blocks_ = nullptr;
    char* cursor_ = nullptr;
    char* end_ = nullptr;
    std::size_t nextBlockSize_ = kFirstBlock;
};

namespace {

// Places the count of a shared node in the node's store, which it then holds.
template <class T>
struct StoreAllocator {
    using value_type = T;

    explicit StoreAllocator(XmlTreeStore* into) : store(into) {}
    template <class U>
    StoreAllocator(const StoreAllocator<U>& other) : store(other.store) {}

    T* allocate(std::size_t count) {
        void* memory = store->Allocate(count * sizeof(T));
        store->Retain();
        return static_cast<T*>(memory);
    }
    void deallocate(T*, std::size_t) { store->Release(); }
    template <class U>
    bool operator==(const StoreAllocator<U>& other) const {
        return store == other.store;
    }

    XmlTreeStore* store;
};

// The node's memory stays with the store.
struct DestroyInStore {
    void operator()(CXMLNodeEx* node) const { node->~CXMLNodeEx(); }
};

} // namespace

const char* CXMLNodeEx::GetSourceName() const {
    const XmlTreeStore* store = textPool_.Get();
    return store && !store->parser.GetName().empty() ? store->parser.GetName().c_str() : nullptr;
}

std::vector<SXmlReadProblem> CXMLNodeEx::TakeReadProblems() const {
    if (!textPool_.Holds()) return {};
    return std::exchange(textPool_.Get()->problems, {});
}

bool CXMLNodeEx::IsPooled(const char* text) const {
    const XmlTreeStore* store = textPool_.Get();
    return store && store->parser.InBuffer(text);
}

void CXMLNodeEx::FreeString(const char* text) const {
    if (text && !IsPooled(text)) delete[] text;
}

void CXMLNodeEx::ReplaceString(const char*& slot, std::string_view text) {
    char* copy = nullptr;
    if (!text.empty()) {
        copy = new char[text.size() + 1];
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
    }
    FreeString(slot);
    slot = copy;
}

const CXMLNodeEx::Child& CXMLNodeEx::Share(Child& child) const {
    // The tree's own entry becomes the first count; the store lives on while it is held.
    if (child.use_count() == 0) child = Child(child.get(), DestroyInStore{}, StoreAllocator<CXMLNodeEx>(textPool_.Get()));
    return child;
}

namespace {

// Moves the children that were ever shared out of the list, the last first, and
// empties it; the others were never seen outside the tree and go with their store.
template <class List, class Pending>
void TakeSharedChildren(List& children, Pending& pending) {
    for (std::size_t i = children.size(); i-- > 0;) {
        if (children[i].use_count() != 0) pending.push_back(std::move(children[i]));
    }
    children.clear();
}

} // namespace

CXMLNodeEx::~CXMLNodeEx() {
    // Subtrees nobody else holds are taken apart here, one level at a time,
    // so that destroying a deep tree does not recurse.
    if (!children_.empty()) {
        std::vector<Child> pending;
        TakeSharedChildren(children_, pending);
        while (!pending.empty()) {
            Child node = std::move(pending.back());
            pending.pop_back();
            if (node.use_count() == 1 && !node->children_.empty()) TakeSharedChildren(node->children_, pending);
        }
    }
    ClearOwnData();
}

// The children are taken out first: their list may lie in the store the text pool holds.
void CXMLNodeEx::ClearOwnData() {
    children_.clear();
    line_ = 0;
    FreeString(name_);
    name_ = nullptr;
    FreeString(text_);
    text_ = nullptr;
    for (const Attribute& attribute : attributes_) {
        FreeString(attribute.name);
        FreeString(attribute.value);
    }
    attributes_.clear();
    if (textPool_.Holds()) textPool_.Get()->Release();
    textPool_.Set(nullptr, false);
}

void CXMLNodeEx::Clear() {
    std::vector<Child> pending;
    TakeSharedChildren(children_, pending);
    ClearOwnData();
    while (!pending.empty()) {
        Child node = std::move(pending.back());
        pending.pop_back();
        TakeSharedChildren(node->children_, pending);
        node->ClearOwnData();
    }
}

void CXMLNodeEx::Parse(IStreamReader* stream, std::uint32_t count) {
    Clear();
    auto* store = new XmlTreeStore;
    store->Retain();
    if (!store->parser.Begin(stream, count)) {
        store->Release();
        return;
    }
    textPool_.Set(store, true);

    auto take = [store](CXMLNodeEx& node, const SXMLSaxEvent& event) {
        node.name_ = event.name;
        node.line_ = event.line;
        const std::size_t attributeCount = event.attributes.size();
        if (attributeCount == 0) return;
        Attribute* list = store->AllocateArray<Attribute>(attributeCount);
        for (std::size_t i = 0; i < attributeCount; ++i) {
            const auto& [name, value] = event.attributes[i];
            // An empty value is stored as none, as SetAttribute does.
            list[i] = Attribute{name, value && *value ? value : nullptr};
        }
        node.attributes_.AdoptStored(list, static_cast<std::uint32_t>(attributeCount));
    };

    // The children of the open elements, innermost last; each open element
    // knows where its own begin, and takes them into the store when it closes.
    // This node's are at the bottom: it is current only when no other element is open.
    std::vector<CXMLNodeEx*> openChildren;
    struct Open {
        CXMLNodeEx* node;
        std::size_t firstChild;
        // Made when a problem is first found with the element open.
        const SXmlOpenElement* chain = nullptr;
    };
    auto adoptChildren = [&](CXMLNodeEx& node, std::size_t firstChild) {
        const std::size_t childCount = openChildren.size() - firstChild;
        if (childCount == 0) return;
        Child* list = store->AllocateArray<Child>(childCount);
        for (std::size_t i = 0; i < childCount; ++i) ::new (static_cast<void*>(list + i)) Child(Child(), openChildren[firstChild + i]);
        openChildren.resize(firstChild);
        node.children_.AdoptStored(list, static_cast<std::uint32_t>(childCount));
    };
    std::vector<Open> stack{{this, 0}};
    auto pop = [&] {
        const Open open = stack.back();
        stack.pop_back();
        if (open.node != this) adoptChildren(*open.node, open.firstChild);
    };

    // A problem names the innermost element open where it was found; the open elements above the
    // innermost one that already has its entry get theirs, so each element gets at most one.
    auto innermostOpen = [&]() -> const SXmlOpenElement* {
        std::size_t first = stack.size();
        while (first > 1 && !stack[first - 1].chain) --first;
        const SXmlOpenElement* outer = first > 1 ? stack[first - 1].chain : nullptr;
        for (std::size_t i = first; i < stack.size(); ++i) {
            outer = ::new (store->Allocate(sizeof(SXmlOpenElement))) SXmlOpenElement{stack[i].node, outer};
            stack[i].chain = outer;
        }
        return outer;
    };
    // Past the cap a problem is only counted.
    const SXmlOpenElement* firstLeftOutOpen = nullptr;
    auto room = [&](std::uint32_t line) {
        if (store->problems.size() < kMaxXmlReadProblems) return true;
        if (store->problemsLeftOut++ == 0) {
            store->firstLeftOutLine = line;
            firstLeftOutOpen = innermostOpen();
        }
        return false;
    };
    auto note = [&](std::uint32_t line, std::string message) {
        if (room(line)) store->problems.push_back(SXmlReadProblem{line, std::move(message), innermostOpen()});
    };
    // The end tag's text (what follows its "</", up to its '>' or without one) against the
    // element it ends: it is taken whatever it names, but the maker is told.
    auto checkEndTag = [&](std::string_view tag, bool closed) {
        if (stack.size() < 2) return;
        const char* name = stack.back().node->name_;
        const std::string_view wanted = name ? name : "";
        if (closed && tag == wanted) return;
        std::string_view written = tag.substr(0, std::min(tag.find_first_of(" \t\r\n<"), tag.size()));
        const bool onlySpaceAfter = tag.find_first_not_of(" \t\r\n", written.size()) == std::string_view::npos;
        if (closed && written == wanted && onlySpaceAfter) return;
        const std::uint32_t line = store->parser.LineOf(tag.data() - 2);
        if (store->problems.size() >= kMaxXmlReadProblems) {
            room(line);
            return;
        }
        std::string message = "the end tag </" + std::string(written);
        if (!closed || !onlySpaceAfter)
            message += " has no '>'";
        else
            message += "> closes <" + std::string(wanted) + "> of line " + std::to_string(stack.back().node->line_);
        note(line, message + "; </" + std::string(wanted) + "> was expected");
    };

    bool first = true;
    bool more = true;
    SXMLSaxEvent event;
    while (more && store->parser.NextEvent(event)) {
        switch (event.kind) {
        case SXMLSaxEvent::ElementStart:
            if (first) {
                first = false;
                take(*this, event);
                stack.push_back({this, 0});
            } else {
                CXMLNodeEx* node = store->NewNode();
                take(*node, event);
                openChildren.push_back(node);
                stack.push_back({node, openChildren.size()});
            }
            break;
        case SXMLSaxEvent::Text:
            if (stack.empty()) {
                more = false;
                break;
            }
            stack.back().node->text_ = event.text && *event.text ? event.text : nullptr;
            // The text ends its element; the end tag after it is passed over, so it is checked here.
            if (!store->parser.TextEndTagIs(stack.back().node->GetName()))
                if (const std::string_view tag = store->parser.EndTagAfterText(); tag.data())
                    checkEndTag(tag, tag.data()[tag.size()] == '>');
            more = stack.size() > 1;
            pop();
            break;
        case SXMLSaxEvent::ElementEnd:
            // An empty element's end is its own start's name.
            if (event.name && stack.size() > 1 && event.name != stack.back().node->name_ &&
                !SameName(stack.back().node->GetName(), event.name))
                checkEndTag(event.name, true);
            // The bottom of the stack is this node's place for what follows its top element; an
            // end tag with nothing open must not take it, or every later problem names one
            // open element too few.
            if (stack.size() > 1) {
                pop();
            } else if (event.name) {
                const std::uint32_t line = store->parser.LineOf(event.name - 2);
                note(line, "the end tag </" + std::string(event.name) + "> closes no element: the top element <" +
                               GetName() + "> ended before it");
            }
            break;
        default:
            break;
        }
    }
    // Elements still open at the end of the text: the file was cut short, or a tag left open.
    // They close here, so the tree is what the text holds, but the maker is told where.
    // This one loses what follows it, so it is listed past the cap too, after the count.
    std::optional<SXmlReadProblem> end;
    if (more && stack.size() > 1) {
        const std::size_t open = stack.size() - 1;
        const std::string elements = std::to_string(open) + (open == 1 ? " element" : " elements");
        const CXMLNodeEx& last = *stack.back().node;
        if (store->parser.HasError())
            end = SXmlReadProblem{store->parser.GetErrorLine(),
                                  "the XML cannot be read past this line (a quote or a tag left open, or the file cut "
                                  "short?); it closes " +
                                      elements + " still open, the last <" + last.GetName() + "> of line " +
                                      std::to_string(last.line_),
                                  innermostOpen()};
        else
            end = SXmlReadProblem{last.line_,
                                  "the XML ends with " + elements + " still open, the last of them <" + last.GetName() +
                                      "> here (cut short, or a tag left open?)",
                                  innermostOpen()};
    }
    if (store->problemsLeftOut > 0)
        store->problems.push_back(SXmlReadProblem{
            store->firstLeftOutLine,
            std::to_string(store->problemsLeftOut) + (store->problemsLeftOut == 1 ? " more problem" : " more problems") +
                " from this line on " + (store->problemsLeftOut == 1 ? "is" : "are") + " not listed",
            firstLeftOutOpen});
    if (end)
        store->problems.push_back(std::move(*end));
    while (!stack.empty()) pop();
    adoptChildren(*this, 0);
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
        if (!node.name_) return;
        out.Indent(depth);
        out.Append("<");
        out.Append(node.name_);
        const bool hasText = node.text_ != nullptr;
        const bool hasChildren = !node.children_.empty();
        for (const Attribute& attribute : node.attributes_) {
            out.Append(" ");
            out.Append(attribute.name ? attribute.name : "");
            out.Append("=\"");
            out.AppendAttributeValue(attribute.value);
            out.Append("\"");
        }
        if (!hasText && !hasChildren) {
            out.Append("/>\n");
            return;
        }
        out.Append(">");
        if (hasText) out.Append(node.text_);
        if (hasChildren) {
            out.Append("\n");
            stack.push_back({&node, 0, depth});
            return;
        }
        out.Append("</");
        out.Append(node.name_);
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
        out.Append(top.node->name_);
        out.Append(">\n");
        stack.pop_back();
    }
}

std::shared_ptr<IXMLNode> CXMLNodeEx::CreateChild() {
    auto child = std::make_shared<CXMLNodeEx>();
    children_.push_back(Child(child));
    return child;
}

int CXMLNodeEx::GetChildCount() const { return static_cast<int>(children_.size()); }

std::shared_ptr<IXMLNode> CXMLNodeEx::GetChild(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) return nullptr;
    return Share(children_[static_cast<std::size_t>(index)]);
}

std::shared_ptr<IXMLNode> CXMLNodeEx::FindChild(const char* name) const {
    if (!name) return nullptr;
    for (Child& child : children_) {
        const char* childName = child->name_;
        if (childName && std::strcmp(childName, name) == 0) return Share(child);
    }
    return nullptr;
}

void CXMLNodeEx::RemoveChild(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) return;
    Child* position = children_.begin() + index;
    // A child never shared is seen by nobody; it goes with the store as it is.
    if (position->use_count() != 0) (*position)->Clear();
    children_.erase(position);
}

void CXMLNodeEx::SetText(std::string_view text) { ReplaceString(text_, text); }

void CXMLNodeEx::SetName(std::string_view name) { ReplaceString(name_, name); }

void CXMLNodeEx::SetAttribute(std::string_view name, std::string_view value) {
    if (name.empty()) return;
    const std::string key(name);
    auto it = std::lower_bound(attributes_.begin(), attributes_.end(), key, [](const Attribute& entry, const std::string& wanted) {
        return std::strcmp(entry.name ? entry.name : "", wanted.c_str()) < 0;
    });
    if (it == attributes_.end() || key != (it->name ? it->name : "")) {
        Attribute attribute{nullptr, nullptr};
        ReplaceString(attribute.name, key);
        it = attributes_.insert(it, std::move(attribute));
    }
    ReplaceString(it->value, value);
}

const CXMLNodeEx::Attribute* CXMLNodeEx::FindAttribute(const char* name) const {
    if (!name) return nullptr;
    auto it = std::lower_bound(attributes_.begin(), attributes_.end(), name, [](const Attribute& entry, const char* wanted) {
        return std::strcmp(entry.name ? entry.name : "", wanted) < 0;
    });
    if (it == attributes_.end() || std::strcmp(it->name ? it->name : "", name) != 0) return nullptr;
    return it;
}

const char* CXMLNodeEx::GetText() const { return text_ ? text_ : ""; }
bool CXMLNodeEx::HasNoText() const { return text_ == nullptr; }
const char* CXMLNodeEx::GetName() const { return name_ ? name_ : ""; }
bool CXMLNodeEx::NameIs(const std::string& name) const { return Equal(name_, name.c_str()); }
bool CXMLNodeEx::NameIs(const char* name) const { return Equal(name_, name); }

const char* CXMLNodeEx::GetAttribute(const std::string& name) const { return GetAttribute(name.c_str()); }
const char* CXMLNodeEx::GetAttribute(const char* name) const {
    const Attribute* attribute = FindAttribute(name);
    return attribute && attribute->value ? attribute->value : "";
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
