#pragma once
// CTextureInformationManager: which image and movie files of the game data are used, unused
// or referenced but missing, and which resource groups use each. The editor and the build
// tools keep the project's texture resource groups in step with it and write reports from it;
// the game itself never calls it. Everything runs on the caller's thread.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "tools/resourceinfo/texture_descriptor.h"

namespace Velto {

class CHierarchy;
class CHierarchyObject;
class CProject_Hierarchy;
class CProject_ResourcesRoot;
class IFileSystem;
class IHierarchy;
class IStreamWriter;
class IProperty;

class ITextureInformationManager {
public:
    virtual ~ITextureInformationManager() = default;
    // Empty unless the file holds exactly one resources root.
    virtual std::shared_ptr<IHierarchy> LoadResourcesHierarchy(const std::string& fileName) = 0;
    // "usedtextures.dump" when the data has it, else the "used" group of the resources file.
    virtual void LoadUsedTextures(const std::string& resourcesFileName) = 0;
    // The used list as XML into the caller's stream, then the page "dumps/texturesDump.html".
    virtual void WriteUsedTextures(const std::shared_ptr<IStreamWriter>& writer) = 0;
    virtual std::shared_ptr<IHierarchy> BuildResourcesHierarchy(const std::string& fileName,
                                                                const std::shared_ptr<IHierarchy>& project) = 0;
    virtual std::shared_ptr<IHierarchy> UpdateResourcesHierarchy(const std::shared_ptr<IHierarchy>& resources,
                                                                 const std::shared_ptr<IHierarchy>& project) = 0;
    // Not owned; each listener at most once.
    virtual void AddListener(ITextureInformationListener* listener) = 0;
    virtual void RemoveListener(ITextureInformationListener* listener) = 0;
    virtual void RemoveAllListeners() = 0;
    virtual const std::vector<std::string>& GetMessages() = 0;
    // Appends the used descriptors in name order.
    virtual void GetUsedTextures(std::vector<TextureDescriptorPtr>& list) = 0;
    virtual void Reset() = 0;
    // An ETextureState; TextureMissing for a name no table holds.
    virtual int GetTextureState(const std::string& name) = 0;
    virtual TextureDescriptorPtr GetTextureDescriptor(const std::string& name) = 0;
    // True when no referenced texture is missing.
    virtual bool Analyze(const std::shared_ptr<IHierarchy>& project) = 0;
    virtual void SynchronizeTextureResources(const std::shared_ptr<CProject_ResourcesRoot>& root) = 0;
};

class CTextureInformationManager final : public ITextureInformationManager {
public:
    using TextureMap = std::map<std::string, TextureDescriptorPtr>;

    CTextureInformationManager() = default;
    ~CTextureInformationManager() override;

    // The one manager alive in the process, or a new one.
    static std::shared_ptr<CTextureInformationManager> CreateInstance();

    std::shared_ptr<IHierarchy> LoadResourcesHierarchy(const std::string& fileName) override;
    void LoadUsedTextures(const std::string& resourcesFileName) override;
    void WriteUsedTextures(const std::shared_ptr<IStreamWriter>& writer) override;
    std::shared_ptr<IHierarchy> BuildResourcesHierarchy(const std::string& fileName,
                                                        const std::shared_ptr<IHierarchy>& project) override;
    std::shared_ptr<IHierarchy> UpdateResourcesHierarchy(const std::shared_ptr<IHierarchy>& resources,
                                                         const std::shared_ptr<IHierarchy>& project) override;
    void AddListener(ITextureInformationListener* listener) override;
    void RemoveListener(ITextureInformationListener* listener) override;
    void RemoveAllListeners() override;
    const std::vector<std::string>& GetMessages() override { return messages_; }
    void GetUsedTextures(std::vector<TextureDescriptorPtr>& list) override;
    void Reset() override;
    int GetTextureState(const std::string& name) override;
    TextureDescriptorPtr GetTextureDescriptor(const std::string& name) override;
    bool Analyze(const std::shared_ptr<IHierarchy>& project) override;
    void SynchronizeTextureResources(const std::shared_ptr<CProject_ResourcesRoot>& root) override;

