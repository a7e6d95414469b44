// JSON documents.
#include <memory>

#include "fuzz_support.h"
#include "io/json_manager.h"

// Malformed JSON is a normal outcome: the parse result is dropped and the run returns 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<Velto::CJSONNode> root;
    (void)Velto::ParseJSONDocument(Velto::Fuzz::Text(data, size), root);
    return 0;
}
