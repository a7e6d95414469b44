// The XML event reader: every event of the document, skipping the first element's children.
#include "fuzz_support.h"
#include "io/xml_sax_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto stream = Velto::Fuzz::Stream(data, size);
    Velto::SXMLSaxReader reader;
    if (!reader.Begin(Velto::ParseXML(stream.get()))) return 0;
    if (reader.Is(Velto::SXMLSaxEvent::ElementStart, nullptr, true)) {
        (void)reader.Find(Velto::SXMLSaxEvent::ElementStart, "sprite", false);
        (void)reader.SkipElement();
    }
    for (int events = 0; events < 1000000 && !reader.ended; ++events) {
        (void)reader.event.FindAttribute("name");
        if (!reader.Next()) break;
    }
    return 0;
}
