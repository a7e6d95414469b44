#pragma once
// A recording subclass of the diary button, registered under a name of its own. It logs what
// the diary tells it into the game kit's log, when one is active, in place of opening and
// closing, and counts the closings it is asked for.
#include "game/diary/diary_button.h"
#include "reflection/class_registration.h"
#include "scripting/targets/diary_targets.h"
#include "support/game_kit.h"
#include "widgets/widget.h"

#include <memory>
#include <string>

namespace Velto::Test {

// Registered as "CTestRecordingDiaryButton"; logs what the diary tells it.
class CRecordingDiaryButton : public CDiaryButton {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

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
        CDiaryButton::SetDiary(diary);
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
VELTO_RTTI_CLASS_INLINE(CRecordingDiaryButton, CDiaryButton, "CTestRecordingDiaryButton", 0);

} // namespace Velto::Test