    // Analysis and synchronisation of the resources tree in one run, with progress.
    void RunAnalysis(const std::shared_ptr<IHierarchy>& resources, const std::shared_ptr<IHierarchy>& project);
    // The page of missing, unused and used textures, into "dumps/"; skipped with a status
    // message when the file cannot be opened.
    void WriteTexturesDump();

    const TextureMap& GetAllTextures() const { return all_; }
    const TextureMap& GetUsedMap() const { return used_; }
    const TextureMap& GetUnusedMap() const { return unused_; }
    const TextureMap& GetMissingMap() const { return missing_; }
    float GetLastPercentage() const { return lastPercentage_; }

    // The value is a bare file name (no folder) of one of the eight texture kinds.
    static bool IsBareTextureName(const std::string& value);

    // A name the scan met in a tree, with what it needs of the object that holds it.
    struct SScannedName {
        std::string value;
        std::string objectPath;
        // The atlas downscale of the 2D scene the object is or lies in.
        std::optional<float> sceneDownscale;
        bool item = false;
        bool hitmap = false;
        bool fieldFlag = false;
        // A guide step's picture, which counts only where the game has the file.
        bool needsFile = false;
    };
    // The names the scan takes from the tree, in the order it meets them.
    static std::vector<SScannedName> ReadSceneNames(CHierarchy& hierarchy);
    // The names of a scene file read from a tree already loaded from it: the next analysis
    // takes them in place of loading the file again, then forgets them.
    void KeepSceneNames(const std::string& fileName, CHierarchy& hierarchy);

private:
    enum Stage { kStageFileSystem, kStageHierarchies, kStageUnused, kStageFinalize, kStageSynchronize, kStageCount };

    void SetStage(Stage stage, float value);
    void NotifyProgress();
    void ResetProgress();
    void FinishProgress();
    void NotifyMessage(const std::string& text);

    void GatherFromFileSystem();
    void GatherFromHierarchies();
    void ProcessProjectNode(const std::shared_ptr<CProject_Hierarchy>& node, const std::string& group);
    void ScanHierarchy(CHierarchy& hierarchy, const std::string& group);
    void ScanNames(const std::vector<SScannedName>& names, const std::string& group);
    // Pictures no field names but the game uses: the splash screens and names made from used ones.
    void GatherDerivedNames();
    void ProcessValue(const std::string& group, const SScannedName& name);
    TextureDescriptorPtr FindOrAddTexture(const std::string& value, const std::string& group);
    void FinalizeStates();
    void CollectMessages();
    bool Visited(const CHierarchyObject* node) const;

    // The groups of the resources tree (texture_resource_groups.cpp).
    void BuildTextures(const std::shared_ptr<CHierarchyObject>& root);
    void UpdateTextures(const std::shared_ptr<CHierarchyObject>& textures);
    void MoveResource(const std::shared_ptr<CHierarchyObject>& textures, int state,
                      const std::shared_ptr<CHierarchyObject>& node);

    std::shared_ptr<IFileSystem> FileSystem() const;

    std::vector<ITextureInformationListener*> listeners_;
    float stages_[kStageCount] = {};
    float lastPercentage_ = 0.0f;
    TextureMap all_;
    // The image files (".kyveimage", by stem) the walk met, for the transitions between them.
    std::unordered_set<std::string> usedImages_;
    TextureMap used_;
    TextureMap unused_;
    TextureMap missing_;
    std::shared_ptr<IHierarchy> project_;
    std::vector<std::shared_ptr<CHierarchyObject>> visited_;
    std::unordered_set<const CHierarchyObject*> visitedSet_;
    std::vector<std::string> messages_;
    std::map<std::string, std::vector<SScannedName>> keptScenes_;
};

} // namespace Velto
