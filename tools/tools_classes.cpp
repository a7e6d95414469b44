/*
 * Calls StaticClassInfo on each listed build settings class and ignores what comes back; the
 * reference itself is what matters, since a static linker drops object files that nothing names.
 */
#include "tools/tools_classes.h"

#include "tools/buildsettings/build.h"
#include "tools/buildsettings/build_settings.h"
#include "tools/buildsettings/deployment.h"
#include "tools/buildsettings/resources_location.h"
#include "tools/buildsettings/resources_set.h"

namespace Velto {

// A build settings class added to the library needs its own call here; otherwise a program that
// meets it only through reflection may link without it.
void RegisterToolsClasses() {
    CBuildSettings::StaticClassInfo();
    CBuildSettings_Root::StaticClassInfo();
    CBuildSettings_ResSetDefinitions::StaticClassInfo();
    CBuildSettings_ResSetGroup::StaticClassInfo();
    CBuildSettings_BuildDefinitions::StaticClassInfo();
    CBuildSettings_ResourcesSetBase::StaticClassInfo();
    CBuildSettings_Textures::StaticClassInfo();
    CBuildSettings_Fonts::StaticClassInfo();
    CBuildSettings_Texts::StaticClassInfo();
    CBuildSettings_Sounds::StaticClassInfo();
    CBuildSettings_Videos::StaticClassInfo();
    CBuildSettings_ResourcesSet::StaticClassInfo();
    CBuildSettings_Parameters::StaticClassInfo();
    CBuildSettings_Build::StaticClassInfo();
    CBuildSettings_Deployment::StaticClassInfo();
    CBuildSettings_ResourcesLocation::StaticClassInfo();
}

} // namespace Velto
