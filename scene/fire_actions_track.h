#pragma once
// CFireActionsTrack: a track of value-less keys whose "OnFire" event actions
// run when its clock passes them, in either direction, or all at once when
// the track is finished or seeked over them. Its keys stay key children.
#include "scene/track.h"

namespace Velto {

class CFireActionsTrack : public CTrack {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    void Update(float seconds) override;
    void Start(float time, bool forward) override;
    void SortKeys() override;
    void SetPaused(bool paused) override;
    float GetDuration() override;
    void Finish(float t, std::int32_t mode) override;
    void StopAt(float t) override;
    void Seek(float t) override;
    void OnLoaded() override {}
    bool CanCompact() const override { return false; }

private:
    // The highest key index whose time is at or before t; -1 when none.
    std::int32_t LastKeyAtOrBefore(float t) const;
    void Fire(std::int32_t index);
};

} // namespace Velto
