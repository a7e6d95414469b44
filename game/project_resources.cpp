/*
 * Registers the resource classes with the reflection system, each under the name a project file
 * uses for it and with its base class and flags. The classes declare no fields, so registration is
 * all the code they need.
 */
#include "game/project_resources.h"

#include "reflection/class_registration.h"

namespace Velto {
namespace {

// Project nodes that the editor keeps apart (0x08); the root is one more kind of root (0x10).
constexpr std::uint32_t kResourceFlags = kClassProjectNode | 0x08;
// Adds to the shared flags instead of replacing them, so the root still counts as a project node:
// 0x08 and 0x10 together give 0x18 on top of kClassProjectNode.
constexpr std::uint32_t kResourcesRootFlags = kResourceFlags | 0x10;

} // namespace

// The base named here matches the one in the class declaration; change both together.
VELTO_RTTI_CLASS(CProject_ResourcesRoot, CHierarchyRoot, "CProject_ResourcesRoot", kResourcesRootFlags);
VELTO_RTTI_CLASS(CProject_Resources, CHierarchyObject, "CProject_Resources", kResourceFlags);
VELTO_RTTI_CLASS(CProject_TextureResources, CProject_Resources, "CProject_TextureResources", kResourceFlags);
VELTO_RTTI_CLASS(CProject_TextureResourcesUsed, CProject_Resources, "CProject_TextureResourcesUsed", kResourceFlags);
VELTO_RTTI_CLASS(CProject_TextureResourcesUnused, CProject_Resources, "CProject_TextureResourcesUnused",
                 kResourceFlags);
VELTO_RTTI_CLASS(CProject_Resource, CHierarchyObject, "CProject_Resource", kResourceFlags);
VELTO_RTTI_CLASS(CProject_FontResource, CProject_Resource, "CProject_FontResource", kResourceFlags);
VELTO_RTTI_CLASS(CProject_SoundResource, CProject_Resource, "CProject_SoundResource", kResourceFlags);
VELTO_RTTI_CLASS(CProject_VideoResource, CProject_Resource, "CProject_VideoResource", kResourceFlags);
VELTO_RTTI_CLASS(CProject_TextureResource, CProject_Resource, "CProject_TextureResource", kResourceFlags);
VELTO_RTTI_CLASS(CProject_LocalizedTextResource, CProject_Resource, "CProject_LocalizedTextResource", kResourceFlags);

} // namespace Velto
