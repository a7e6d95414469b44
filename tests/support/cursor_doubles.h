/*
 * Lets a test check which cursor and cursor text the code under test asked for, without drawing
 * anything. The SetCursor overloads and SetCursorType all end in Record, which appends to one list
 * in call order. The HUD keeps both the text now shown and a log of the calls.
 * CursorTextHudInstallation makes a HUD the one that SetCursorTextHud registers, while a
 * RecordingCursor has to be handed over by the test itself.
 */
#pragma once
// A cursor service that records every layer request as "<layer>:<name>", and a HUD whose
// cursor text records what it is asked to show and hide.
#include "input/cursor.h"
#include "widgets/cursor_text_hud.h"

#include <string>
#include <vector>

namespace Velto::Test {

// Requests do not change current: a test that needs a certain cursor reported back sets that field
// itself. Visibility, preset and animation calls leave no trace.
class RecordingCursor final : public ICursor {
public:
    void SetLayerVisible(std::int32_t, bool) override {}
    void SetVisible(bool) override {}
    bool IsLayerVisible(std::int32_t) override { return true; }
    void RemoveLayer(std::int32_t) override {}
    SCursorDesc GetCurrentCursor() override { return current; }
    SCursorDesc GetCursor(std::int32_t) override { return current; }
    bool SetCursor(const SCursorDesc& description) override { return Record(description.layer, description.name); }
    // The vectors and the number are dropped, so a test cannot tell this overload from the shorter
    // ones.
    bool SetCursor(std::int32_t layer, const std::string& name, const vec2&, const vec2&, float) override {
        return Record(layer, name);
    }
    bool SetCursor(std::int32_t layer, const std::string& name, const vec2&) override { return Record(layer, name); }
    bool SetCursor(std::int32_t layer, const std::string& name) override { return Record(layer, name); }
    bool SetCursorType(std::int32_t layer, std::int32_t type) override {
        // Stored under the type's name, so the entry equals that of a request made with the same
        // name directly.
        return Record(layer, GetCursorTypeName(type));
    }
    void RegisterPreset(const std::shared_ptr<CCursorPreset>&) override {}
    void RegisterCustomPreset(const std::shared_ptr<CCursorPreset>&) override {}
    void SetCursorObject(const std::shared_ptr<CCursorObject>&) override {}
    std::string GetCursorImage(const std::string&, bool) override { return std::string(); }
    vec2 GetCursorSize() override { return {}; }
    bool GetUseCustomPresets() override { return false; }
    void SetUseCustomPresets(bool) override {}
    void RefreshSystemCursor() override {}
    bool IsSystemCursor() override { return true; }
    void ForwardBackEndNotice() override {}
    std::int32_t ForwardBackEndQuery() override { return 0; }
    // Hands out current itself, so what a caller changes through it shows in later
    // GetCurrentCursor and GetCursor results.
    SCursorDesc& GetCurrentLayerRecord() override { return current; }
    void UpdateAnimation(float) override {}
    void ReapplyIfReady() override {}
    void HideDrawnCursor() override {}

    std::vector<std::string> requests;
    SCursorDesc current;

private:
    // Layer 2 with the name "hand" is stored as "2:hand". The result is always true, so callers
    // never see a refused cursor.
    bool Record(std::int32_t layer, const std::string& name) {
        requests.push_back(std::to_string(layer) + ":" + name);
        return true;
    }
};

class RecordingCursorTextHud final : public ICursorTextHud {
public:
    void ShowCursorText(const std::string& text, const color& colour, const std::string& background) override {
        shown = text;
        // Of the colour only the red component is logged.
        log.push_back("show " + text + " " + std::to_string(colour.r) + " " + background);
    }
    void HideCursorText() override {
        // Hiding and showing an empty text both leave shown empty; the log tells them apart.
        shown.clear();
        log.push_back("hide");
    }
    std::string GetCursorText() const override { return shown; }

    std::string shown;
    std::vector<std::string> log;
};

// Installs the HUD for its lifetime.
class CursorTextHudInstallation {
public:
    // The HUD is not owned and must outlive this object.
    explicit CursorTextHudInstallation(ICursorTextHud* hud) { SetCursorTextHud(hud); }
    // Clears the HUD and does not bring back an earlier one, so installations should not be
    // nested.
    ~CursorTextHudInstallation() { SetCursorTextHud(nullptr); }
    // A copy's destructor would uninstall the HUD while the first object still lives.
    CursorTextHudInstallation(const CursorTextHudInstallation&) = delete;
    CursorTextHudInstallation& operator=(const CursorTextHudInstallation&) = delete;
};

} // namespace Velto::Test
