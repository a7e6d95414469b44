/*
 * Holds the choices of one build with their defaults; the getters return them as stored. A new
 * node asks for the fullest content: CE, strategy guide, best quality and all languages, with the
 * build cache and unpacked resources off.
 */
#pragma once
// The parameters of a build: what the package-preparing tool includes and where it stores
// the packages.
#include <string>

#include "tools/buildsettings/build_settings.h"

namespace Velto {

class CBuildSettings_Parameters : public CBuildSettings {
public:
    CBuildSettings_Parameters();
    ~CBuildSettings_Parameters() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IncludesCe() const { return ce_; }
    bool IsFinalQuality() const { return finalQuality_; }
    const std::string& GetLanguages() const { return languages_; }
    const std::string& GetPublisher() const { return publisher_; }
    const std::string& GetPackagesSavePath() const { return packagesSavePath_; }
    bool IsBuildCacheEnabled() const { return buildCache_; }
    bool AreResourcesUnpacked() const { return resourcesUnpacked_; }
    // Answers the switch alone, though the field's description ties the guide to a CE build: with
    // ce_ false this can still be true.
    bool IncludesStrategyGuide() const { return strategyGuide_; }

private:
    bool ce_ = true;
    bool finalQuality_ = true;
    std::string languages_ = "all";
    std::string publisher_ = "ZW";
    // A relative path with its closing slash; the getter adds neither a root nor a separator.
    std::string packagesSavePath_ = "veltobuild/packs/";
    bool buildCache_ = false;
    bool resourcesUnpacked_ = false;
    bool strategyGuide_ = true;
};

} // namespace Velto
