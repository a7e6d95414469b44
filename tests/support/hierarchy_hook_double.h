#pragma once
// A hierarchy hook that records the notifications it is given and answers a
// fixed GUID tag; installed for the life of the double.
#include "reflection/hierarchy_hook.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto::Test {

class RecordingHierarchyHook final : public IHierarchyHook {
public:
    struct Notification {
        const CRttiClass* object;
        std::shared_ptr<CClassField> field;
    };

    RecordingHierarchyHook() { SetHierarchyHook(this); }
    ~RecordingHierarchyHook() override { SetHierarchyHook(nullptr); }
    RecordingHierarchyHook(const RecordingHierarchyHook&) = delete;
    RecordingHierarchyHook& operator=(const RecordingHierarchyHook&) = delete;

    void OnNotification(CRttiClass& object, const std::shared_ptr<CClassField>& field) override {
        notifications.push_back({&object, field});
    }
    std::uint32_t GetGuidTag(const CRttiClass&) override { return guidTag; }

    std::vector<Notification> notifications;
    std::uint32_t guidTag = 0;
};

} // namespace Velto::Test
