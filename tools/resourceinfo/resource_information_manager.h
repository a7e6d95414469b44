#pragma once
// CResourceInformationManager: the names of the resources a project uses (sound definitions
// with their samples, music files, textures), filled by the build tools from a project file or
// from an earlier texture analysis and asked by the package writer file by file. While
// collecting it also gathers the text keys, the keys without a text and the hidden-object
// items for the reports it writes into "dumps/". The game never fills it. Everything runs on
// the caller's thread.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hierarchy/missing_resource.h"
#include "io/resource_use_query.h"

namespace Velto {

class CHierarchy;
class CHierarchyObject;

class IResourceInformationManager {
public:
    virtual ~IResourceInformationManager() = default;
    // 0 when the set holds the name exactly, 2 otherwise.
    virtual int GetResourceState(const std::string& name) = 0;
    virtual bool IsResourceUsed(const std::string& name) = 0;
    virtual void CollectProjectResources(const std::string& projectFile, bool writeHoItems, bool copyImages,
                                         bool writeTextReports) = 0;
    virtual void CollectProjectResourcesWithReports(const std::string& projectFile) = 0;
    // "usedtextures.dump" when the data has it, else the "used" group of the resources file.
    virtual void LoadUsedTextures(const std::string& resourcesFileName) = 0;
    // "dumps/hoItems.html" with, when asked, the pictures under "dumps/images/". The lists are
    // parallel; the path is kept for callers and not used.
    virtual void WriteHoItemsReport(const std::string& path, const std::vector<std::string>& itemNames,
                                    const std::vector<std::string>& textureNames, bool copyImages) = 0;
    // "dumps/missingTexts.html", "dumps/usedSoundsAndMusic.html" and, when the data has
    // "text.xml", "dumps/usedTexts.xml". The key list gains the game's fixed keys.
    virtual void WriteTextReports(const std::string& path, std::vector<std::string>& textKeys,
                                  const std::vector<std::string>& reportLines) = 0;
};

class CResourceInformationManager final : public IResourceInformationManager, public IResourceUseQuery {
public:
    CResourceInformationManager() = default;
    ~CResourceInformationManager() override;

    // A new manager each call; the latest one is the one GetLatest answers.
    static std::shared_ptr<CResourceInformationManager> CreateInstance();
    static std::shared_ptr<CResourceInformationManager> GetLatest();

    int GetResourceState(const std::string& name) override;
    bool IsResourceUsed(const std::string& name) override;
    void CollectProjectResources(const std::string& projectFile, bool writeHoItems, bool copyImages,
                                 bool writeTextReports) override;
    void CollectProjectResourcesWithReports(const std::string& projectFile) override;
    void LoadUsedTextures(const std::string& resourcesFileName) override;
    void WriteHoItemsReport(const std::string& path, const std::vector<std::string>& itemNames,
                            const std::vector<std::string>& textureNames, bool copyImages) override;
    void WriteTextReports(const std::string& path, std::vector<std::string>& textKeys,
                          const std::vector<std::string>& reportLines) override;

    // The package writer's question: names compare ignoring ASCII case, as files on disk may
    // be spelt otherwise than the project spells them.
    int GetResourceUse(const std::string& name) override;

    // The collection's steps after the project has loaded, for a project tree already held.
    void CollectFromProject(const std::shared_ptr<CHierarchyObject>& project, bool writeHoItems, bool copyImages,
                            bool writeTextReports);
    // What the collection reads of a scene file, read from a tree already loaded from it: the
    // next collection takes it in place of loading the file again, then forgets it.
    void KeepSceneNames(const std::string& fileName, CHierarchy& tree);

    const std::set<std::string>& GetUsedResources() const { return used_; }
    // What went wrong while writing reports, oldest first.
    const std::vector<std::string>& GetMessages() const { return messages_; }
    // The sounds and text keys the collections found named that the game's files lack, in the
    // order they were met.
    const std::vector<SMissingResource>& GetMissing() const { return missing_; }

private:
    void AddUsed(const std::string& name);
    void Message(const std::string& text);

    std::set<std::string> used_;
    // The same names lower-cased, for GetResourceUse.
    std::set<std::string> usedLowered_;
    std::vector<std::string> messages_;
    std::vector<SMissingResource> missing_;
    struct SKeptScene {
        std::vector<SNamedResource> names;
        std::vector<std::string> itemNames;
        std::vector<std::string> itemTextures;
    };
    std::map<std::string, SKeptScene> keptScenes_;
    // What the collection reads of a loaded scene file.
    static SKeptScene ReadScene(CHierarchy& tree);
};

// The recorded keys of the text spreadsheet in the order their String cells stand in it: a key
// whose cell is not there is left out, one met again is kept once.
std::vector<std::string> FindTextKeysInSheet(const std::string& sheet, const std::vector<std::string>& keys);
// The translators' spreadsheet for (key, text) rows, as written into "usedTexts.xml".
std::string MakeUsedTextsSheet(const std::vector<std::pair<std::string, std::string>>& rows);
// A texture name that stays inside the pictures folder when it is copied there: not empty, no
// ".." part, no leading separator, no drive letter.
bool IsSafePictureName(const std::string& name);

} // namespace Velto
