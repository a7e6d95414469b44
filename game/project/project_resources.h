#pragma once
// The project's resources tree: the editor's description of the fonts, sounds, videos,
// textures and texts the game uses and how the build treats each. The game never builds
// or reads it while it plays; the editor's texture and resource tools fill it and write
// their reports from it. The containers only arrange the tree; each resource entry keeps
// a list of messages by key, and the video and texture entries keep some settings in step.
#include "hierarchy/hierarchy_root.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velto {

#define VELTO_RESOURCE_CLASS_INFO()                                                              \
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();                            \
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override

class CProject_ResourcesRoot : public CHierarchyRoot {
public:
    VELTO_RESOURCE_CLASS_INFO();
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    const std::vector<std::string>& GetGatheredContexts() const { return gatheredContexts_; }

private:
    std::vector<std::string> gatheredContexts_;
};

class CProject_Resources : public CHierarchyObject {
public:
    VELTO_RESOURCE_CLASS_INFO();
};

class CProject_TextureResources : public CProject_Resources {
public:
    VELTO_RESOURCE_CLASS_INFO();
};

class CProject_TextureResourcesUsed : public CProject_Resources {
public:
    VELTO_RESOURCE_CLASS_INFO();
};

class CProject_TextureResourcesUnused : public CProject_Resources {
public:
    VELTO_RESOURCE_CLASS_INFO();
};

class CProject_Resource : public CHierarchyObject {
public:
    // The stored kind when none was set.
    static constexpr std::int32_t kNoResourceType = 12;

    VELTO_RESOURCE_CLASS_INFO();
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Messages are kept under the key a + "-" + b + "-" + c; the first matching key counts.
    virtual void ClearMessages();
    virtual bool HasMessage(const std::string& a, const std::string& b, const std::string& c) const;
    // Empty when the key is not there.
    virtual std::string GetMessage(const std::string& a, const std::string& b, const std::string& c) const;
    // A non-empty message replaces or adds the key's entry; an empty one removes it.
    virtual void SetMessage(const std::string& message, const std::string& a, const std::string& b,
                            const std::string& c);
    virtual std::int32_t GetResourceType() const { return resourceType_; }
    virtual void SetResourceType(std::int32_t kind) { resourceType_ = kind; }

    const std::vector<std::string>& GetMessageKeys() const { return messageKeys_; }
    const std::vector<std::string>& GetErrorMessages() const { return errorMessages_; }
    std::int32_t GetStoredResourceType() const { return resourceType_; }

private:
    std::vector<std::string> messageKeys_;
    // Entry i is the message under key i; both lists always have the same length.
    std::vector<std::string> errorMessages_;
    std::int32_t resourceType_ = kNoResourceType;
};

class CProject_FontResource : public CProject_Resource {
public:
    VELTO_RESOURCE_CLASS_INFO();
};

class CProject_SoundResource : public CProject_Resource {
public:
    VELTO_RESOURCE_CLASS_INFO();
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::int32_t GetSoundCategory() const { return soundCategory_; }

private:
    std::int32_t soundCategory_ = 0;
};

class CProject_VideoResource : public CProject_Resource {
public:
    VELTO_RESOURCE_CLASS_INFO();
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Forcing the source format resets both scales; a scale other than 1 ends the forcing.
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // 2 while no kind was set.
    std::int32_t GetResourceType() const override;
    void SetResourceType(std::int32_t kind) override;

    bool IsSourceFormatForced() const { return forceSourceFormat_; }
    bool IsFullscreenVideo() const { return fullscreenVideo_; }
    float GetSizeScale() const { return sizeScale_; }
    float GetBitrateScale() const { return bitrateScale_; }

private:
    bool forceSourceFormat_ = false;
    bool fullscreenVideo_ = false;
    float sizeScale_ = 1.0f;
    float bitrateScale_ = 1.0f;
};

class CProject_TextureResource : public CProject_Resource {
public:
    VELTO_RESOURCE_CLASS_INFO();
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // A texture downscaled in its atlas is never sharpened.
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // 0 while no kind was set.
    std::int32_t GetResourceType() const override;
    void SetResourceType(std::int32_t kind) override;

    bool IsExcludedFromAtlas() const { return excludeFromAtlas_; }
    bool IsForcedToCommonGroup() const { return forceCommonGroup_; }
    std::int32_t GetAtlasGroupNumber() const { return atlasCategory_ + 1; }
    // The scale of "Atlas downscale factor": 0 1.0, 1 2.0, 2 4.0, 3 8.0, 4 0.5, 5 0.25,
    // 6 0.125, anything else 1.0.
    float GetAtlasDownscale() const;
    bool IsSharpenedIfScaled() const { return sharpenIfScaled_; }
    bool IsWrapped() const { return wrapped_; }

private:
    void ClearSharpeningWhenDownscaled();

    std::int32_t atlasCategory_ = 0;
    bool excludeFromAtlas_ = false;
    bool forceCommonGroup_ = false;
    bool sharpenIfScaled_ = true;
    bool wrapped_ = false;
    std::int32_t atlasDownscaleFactor_ = 0;
};

class CProject_LocalizedTextResource : public CProject_Resource {
public:
    VELTO_RESOURCE_CLASS_INFO();
};

#undef VELTO_RESOURCE_CLASS_INFO

} // namespace Velto
