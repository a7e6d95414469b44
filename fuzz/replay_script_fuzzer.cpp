// Replay scripts: any text parsed into events, or refused with a message naming its line.
#include "app/replay/replay_script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::SReplayScript script;
    std::string error;
    if (!Velto::ParseReplayScript(Velto::Fuzz::Text(data, size), "fuzz.replay", script, error) &&
        error.rfind("fuzz.replay:", 0) != 0)
        __builtin_trap();
    return 0;
}
