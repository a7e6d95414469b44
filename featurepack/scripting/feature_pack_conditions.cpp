/*
 * Answers four yes-or-no questions for scripts by asking the newsletter, credentials and rating
 * services. Each Check fetches its service through the shared helpers and tests the pointer before
 * the call, so a missing library, hub or service ends as false and not as a null call.
 */
#include "featurepack/scripting/feature_pack_conditions.h"

#include "featurepack/scripting/feature_pack_action.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CFPIsNewsletterSentCondition, CCondition, "CFPIsNewsletterSentCondition", 0);
VELTO_RTTI_CLASS(CFPIsServiceLoggedInCondition, CCondition, "CFPIsServiceLoggedInCondition", 0);
VELTO_RTTI_CLASS(CFPIsRatingBannedCondition, CCondition, "CFPIsRatingBannedCondition", 0);
VELTO_RTTI_CLASS(CFPIsRatedCondition, CCondition, "CFPIsRatedCondition", 0);

bool CFPIsNewsletterSentCondition::Check() {
    const auto newsletter = GetFeaturePackService(&IFeaturePack::GetNewsletterService);
    return newsletter && newsletter->IsSent();
}

// Only this condition has a field of its own to register; the other three take no settings.
bool CFPIsServiceLoggedInCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return SetFieldDescription(classInfo->AddField(CreateIntField(
                                   "", kServiceName, VELTO_FIELD_OFFSET(CFPIsServiceLoggedInCondition, service))),
                               "Kind of the credentials to use for the Condition.") != nullptr;
}

// The stored kind picks the service, so one class covers several: with 2 it asks whether the
// player is logged in to the social network.
bool CFPIsServiceLoggedInCondition::Check() {
    const std::shared_ptr<ICredentialsService> credentials = GetFeaturePackCredentials(service);
    return credentials && credentials->IsLoggedIn();
}

bool CFPIsRatingBannedCondition::Check() {
    const auto rating = GetFeaturePackService(&IFeaturePack::GetRatingService);
    return rating && rating->IsBanned();
}

bool CFPIsRatedCondition::Check() {
    const auto rating = GetFeaturePackService(&IFeaturePack::GetRatingService);
    return rating && rating->IsRated();
}

} // namespace Velto
