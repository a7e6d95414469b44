/*
 * Forwards each look-up unchanged to core/resource_names.h, whose numbering and fallbacks thus
 * reach the load description as they are.
 */
#include "core/load_info_names.h"

#include "core/resource_names.h"

namespace Velto {

int SceneTypeFromName(const std::string& name) {
    return GetResourceGroupKindByName(name);
}

int AtlasFormatFromName(const std::string& name) {
    return GetTextureFormatByName(name);
}

const char* VideoExtensionOfFormat(int format) {
    return GetVideoExtensionName(format);
}

} // namespace Velto
