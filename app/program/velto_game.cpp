// The game program: the application host on the engine, started on the data beside the
// program ("Game" and the .kyve settings). It takes no command-line options.
//
// Tooling: VELTO_EXIT_AFTER_FRAMES and VELTO_EXIT_AFTER_SECONDS close the window after that
// many ticks or seconds, so scripted and headless runs end on their own.
#include <cstdlib>

#include "app/application.h"
#include "app/kyve_engine.h"

namespace {

double EnvNumber(const char* name) {
    const char* text = std::getenv(name);
    return text ? std::strtod(text, nullptr) : 0.0;
}

} // namespace

int main() {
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
