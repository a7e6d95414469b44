// Sound scripts: the XML read into a sound tree, which is played for a few updates, its
// file names collected, and written back as XML.
#include "audio/sound/sound_tree.h"
#include "fuzz_support.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::shared_ptr<Velto::IXMLNode> root = Velto::LoadXML(Velto::Fuzz::Stream(data, size).get());
    if (!root)
        return 0;
    auto instance = std::make_shared<Velto::CSoundInstance>();
    if (!instance->LoadFromXml(root.get()))
        return 0;
    instance->Play();
    for (int i = 0; i < 4; ++i)
        instance->Update(0.25f);
    std::vector<std::string> names;
    instance->CollectFileNames(names);
    (void)instance->CloneInstance(false);
    instance->Stop();
    const std::shared_ptr<Velto::IXMLNode> written = Velto::CreateXMLNode();
    written->SetName("CSoundInstance");
    if (instance->SaveToXml(written.get())) {
        Velto::CMemoryStreamWriter out;
        written->WriteXML(&out);
    }
    return 0;
}
