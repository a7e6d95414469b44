#pragma once
// The cursor service: game code asks for cursors by layer, the highest layer is shown, either
// as the system arrow, as a cursor the platform back end builds from the picture, or drawn by
// the cursor object in the game's scene. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/math_types.h"

namespace Velto {

class CCursorObject;
class CCursorPreset;
class ICursorImpl;
class IKyve;

inline constexpr std::int32_t kCursorTypeCount = 35;
// What GetCursorTypeByName answers for a name that is no type.
inline constexpr std::int32_t kCursorTypeNone = 36;

// "Unknown" for an index outside 0..34.
const char* GetCursorTypeName(std::int32_t index);
// Exact, case-sensitive; kCursorTypeNone when no type has the name.
std::int32_t GetCursorTypeByName(const std::string& name);

enum ECursorDisplayMode : std::int32_t {
    CursorModeSystem = 0,
    CursorModeBackEnd = 1,
    CursorModeDrawn = 2,
};

struct SCursorDesc {
    // A cursor type name, an image path, "system" or empty.
    std::string name;
    // What the active preset gives for the type.
    std::string presetImage;
    // From the picture's centre.
    vec2 hotSpot{-1.0f, -1.0f};
    std::int32_t hotSpotType = 0;
    // Travels with the cursor for hint texts placed near it; unused here.
    vec2 hintContextOffset{0.0f, 0.0f};
    vec2 scale{1.0f, 1.0f};
    std::int32_t layer = -1;
    // Degrees.
    float rotation = 0.0f;
    color colour{1.0f, 1.0f, 1.0f, 1.0f};
    bool visible = true;
    std::int32_t displayMode = CursorModeSystem;
};

// The hot spot the type gives on a picture of w x h (hotSpotType 2..17); outHotSpot is kept
// for the other types.
void ApplyHotSpotType(std::int32_t hotSpotType, float width, float height, vec2& inOutHotSpot);

class ICursor {
public:
    virtual ~ICursor() = default;
    virtual void SetLayerVisible(std::int32_t layer, bool visible) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsLayerVisible(std::int32_t layer) = 0;
    virtual void RemoveLayer(std::int32_t layer) = 0;
    virtual SCursorDesc GetCurrentCursor() = 0;
    virtual SCursorDesc GetCursor(std::int32_t layer) = 0;
    virtual bool SetCursor(const SCursorDesc& description) = 0;
    virtual bool SetCursor(std::int32_t layer, const std::string& name, const vec2& scale, const vec2& hotSpot,
                           float rotation) = 0;
    virtual bool SetCursor(std::int32_t layer, const std::string& name, const vec2& scale) = 0;
    virtual bool SetCursor(std::int32_t layer, const std::string& name) = 0;
    virtual bool SetCursorType(std::int32_t layer, std::int32_t type) = 0;
    virtual void RegisterPreset(const std::shared_ptr<CCursorPreset>& preset) = 0;
    virtual void RegisterCustomPreset(const std::shared_ptr<CCursorPreset>& preset) = 0;
    virtual void SetCursorObject(const std::shared_ptr<CCursorObject>& object) = 0;
    virtual std::string GetCursorImage(const std::string& name, bool custom) = 0;
    virtual vec2 GetCursorSize() = 0;
    virtual bool GetUseCustomPresets() = 0;
    virtual void SetUseCustomPresets(bool use) = 0;
    virtual void RefreshSystemCursor() = 0;
    // False while the current cursor is drawn.
    virtual bool IsSystemCursor() = 0;
    virtual void ForwardBackEndNotice() = 0;
    virtual std::int32_t ForwardBackEndQuery() = 0;
    // The current layer's description itself; the default layer -1 is made when none is set.
    virtual SCursorDesc& GetCurrentLayerRecord() = 0;

    // The project update, every frame.
    virtual void UpdateAnimation(float seconds) = 0;
    // The input service: the pointer entered the window, or left it.
    virtual void ReapplyIfReady() = 0;
    virtual void HideDrawnCursor() = 0;
};

class CCursor final : public ICursor {
public:
    // The back end the platform calls for: the simulator's on the touch platforms (2..6) or
    // while touch is simulated with the mouse, else the Windows one. Without a core, none.
    static std::shared_ptr<ICursorImpl> ChooseBackEnd(IKyve* core);
    // Reads "streaming" of the game description through the core's JSON manager.
    static bool ReadStreaming(IKyve* core);

    CCursor(std::shared_ptr<ICursorImpl> backEnd, bool streaming);
    ~CCursor() override;

    void SetLayerVisible(std::int32_t layer, bool visible) override;
    void SetVisible(bool visible) override;
    bool IsLayerVisible(std::int32_t layer) override;
    void RemoveLayer(std::int32_t layer) override;
    SCursorDesc GetCurrentCursor() override { return GetCurrentLayerRecord(); }
    SCursorDesc GetCursor(std::int32_t layer) override;
    bool SetCursor(const SCursorDesc& description) override;
    bool SetCursor(std::int32_t layer, const std::string& name, const vec2& scale, const vec2& hotSpot,
                   float rotation) override;
    bool SetCursor(std::int32_t layer, const std::string& name, const vec2& scale) override;
    bool SetCursor(std::int32_t layer, const std::string& name) override;
    bool SetCursorType(std::int32_t layer, std::int32_t type) override;
    void RegisterPreset(const std::shared_ptr<CCursorPreset>& preset) override;
    void RegisterCustomPreset(const std::shared_ptr<CCursorPreset>& preset) override;
    void SetCursorObject(const std::shared_ptr<CCursorObject>& object) override;
    std::string GetCursorImage(const std::string& name, bool custom) override;
    vec2 GetCursorSize() override;
    bool GetUseCustomPresets() override { return useCustomPresets_; }
    void SetUseCustomPresets(bool use) override;
    void RefreshSystemCursor() override;
    bool IsSystemCursor() override;
    void ForwardBackEndNotice() override;
    std::int32_t ForwardBackEndQuery() override;
    SCursorDesc& GetCurrentLayerRecord() override;
    void UpdateAnimation(float seconds) override;
    void ReapplyIfReady() override;
    void HideDrawnCursor() override;

    const std::shared_ptr<ICursorImpl>& GetBackEnd() const { return backEnd_; }
    std::shared_ptr<CCursorObject> GetCursorObject() const { return cursorObject_.lock(); }
    bool IsStreaming() const { return streaming_; }

private:
    void OfferPreset(std::weak_ptr<CCursorPreset>& slot, const std::shared_ptr<CCursorPreset>& preset, bool custom);
    std::shared_ptr<CCursorPreset> ActivePreset() const;
    void ApplyPresetToDescription(SCursorDesc& description);
    void ApplyPresets();
    vec2 ComputeHotSpot(const SCursorDesc& description);
    bool ApplyCurrentCursor();
    // The arrow, shown as the system cursor in use; the result is the one given.
    bool ShowArrow(SCursorDesc& description, bool result);
    void ApplyVisibility();
    bool IsCurrentLayer(std::int32_t layer) const;

    std::shared_ptr<ICursorImpl> backEnd_;
    std::weak_ptr<CCursorObject> cursorObject_;
    std::weak_ptr<CCursorPreset> normalPreset_;
    std::weak_ptr<CCursorPreset> customPreset_;
    std::map<std::int32_t, SCursorDesc> layers_;
    bool useCustomPresets_ = true;
    bool visible_ = true;
    bool streaming_ = false;
};

} // namespace Velto
