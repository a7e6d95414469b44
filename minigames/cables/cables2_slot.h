#pragma once
// CCables2MGSlot: a socket of the slot cable puzzle, placed by the designer. A plug in it is its
// child at its origin. Sockets come in linked pairs, set by the board set-up from the cables'
// final slots.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>

namespace Velto {

class CCables2MGConnector;

class CCables2MGSlot : public CPanel {
public:
    CCables2MGSlot();
    ~CCables2MGSlot() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual std::shared_ptr<CCables2MGSlot> GetLinkedSlot() const { return linked_.Lock(); }
    virtual void SetLinkedSlot(const std::shared_ptr<CCables2MGSlot>& slot) { linked_ = slot; }

    std::shared_ptr<CCables2MGConnector> GetConnector() const { return connector_.Lock(); }
    // A free plug into this free socket; "OnInsertedOK" or "OnInsertedWrong" by its cable.
    bool InsertConnector(const std::shared_ptr<CCables2MGConnector>& plug, bool resetPosition);
    // This socket's plug into the target, a plug there first coming into this one.
    bool MoveConnectorTo(const std::shared_ptr<CCables2MGSlot>& target, bool allowSwap, bool resetPosition);

private:
    reference_ptr<CCables2MGConnector> connector_;
    reference_ptr<CCables2MGSlot> linked_;
};

} // namespace Velto
