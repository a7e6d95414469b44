#pragma once
// CTapIndicator: a transient visual. Played, it fires "OnPlay"; it removes
// itself from its hierarchy in the update after its end-event source
// reports its own end ("OnEnd", else "OnStop"), or right after loading when
// it has no usable source.
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/reference_ptr.h"

namespace Velto {

class CTapIndicator : public CHierarchyObject2D {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Play();
    // The function the source's end event calls.
    void OnTargetEnd() { ended_ = true; }
    bool HasEnded() const { return ended_; }

    void OnLoaded() override;
    void Update(float seconds) override;

    reference_ptr<CHierarchyObject> endEventSource;

private:
    bool ended_ = false;
};

// CLink: a data-only object naming a target object, possibly shared among locations.
class CLink : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool shared = false;
    std::string target;
};

} // namespace Velto
