// The game program: the application host on the engine, started on the data beside the
// program ("Game" and the .kyve settings). It takes no command-line options.
//
// Tooling: VELTO_EXIT_AFTER_FRAMES and VELTO_EXIT_AFTER_SECONDS close the window after that
// many ticks or seconds, so scripted and headless runs end on their own. VELTO_LOG=warning
// (or error, info) prints the engine's messages of that level and above on stderr; without
// it they are dropped.
#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "app/kyve_engine.h"
#include "core/log.h"

namespace {

double EnvNumber(const char* name) {
    const char* text = std::getenv(name);
    return text ? std::strtod(text, nullptr) : 0.0;
}

} // namespace

int main() {
    if (const char* level = std::getenv("VELTO_LOG"); level && *level) {
        if (const int minimum = Velto::LogLevelFromName(level))
            Velto::SetLogSink(Velto::MakeStderrLogSink("velto_game", minimum));
        else
            std::fprintf(stderr, "velto_game: VELTO_LOG=%s is none of info, warning, error; nothing is logged\n", level);
    }
    std::shared_ptr<Velto::Application> application =
        Velto::CreateApplication(Velto::CreateKyveEngine(), nullptr, u"");
    if (!application)
        return -1;
    application->SetCloseAfter(static_cast<int>(EnvNumber("VELTO_EXIT_AFTER_FRAMES")),
                               EnvNumber("VELTO_EXIT_AFTER_SECONDS"));
    int exitCode = application->Run();
    application.reset();
    return exitCode;
}
