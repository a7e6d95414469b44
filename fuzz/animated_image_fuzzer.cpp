// Animated image descriptions.
#include "fuzz_support.h"
#include "io/kyve_image_parser.h"
#include "support/fake_data_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Test::FakeDataFiles files;
    // The name must match the one parsed below, because the parser is given the input only through
    // this file set.
    files.Add("anim.kyveimage", Velto::Fuzz::Text(data, size));
    Velto::CKyveImageParser parser(files);
    (void)parser.ParseAnimatedImage("anim.kyveimage");
    return 0;
}
