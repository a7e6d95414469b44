#pragma once
// CLogicObject: a panel that takes part in its scene's life cycle. Entering and leaving its
// hierarchy fires "OnEnter" and "OnLeave", and until the object has been left once also
// "OnFirstEnter" and "OnFirstLeave"; that the first leave happened is kept in the saved flag
// "FirstEnterLeave". It declares the operations through which the game talks to interactive
// content without knowing its class (activity, use, resume and suspend); subclasses register
// the use operations under the script names "UseObject" and "UseOnObject".
#include "scripting/targets/game_objects.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CLogicObject : public CPanel, public ILogicObjectTarget {
public:
    static constexpr std::uint32_t kFirstEnterLeave = 0x400;

    CLogicObject();
    ~CLogicObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsActive() const override;
    // The object's zoom content is the one open now and that content is active.
    virtual bool IsInOpenZoom() const;
    // The argument is not read by any implementation.
    virtual void UseObject(const std::shared_ptr<CHierarchyObject>& unused);
    // The item used on this object; the base only lets it go.
    virtual void UseOnObject(std::shared_ptr<CHierarchyObject> item);
    // A zoom content resumes and suspends the logic objects it holds as it opens and closes.
    virtual void Resume();
    virtual void Suspend();
    virtual bool IsEffectRunning() const;

    void OnEnter() override;
    void OnLeave() override;
    void OnLoaded() override;

    // Set until the first leave.
    bool IsFirstEnterLeavePending() const { return (objectFlags_ & kFirstEnterLeave) != 0; }
};

} // namespace Velto
