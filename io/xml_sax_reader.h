#pragma once
// A cursor over the events of a parser, for readers that want no node tree.
#include <memory>

#include "io/xml_sax_parser.h"

namespace Velto {

struct SXMLSaxReader {
    std::shared_ptr<CXMLSaxParser> parser;
    SXMLSaxEvent event;
    // True before Begin and once the events ran out.
    bool ended = true;

    // Keeps the parser and reads the first event.
    bool Begin(std::shared_ptr<CXMLSaxParser> source);
    bool Next();
    // Whether the current event has the kind (and the name, when one is given);
    // on a match with advance the next event is read.
    bool Is(int kind, const char* name, bool advance);
    // On an element start: passes over the whole element. On an end or a text:
    // reads the next event.
    bool SkipElement();
    // Skips elements until the current event matches as Is does.
    bool Find(int kind, const char* name, bool advance);
};

} // namespace Velto
