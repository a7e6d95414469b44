#pragma once
// What the texture information manager knows about one texture, and what it tells the editor
// while it works.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

enum ETextureState : int {
    TextureUsed = 0,
    TextureUnused = 1,
    TextureMissing = 2,
};

// A plain record shared between the manager's tables. The fields the manager never sets are
// kept for the editor, which fills them itself.
struct TextureDescriptor {
    TextureDescriptor() = default;
    explicit TextureDescriptor(const std::string& text) : name(text), displayName(text) {}

    // Every field back to its initial value.
    void Clear() { *this = TextureDescriptor(); }

    std::int32_t atlasCategory = 1;
    bool excludeFromAtlas = false;
    bool forceCommonGroup = false;
    std::string note;
    // Each once, in the order first met.
    std::vector<std::string> groups;
    std::string rootPath;
    std::vector<std::string> users;
    std::int32_t counters[4] = {0, 0, 0, 0};
    std::int32_t fileValue = 0;
    std::string name;
    std::string displayName;
    float values[2] = {0.0f, 0.0f};
    float scales[2] = {1.0f, 1.0f};
    bool flagA = false;
    // Bit 0x20000 of the flags of the plain file field that last referenced the texture.
    bool fieldFlag = false;
    bool flagB = false;
    bool flagC = false;
    bool existsInFileSystem = false;
    bool flagD = false;
    bool usedAsHitmap = false;
    float downscaleFactor = 1.0f;
    float sceneDownscaleFactor = 1.0f;
};

using TextureDescriptorPtr = std::shared_ptr<TextureDescriptor>;

class ITextureInformationListener {
public:
    virtual ~ITextureInformationListener() = default;
    // Kept for the editor; the manager never calls it.
    virtual void OnReserved() {}
    virtual void OnProgress(float percentage) = 0;
    virtual void OnFinished() = 0;
    virtual void OnStarted() = 0;
    virtual void OnMessage(const std::string& text) = 0;
};

} // namespace Velto
