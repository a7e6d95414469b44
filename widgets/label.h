#pragma once
// CLabel: the ordinary label, whose "Caption" is a dictionary key unless "Translate text"
// is cleared. CContextLabel and CDebugLabel are the same label under classes of their own;
// the debug label's caption is not offered as a dictionary key.
#include "widgets/base_label.h"

namespace Velto {

class CLabel : public CBaseLabel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // "Caption" and "Translate text", the caption registered with the given field flags.
    static void RegisterCaption(const std::shared_ptr<CClassTypeInfo>& classInfo, std::uint32_t captionFlags);

    void OnNotification(const std::shared_ptr<CClassField>& field) override;
};

class CContextLabel : public CBaseLabel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnNotification(const std::shared_ptr<CClassField>& field) override;
};

class CDebugLabel : public CBaseLabel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnNotification(const std::shared_ptr<CClassField>& field) override;
};

} // namespace Velto
