#pragma once
// A recording stand-in for the diary button, registered as "CDiaryButton", until the
// button's class lands. It logs what the diary tells it into the game kit's log, when one
// is active, and counts the closings it is asked for.
#include "reflection/class_registration.h"
#include "scripting/targets/diary_targets.h"
#include "support/game_kit.h"
#include "widgets/widget.h"

#include <memory>
#include <string>

namespace Velto::Test {

// Registered as "CDiaryButton"; logs what the diary tells it.
class CRecordingDiaryButton : public CWidget, public IDiaryButtonTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    void OpenDiary() override { Log("open"); }
    void CloseDiary() override {
        ++closes;
        Log("close");
    }
    void QueueContentChangedScenario(const std::shared_ptr<CHierarchyObject>& tab) override {
        Log("content changed " + (tab ? tab->GetName() : std::string("(none)")));
    }
    void OnContentRead() override { Log("content read"); }
    void SetDiary(const std::shared_ptr<CHierarchyObject>& diary) override {
        Log("diary " + (diary ? diary->GetName() : std::string("(none)")));
    }
    bool IsOpenOrCloseScenarioPlaying() const override { return scenarioPlaying; }

    bool scenarioPlaying = false;
    int closes = 0;

private:
    static void Log(const std::string& line) {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("button " + line);
    }
};
VELTO_RTTI_CLASS_INLINE(CRecordingDiaryButton, CWidget, "CDiaryButton", 0);

} // namespace Velto::Test
