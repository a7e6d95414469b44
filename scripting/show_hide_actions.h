#pragma once
// The actions that switch scene objects on and off: show and hide widgets (at once or by a
// fade), and switch the input of objects on and off. With an empty "Target" list each acts
// on the logic object that owns it. None keeps state between runs.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"
#include "widgets/widget.h"

#include <cstdint>
#include <vector>

namespace Velto {

// The base of the four: the target list and the editor's first empty entry.
class CWidgetListAction : public CActionLogic {
public:
    static constexpr std::uint32_t kDoFade = 0x2000000;
    // Each action registers its own constant of the same text.
    static constexpr const char* kTargetName = "Target";

    // Made in an editor hierarchy outside a load, the list gets one empty entry to fill in.
    void OnCreated(bool createdWhileLoading) override;

    std::vector<reference_ptr<CWidget>> targets;

protected:
    static bool RegisterTargets(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* targetName);
    bool IsFadeOn() const { return (objectFlags_ & kDoFade) != 0; }
    // The widgets of the entries that resolve.
    std::vector<std::shared_ptr<CWidget>> ResolvedTargets() const;
    bool HasNonNullEntry() const;
    // The owner logic object, when it is a widget.
    std::shared_ptr<CWidget> OwnerWidget();
};

class CShowAction : public CWidgetListAction {
public:
    static constexpr const char* kTargetName = "Target";
    static constexpr const char* kDoFadeName = "Do fade";
    static constexpr const char* kFadeTimeName = "Fade time";
    static constexpr std::uint32_t kSetAlphaToOne = 0x40000000;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False when nothing is shown: entries set but none resolving do not fall back to the owner.
    bool Execute() override;
    // Whether there is something to show.
    bool IsGameProgress() override;

    float fadeTime = 1.0f;

private:
    std::vector<std::shared_ptr<CWidget>> WorkList();
};

class CHideAction : public CWidgetListAction {
public:
    static constexpr const char* kTargetName = "Target";
    static constexpr const char* kDoFadeName = "Do fade";
    static constexpr const char* kFadeTimeName = "Fade time";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // When no entry resolves, whatever the entries, the owner is hidden.
    bool Execute() override;

    float fadeTime = 1.0f;
};

// Activate and deactivate: one body, the direction set by the class.
class CInputSwitchAction : public CWidgetListAction {
public:
    // True as soon as one entry is set, resolved or not.
    bool Execute() override;
    // Whether a set entry names a game object or a hidden-object item; without set entries,
    // whether the owner is a game object.
    bool IsGameProgress() override;

protected:
    explicit CInputSwitchAction(bool enable) : enable_(enable) {}

private:
    void Switch(CWidget& widget) const;
    bool enable_;
};

class CActivateAction : public CInputSwitchAction {
public:
    static constexpr const char* kTargetName = "Target";
    CActivateAction() : CInputSwitchAction(true) {}
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
};

class CDeactivateAction : public CInputSwitchAction {
public:
    static constexpr const char* kTargetName = "Target";
    CDeactivateAction() : CInputSwitchAction(false) {}
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
};

} // namespace Velto
