#pragma once
// What the hierarchy asks of the input service, its widgets input manager
// and the cursor, and of the HUD's comment voice, all of which live in
// higher layers; those layers install the implementations. Without a hook
// the hierarchy asks nothing: no object is forgotten, no key state cleared,
// the pointer counts as inside the game area and no voice plays.
namespace Velto {

class CHierarchyObject;

class IInputServiceHook {
public:
    virtual ~IInputServiceHook() = default;
    // IWidgetsInputManager::ForgetWidget: no longer a pointer, capture or touch target.
    virtual void ForgetObject(const CHierarchyObject& object) = 0;
    // IInput::ClearKeyStates; keep leaves key codes 12 to 14.
    virtual void ClearKeyStates(bool keep) = 0;
    // IInputPositionsTransformer::WasLastInside.
    virtual bool WasLastPointerInside() = 0;
    // ICursor::IsSystemCursor: the current cursor is not drawn; false without a cursor service.
    virtual bool IsCurrentCursorTypeNotTwo() = 0;
};

class ICommentVoiceHook {
public:
    virtual ~ICommentVoiceHook() = default;
    // CComment::PlayCurrentVoice when the current comment voice is loaded.
    virtual void PlayCurrentVoice(bool play, bool halfVolume) = 0;
};

// Installed once at start-up; null removes them.
void SetInputServiceHook(IInputServiceHook* hook);
IInputServiceHook* GetInputServiceHook();
void SetCommentVoiceHook(ICommentVoiceHook* hook);
ICommentVoiceHook* GetCommentVoiceHook();

} // namespace Velto
