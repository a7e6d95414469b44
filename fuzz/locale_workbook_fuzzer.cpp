// The locale workbook (spreadsheet XML) the dictionaries are kept in.
#include "fuzz_support.h"
#include "io/locale_editor.h"
#include "io/locale_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto stream = Velto::Fuzz::Stream(data, size);
    Velto::LocaleTextMap texts;
    (void)Velto::ReadWorkbook(*stream, texts, "ss:Worksheet");
    return 0;
}
