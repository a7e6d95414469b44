#pragma once
// The publisher's screens: widgets a project places in a scene, stretched over the scene's
// working rectangle and opened on the first update after each entry of their scene.
#include <cstdint>
#include <memory>
#include <set>

#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

namespace Velto {

class CFPK4UI : public CWidget {
public:
    static constexpr const char* kOnOpenName = "OnOpen";
    static constexpr const char* kOnCloseName = "OnClose";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Opens the screen when an entry asked for it.
    void Update(float seconds) override;
    void OnEnter() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    // The screen itself is never under the pointer; its children may be.
    bool ContainsPoint(const vec2& worldPoint) const override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    virtual void ShowOrHide(bool show);
    // Whether the screen answers for the object, and for itself; no here.
    virtual bool Answers(const std::shared_ptr<CHierarchyObject>& object) const;
    virtual bool Answers() const;
    virtual void Open();

    // Position and size of the scene's working rectangle, no rotation, input on. A fraction
    // of the size is drawn by scale; a side under one unit keeps scale 1.
    void FitToScene();
    bool IsOpenPending() const { return openPending_; }

    // Kept with the data; nothing reads it.
    reference_ptr<CHierarchyObject> scaledContainer;

private:
    bool openPending_ = false;
};

// Shows nothing of its own: each opening runs "OnOpen", and "OnClose" from the message loop
// after the current frame.
class CFPK4MoreGames : public CFPK4UI {
public:
    static constexpr const char* kShowDialogEvent = "OnShowDialog";
    static constexpr const char* kNotifyFunction = "DoShowDialogNotify";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    // Drops the project's dialog connection too.
    void Destroy() override;
    bool Answers() const override;
    void Open() override;

    // A dialog shown over this screen's scene hides the screen.
    void DoShowDialogNotify();

private:
    void ConnectDialogNotify();
    // The project the dialog connection was made on.
    std::weak_ptr<CHierarchyObject> connectedOwner_;
};

} // namespace Velto
