#pragma once
// Conditions on the feature pack's services. Each asks its service afresh at every
// evaluation and is false (true when reversed) when the service is missing.
#include <cstdint>
#include <memory>

#include "scripting/condition.h"

namespace Velto {

class CFPIsNewsletterSentCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Check() override;
};

class CFPIsServiceLoggedInCondition : public CCondition {
public:
    static constexpr const char* kServiceName = "Service";
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;

    // The service kind: 1 the platform's game service, 2 the social network.
    std::int32_t service = 0;
};

class CFPIsRatingBannedCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Check() override;
};

class CFPIsRatedCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Check() override;
};

} // namespace Velto
