#pragma once
// CExtrasPageContainer: shows one extras page at a time with its ancestors, and goes back to
// the parent of the page on show. At its first enter it collects the pages below it, hides
// them and shows "Active Page" (or "Default Page") at once. The project's back request in the
// extras reaches it through IExtrasPageContainerPeer.
#include "game/project/project_peers.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <vector>

namespace Velto {

class CExtrasPage;
class CHierarchy;

class CExtrasPageContainer : public CHierarchyObject2D, public IExtrasPageContainerPeer {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // An empty page means "Default Page"; false when that is empty too.
    bool ShowPage(const std::shared_ptr<CExtrasPage>& page, bool instant);
    // To the active page's parent, animated; false without an active page.
    bool GoBack();
    bool CanGoBack() const;
    std::shared_ptr<CExtrasPage> GetActivePage() const;
    bool IsInitialized() const { return initialized_; }
    const std::vector<std::weak_ptr<CExtrasPage>>& GetPages() const { return pages_; }

    // The page, its parent and on up, from the topmost ancestor down to the page. A page met
    // a second time ends the chain: the page before it counts as having no parent, so
    // parent references that form a cycle neither loop nor grow the chain.
    static std::vector<std::shared_ptr<CExtrasPage>> PageChain(const std::shared_ptr<CExtrasPage>& page);

    void OnEnter() override;

    std::shared_ptr<CHierarchyObject> GetCurrentParentPage() const override;
    void ShowPage(const std::shared_ptr<CHierarchyObject>& page) override;

    reference_ptr<CExtrasPage> defaultPage;
    reference_ptr<CExtrasPage> activePage;

private:
    bool initialized_ = false;
    std::vector<std::weak_ptr<CExtrasPage>> pages_;
};

// The scene's first page container when it can go back; empty otherwise.
std::shared_ptr<CExtrasPageContainer> FindBackTarget(const std::shared_ptr<CHierarchy>& scene);

} // namespace Velto
