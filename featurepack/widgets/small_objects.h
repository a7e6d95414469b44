#pragma once
// The feature pack's small scene objects: a key trigger, the newsletter state listener and
// the library's sample object.
#include <cstdint>
#include <memory>

#include "hierarchy/hierarchy_object.h"
#include "widgets/widget.h"

namespace Velto {

// Runs "OnKeyPressed" on each release of the key "Character" (an engine key code). The
// default 136 is the code no key event carries, so a trigger left at it never fires.
class CFPK4KeyTrigger : public CWidget {
public:
    static constexpr std::int32_t kUnmappedKey = 136;
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool KeyUp(std::int32_t key) override;

    std::int32_t character = kUnmappedKey;
};

// Listens to the newsletter service and raises "OnHideNewsletter" (trigger, then group) once
// the service reports the sign-up sent. A service that keeps no listener hands back 0.
class CFPNewsletter : public CHierarchyObject {
public:
    static constexpr const char* kHideName = "OnHideNewsletter";
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNewsletterStateChanged();

    int GetListenerHandle() const { return listenerHandle_; }

private:
    void RegisterListener();
    int listenerHandle_ = 0;
};

// The library's sample: one editable number and nothing else.
class CExampleObject : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::int32_t exampleField = 5;
};

} // namespace Velto
