#pragma once
// The scripts' side of the evidence layer. The four conditions ask the live board and are
// false, whatever "Reverse" says, without one or when the reference they need is missing
// (CDedFinishedCondition reads an empty deduction as unfinished, so reversed it holds while a
// board exists). The actions collect a piece or an evidence object (now, at the end of the
// HUD's note scenario, or at the next entry of the object's scene), block or unblock a piece,
// and show widgets without counting as progress for the hints.
#include "reflection/reference_ptr.h"
#include "scripting/condition.h"
#include "scripting/show_hide_actions.h"

namespace Velto {

class CDeduction;
class CEvidence;
class CHierarchyObject2D;

class CEvidCollectedCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;

    reference_ptr<CHierarchyObject> evidence;
};

class CDedFinishedCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;

    reference_ptr<CDeduction> deduction;
};

// An evidence object stands for its piece.
class CIsEvidenceSetCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;

    reference_ptr<CHierarchyObject> target;
};

class CDeductionPossibleCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // "Any Deduction" asks the whole board and leaves "Deducton" unread.
    bool Check() override;

    reference_ptr<CDeduction> deduction;
    bool anyDeduction = true;
};

class CAddEvidenceAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsGameProgress() override;
    // With the note animation and the HUD's note scenario: true at once, the adding waits for
    // the scenario's end. Without either it adds now.
    bool Execute() override;
    // Registered; the note scenario's end calls it once and it lets go of the scenario.
    void DoAddEvidence();
    // An evidence object of this action's scene is picked up, one of another scene at the
    // next entry of its scene; a piece goes to the live board. True when something was done
    // or scheduled.
    bool CollectTarget();

    reference_ptr<CHierarchyObject2D> target;
    bool playNoteAnimation = false;
};

class CSetEvidenceBlockAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsGameProgress() override;
    bool Execute() override;
    // The piece itself, or an evidence object's piece; empty for anything else.
    std::shared_ptr<CEvidence> GetTargetEvidence() const;

    reference_ptr<CHierarchyObject2D> target;
    bool block = false;
};

// Shows what CShowAction shows; the hint system's probe passes over it.
class CM2NonGPAShowAction : public CShowAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool IsGameProgress() override { return false; }
};

} // namespace Velto
