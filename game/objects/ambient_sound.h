#pragma once
// CAmbientSound: one background sound of a location, played while its conditions hold with
// its own volume, pitch and pan, and moved to a second volume and pan while a close-up is
// open. CZoomAmbientSound belongs to one close-up: it uses its zoom values only while that
// close-up is open, and starts or ends as its volume crosses zero. The location starts,
// moves and stops them (game/objects/location.h).
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CSoundInstance;
class CZoomContent;

class CAmbientSound : public CHierarchyObject {
public:
    static constexpr std::uint32_t kAllConditionsMustBeTrue = 0x20000000;
    // Set: the zoom values follow the normal ones when loaded (data older than them).
    static constexpr std::uint32_t kCompatibility = 0x1;
    // Seconds of the move to the zoom or normal values.
    static constexpr float kZoomFadeSeconds = 0.5f;

    CAmbientSound();
    ~CAmbientSound() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Plays the sound unless its conditions fail or its volume for the zoom is 0. True as
    // well when it already plays (untouched) or a scene switch is pending (nothing plays).
    virtual bool Start(const std::shared_ptr<CHierarchyObject>& zoomContent);
    // Fades a held sound to the zoom values (a content given) or the normal ones.
    virtual void OnZoomChanged(const std::shared_ptr<CHierarchyObject>& zoomContent);
    // Ends a held sound at once; true when there was one.
    virtual bool Stop();
    virtual float GetVolumeFor(const std::shared_ptr<CHierarchyObject>& zoomContent) const;
    virtual float GetPanFor(const std::shared_ptr<CHierarchyObject>& zoomContent) const;

    void Destroy() override;
    void OnLoaded() override;
    // In an editor hierarchy a designer's change of a volume or pan clears "Compatibility".
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    bool AreAllConditionsRequired() const { return (objectFlags_ & kAllConditionsMustBeTrue) != 0; }
    bool IsCompatibility() const { return (objectFlags_ & kCompatibility) != 0; }
    void SetCompatibility(bool on) {
        objectFlags_ = on ? (objectFlags_ | kCompatibility) : (objectFlags_ & ~kCompatibility);
    }
    const std::shared_ptr<CSoundInstance>& GetPlayingSound() const { return playing_; }

    std::string sound;
    float volume = 1.0f;
    float zoomVolume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    float zoomPan = 0.0f;

protected:
    std::shared_ptr<CSoundInstance> playing_;
};

class CZoomAmbientSound : public CAmbientSound {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    ~CZoomAmbientSound() override;

    // Fades a playing sound to the volume for the zoom, ends it when that is 0, and starts
    // it silent and fades it in when it was not playing and the volume is above 0.
    void OnZoomChanged(const std::shared_ptr<CHierarchyObject>& zoomContent) override;
    // The zoom values only for the close-up "Zoom content" names.
    float GetVolumeFor(const std::shared_ptr<CHierarchyObject>& zoomContent) const override;
    float GetPanFor(const std::shared_ptr<CHierarchyObject>& zoomContent) const override;

    // The first-level close-up.
    reference_ptr<CZoomContent> zoomContentRef;

private:
    bool IsOwnZoom(const std::shared_ptr<CHierarchyObject>& zoomContent) const;
};

} // namespace Velto
