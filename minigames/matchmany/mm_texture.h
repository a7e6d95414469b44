#pragma once
// CMMTexture: a record naming one texture, a texture stage of the match-many object it lies
// under (directly, or inside a container under the object). It joins its object's stages as
// it is attached and re-textures the object when its "Texture" changes.
#include "hierarchy/hierarchy_object.h"

#include <memory>
#include <string>

namespace Velto {

class CMMObject;

class CMMTexture : public CHierarchyObject {
public:
    CMMTexture();
    ~CMMTexture() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // The grandparent when it is an object, else the parent when it is one; empty unless both
    // the parent and the grandparent exist.
    std::shared_ptr<CMMObject> GetOwnerObject() const;
    const std::string& GetTexture() const { return texture_; }
    void SetTextureName(const std::string& name) { texture_ = name; }

private:
    std::string texture_;
};

} // namespace Velto
