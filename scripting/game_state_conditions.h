#pragma once
// The conditions on the game as a whole: the active player profile (difficulty, progress,
// unlocked content, saved games, first run) and the project (collector's edition, main
// menu). Profiles come from the engine core's profile manager, the project is the
// condition's hierarchy owner; both are game classes, reached through
// scripting/targets/project.h.
#include "scripting/condition.h"

#include <cstdint>

namespace Velto {

// The classes of this kind without properties of their own share its empty registration.
class CGameStateCondition : public CCondition {
public:
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};

// Difficulty 2 or 3. Without a profile it fails in both senses.
class CIsExpertModeOn : public CGameStateCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Check() override;
};

// The profile's progress counter compared with "Reference Value". False without a profile.
class CGameProgressCondition : public CCondition {
public:
    static constexpr const char* kCompareMethodName = "Compare Method";
    static constexpr const char* kContentTypeName = "Content Type";
    static constexpr const char* kReferenceValueName = "Reference Value";
    enum CompareMethod : std::int32_t { kLess = 0, kLessOrEqual = 1, kEqual = 2, kGreaterOrEqual = 3, kGreater = 4 };

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // An unknown method never holds; a content other than 0 and 1 counts 0.
    bool Check() override;

    std::int32_t referenceValue = 0;
    std::int32_t compareMethod = kLess;
    std::int32_t contentType = 0;
};

// False without a profile.
class CCEContentEnabledCondition : public CGameStateCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Check() override;
};

class CExtrasEnabledCondition : public CGameStateCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Check() override;
};

// Holds before the profile manager exists; needs no active profile.
class CFirstRunCondition : public CGameStateCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Check() override;
};

// The active profile's saved game of the content (0 main, 1 collector's edition, 2 extras),
// or else its backup, exists and its package verifies. False without a profile and for a
// profile without a save index.
bool SaveGameExists(std::int32_t content);

// The active profile's saved game of "Content Type" (0 main, 1 collector's edition,
// 2 extras, others as 0), or else its backup, exists and its package verifies.
class CSaveExistsCondition : public CCondition {
public:
    static constexpr const char* kContentTypeName = "Content Type";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // False without a profile and for a profile without a save index.
    bool Check() override;

    std::int32_t contentType = 0;
};

// The project's collector's-edition flag; false without a project.
class CIsCECondition : public CGameStateCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Check() override;
};

// The current node is of kind 6. Anything else fails in both senses, so with "Reverse"
// the condition never holds.
class CIsInMainMenuCondition : public CGameStateCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Check() override;
};

// The project's in-main-menu flag of the last switch. Fails in both senses otherwise.
class CIsOpenedFromMainMenuCondition : public CGameStateCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Check() override;
};

// The two difficulty comparisons share "Difficulty Level"; false without a profile.
class CDifficultyCondition : public CCondition {
public:
    std::int32_t level = 0;

protected:
    static bool RegisterLevel(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* levelName);
};

class CIsDifficultyAboveCondition : public CDifficultyCondition {
public:
    static constexpr const char* kDifficultyLevelName = "Difficulty Level";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;
};

class CIsDifficultyBelowCondition : public CDifficultyCondition {
public:
    static constexpr const char* kDifficultyLevelName = "Difficulty Level";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;
};

} // namespace Velto
