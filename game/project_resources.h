#pragma once
// The project's resources tree: the editor's lists of the fonts, sounds, videos, textures and
// texts the game uses. The game only needs the classes known by name, so a project file that
// holds the tree loads; none of them adds members or behaviour.
#include "hierarchy/hierarchy_root.h"

namespace Velto {

#define VELTO_RESOURCE_CLASS(Class, Base)                                                         \
    class Class : public Base {                                                                  \
    public:                                                                                      \
        static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();                         \
        const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;                \
    }

VELTO_RESOURCE_CLASS(CProject_ResourcesRoot, CHierarchyRoot);
VELTO_RESOURCE_CLASS(CProject_Resources, CHierarchyObject);
VELTO_RESOURCE_CLASS(CProject_TextureResources, CProject_Resources);
VELTO_RESOURCE_CLASS(CProject_TextureResourcesUsed, CProject_Resources);
VELTO_RESOURCE_CLASS(CProject_TextureResourcesUnused, CProject_Resources);
VELTO_RESOURCE_CLASS(CProject_Resource, CHierarchyObject);
VELTO_RESOURCE_CLASS(CProject_FontResource, CProject_Resource);
VELTO_RESOURCE_CLASS(CProject_SoundResource, CProject_Resource);
VELTO_RESOURCE_CLASS(CProject_VideoResource, CProject_Resource);
VELTO_RESOURCE_CLASS(CProject_TextureResource, CProject_Resource);
VELTO_RESOURCE_CLASS(CProject_LocalizedTextResource, CProject_Resource);

#undef VELTO_RESOURCE_CLASS

} // namespace Velto
