#include "widgets/widget_highlighter.h"

#include <utility>

namespace Velto {
namespace {

WidgetHighlighterMaker& InstalledMaker() {
    static WidgetHighlighterMaker maker;
    return maker;
}

} // namespace

CWidgetHighlighter::CWidgetHighlighter(CWidget& widget, bool pulse) : widget_(widget), pulse_(pulse) {}
CWidgetHighlighter::~CWidgetHighlighter() = default;

void CWidgetHighlighter::Update(float) {}
bool CWidgetHighlighter::IsForCurrentLook() const { return true; }
void CWidgetHighlighter::Restart() {}
void CWidgetHighlighter::StartEnding() {}
float CWidgetHighlighter::GetFadeTime() const { return 0.0f; }
void CWidgetHighlighter::Detach() {}

void SetWidgetHighlighterMaker(WidgetHighlighterMaker maker) { InstalledMaker() = std::move(maker); }

std::unique_ptr<CWidgetHighlighter> MakeWidgetHighlighter(CWidget& widget, bool pulse) {
    if (const WidgetHighlighterMaker& maker = InstalledMaker())
        return maker(widget, pulse);
    return std::make_unique<CWidgetHighlighter>(widget, pulse);
}

} // namespace Velto
