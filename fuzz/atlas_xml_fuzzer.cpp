// The XML atlas table, read through the atlas manager from an in-memory file.
#include "fuzz_support.h"
#include "io/kyve_atlas_manager.h"
#include "support/fake_data_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Test::FakeConfig config;
    Velto::Test::FakeLoadInfo loadInfo;
    Velto::Test::FakeDataFiles files;
    files.Add("atlas.xml", Velto::Fuzz::Text(data, size));
    Velto::CKyveAtlasManager manager(config, loadInfo, files);
    if (manager.ReadXmlAtlas("atlas.xml")) (void)manager.GetUVRect("a.png");
    return 0;
}
