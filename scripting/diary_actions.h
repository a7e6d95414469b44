#pragma once
// The diary actions: the diary button's input, opening and closing the diary, a tab's
// pages, showing one tab, unlocking an entry, unlocking and completing objectives through
// the page generator above them. Each answers false when its reference gives nothing.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

// Keeps the first CDiary of its hierarchy once found; searches again while it has none.
class CActivateDiaryButtonAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;
    std::shared_ptr<CHierarchyObject> FindDiary();

    bool activate = true;

private:
    std::weak_ptr<CHierarchyObject> diary_;
};

class COpenCloseDiaryAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CHierarchyObject> diaryButton;
    bool open = false;
};

// True also when there is no page to turn to.
class CChangeDiaryPageAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CHierarchyObject> diaryTab;
    bool showNextPage = false;
};

class CSwitchDiaryPageAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CHierarchyObject> diaryTab;
};

// A tab of no diary shows nothing; the answer is still true.
class CShowDiaryTabAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CHierarchyObject> target;
};

class CUnlockDiaryEntryAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CHierarchyObject> target;
};

// The page generator is the objective's nearest CDiaryPageGenerator ancestor, found on
// first use and kept (not saved) while it lives. Not a reflected class of its own: both
// actions register directly under CActionLogic.
class CDiaryObjectiveAction : public CActionLogic {
public:
    void FindObjectivePageGenerator();
    const reference_ptr<CHierarchyObject>& GetPageGenerator() const { return pageGenerator_; }

    reference_ptr<CHierarchyObject> target;

protected:
    reference_ptr<CHierarchyObject> pageGenerator_;
};

class CUnlockDiaryObjectiveAction : public CDiaryObjectiveAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
};

class CCompleteDiaryObjectiveAction : public CDiaryObjectiveAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;
};

} // namespace Velto
