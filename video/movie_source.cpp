/*
 * Turns a texture name into an opened element. CreateAnimatedElement tries stop motion first and a
 * movie second, and either path hands back an element only after its Open succeeded. For a movie,
 * the extension in the name merely shows that a movie is meant; the first existing file among the
 * known kinds picks the decoder. The WebM and Ogg decoders get a file source that goes through the
 * graphics file access, while the DXVA decoder is made without one.
 */
#include "video/movie_source.h"

#include "Source/LowLevel/gfx_file_system.h"
#include "gfx/animated_element.h"
#include "video/dxva_decoder.h"
#include "video/gfx_movie_panel.h"
#include "video/movie_file_source.h"
#include "video/ogg_decoder.h"
#include "video/stop_motion_panel.h"
#include "video/webm_decoder.h"

namespace Velto {

namespace {

// Holds no state: the file access is fetched anew for each read, and OpenRead gives null while
// there is none.
class CGfxMovieFiles final : public IMovieFileSource {
public:
    bool FileExists(const std::string& name) override { return GfxFileExists(name); }
    std::shared_ptr<IStreamReader> OpenRead(const std::string& name) override {
        const std::shared_ptr<IGfxFileAccess> access = GetGfxFileAccess();
        return access ? access->OpenRead(name, 0) : nullptr;
    }
};

enum class EMovieKind { Webm, Ogg, DirectShow, Bink };

struct SMovieKind {
    const char* extension;
    EMovieKind kind;
};

// Searched in this order, both to recognise a movie name and to pick the file.
constexpr SMovieKind kMovieKinds[] = {
    {".webm", EMovieKind::Webm},
    {".ogv", EMovieKind::Ogg},
    {".mp4", EMovieKind::DirectShow},
    {".bink", EMovieKind::Bink},
};

std::shared_ptr<CGfxMoviePanel> MakeMoviePanel(EMovieKind kind) {
    switch (kind) {
    case EMovieKind::Webm:
        return std::make_shared<CGfxMoviePanel>(CreateWebmDecoder());
    case EMovieKind::Ogg:
        return std::make_shared<CGfxMoviePanel>(CreateOggDecoder());
    case EMovieKind::DirectShow: {
        auto panel = std::make_shared<CGfxMoviePanel>(CreateDXVADecoder());
        panel->SetClampAddressing(true);
        return panel;
    }
    case EMovieKind::Bink:
        break;
    }
    // Recognised, but there is no decoder for it: its Open fails.
    return std::make_shared<CGfxMoviePanel>(nullptr);
}

} // namespace

std::shared_ptr<IMovieFileSource> MakeGfxMovieFiles() { return std::make_shared<CGfxMovieFiles>(); }

std::shared_ptr<CMovieDecoder> CreateWebmDecoder() { return std::make_shared<CWebmDecoder>(MakeGfxMovieFiles()); }
std::shared_ptr<CMovieDecoder> CreateOggDecoder() { return std::make_shared<COggDecoder>(MakeGfxMovieFiles()); }
std::shared_ptr<CMovieDecoder> CreateDXVADecoder() { return std::make_shared<CDXVADecoder>(); }

// The extension may stand anywhere in the name. A failed Open gives empty as well, and
// CreateAnimatedElement then goes on to the movie kinds.
std::shared_ptr<CGfxAnimatedElement> CreateStopMotionElement(const std::string& name) {
    if (name.find(".kyveimage") == std::string::npos)
        return nullptr;
    auto element = std::make_shared<CGfxStopMotionPanel>();
    if (!element->Open(name))
        return nullptr;
    return element;
}

std::shared_ptr<CGfxMoviePanel> CreateMovieElement(const std::string& name) {
    bool recognised = false;
    for (const SMovieKind& kind : kMovieKinds)
        recognised = recognised || name.find(kind.extension) != std::string::npos;
    // Without this test a still picture such as logo.png would turn into a movie whenever a
    // logo.webm lay beside it.
    if (!recognised)
        return nullptr;
    const std::string::size_type dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    // For "intro.mp4" the base is "intro"; if intro.ogv and intro.mp4 both exist, .ogv comes first
    // and the Ogg decoder plays it.
    for (const SMovieKind& kind : kMovieKinds) {
        const std::string file = base + kind.extension;
        if (!GfxFileExists(file))
            continue;
        // No fall-back to a later kind when the chosen file does not open.
        std::shared_ptr<CGfxMoviePanel> panel = MakeMoviePanel(kind.kind);
        if (!panel->Open(file))
            return nullptr;
        return panel;
    }
    return nullptr;
}

std::shared_ptr<CGfxAnimatedElement> CreateAnimatedElement(const std::string& name) {
    if (std::shared_ptr<CGfxAnimatedElement> element = CreateStopMotionElement(name))
        return element;
    return CreateMovieElement(name);
}

void InstallAnimatedElementFactory() { SetAnimatedElementFactory(&CreateAnimatedElement); }

} // namespace Velto
