#include "io/xml_sax_reader.h"

#include <cstring>
#include <vector>

namespace Velto {

bool SXMLSaxReader::Begin(std::shared_ptr<CXMLSaxParser> source) {
    parser = std::move(source);
    event.Clear();
    ended = true;
    if (!parser) return false;
    return Next();
}

bool SXMLSaxReader::Next() {
    if (!parser || !parser->NextEvent(event)) {
        event.Clear();
        ended = true;
        return false;
    }
    ended = false;
    return true;
}

bool SXMLSaxReader::Is(int kind, const char* name, bool advance) {
    if (event.kind != kind) return false;
    if (name && (!event.name || std::strcmp(event.name, name) != 0)) return false;
    if (advance) Next();
    return !ended;
}

bool SXMLSaxReader::SkipElement() {
    if (event.kind == SXMLSaxEvent::ElementEnd || event.kind == SXMLSaxEvent::Text) return Next();
    if (event.kind != SXMLSaxEvent::ElementStart) return false;

    // The names of the elements still open; a loop rather than recursion so
    // that deeply nested input cannot exhaust the stack.
    std::vector<const char*> open{event.name};
    if (!Next()) return false;
    while (!open.empty()) {
        switch (event.kind) {
        case SXMLSaxEvent::Text:
            // The element's end tag was taken with its text.
            open.pop_back();
            break;
        case SXMLSaxEvent::ElementEnd:
            if (event.name && std::strcmp(event.name, open.back()) == 0) open.pop_back();
            break;
        case SXMLSaxEvent::ElementStart:
            open.push_back(event.name);
            break;
        default:
            return false;
        }
        if (!Next()) return false;
    }
    return true;
}

bool SXMLSaxReader::Find(int kind, const char* name, bool advance) {
    while (!ended) {
        if (Is(kind, name, advance)) return true;
        if (event.kind == kind && (!name || (event.name && std::strcmp(event.name, name) == 0))) {
            // Matched, but advancing ran out of events.
            return false;
        }
        if (!SkipElement()) return false;
    }
    return false;
}

} // namespace Velto
