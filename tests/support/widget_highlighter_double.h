/*
 * Replaces the highlighters that widgets create with ones that write their calls to a shared list.
 * The maker installed by HighlighterRecording hands each highlighter a reference to its log, and
 * even the destructor writes there, so the recording must outlive every highlighter it made.
 */
#pragma once
// A highlighter that records what the widget asks of it, with a settable ending time; installed
// as the widgets' highlighter maker for the life of a HighlighterRecording.
#include <memory>
#include <string>
#include <vector>

#include "widgets/widget.h"
#include "widgets/widget_highlighter.h"

namespace Velto::Test {

class CRecordingHighlighter final : public CWidgetHighlighter {
public:
    CRecordingHighlighter(CWidget& widget, bool pulse, std::vector<std::string>& log, float fadeTime)
        : CWidgetHighlighter(widget, pulse), name_(widget.GetName()), log_(log), fadeTime_(fadeTime) {
        // The name was copied above, so later entries, "freed" included, do not need the widget.
        Log(pulse ? "made pulsing" : "made");
    }
    ~CRecordingHighlighter() override { Log("freed"); }

    // Updates are counted, not logged, which keeps the log independent of the number of frames.
    void Update(float) override { ++updates; }
    void Restart() override { Log("restart"); }
    void BeginShrink() override { Log("ending"); }
    float GetShrinkTime() const override { return fadeTime_; }
    void Detach() override { Log("detach"); }

    int updates = 0;

private:
    void Log(const std::string& what) { log_.push_back(name_ + " " + what); }

    std::string name_;
    std::vector<std::string>& log_;
    float fadeTime_;
};

class HighlighterRecording {
public:
    explicit HighlighterRecording(float fadeTime = 0.15f) {
        SetWidgetHighlighterMaker([this, fadeTime](CWidget& widget, bool pulse) {
            return std::make_unique<CRecordingHighlighter>(widget, pulse, log, fadeTime);
        });
    }
    // Clears the maker and does not bring back an earlier one, so recordings should not be nested.
    ~HighlighterRecording() { SetWidgetHighlighterMaker(nullptr); }
    HighlighterRecording(const HighlighterRecording&) = delete;
    HighlighterRecording& operator=(const HighlighterRecording&) = delete;

    std::vector<std::string> log;
};

} // namespace Velto::Test
