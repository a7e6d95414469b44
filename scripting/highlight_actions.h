#pragma once
// The actions on the scene highlights: open or close a highlight, and fly the widget of a
// highlight spot while the spot's radius follows the flight.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"
#include "scripting/fly_actions.h"

namespace Velto {

// True also for an object that is no highlight, which is left alone.
class CInvokeHLAction : public CActionLogic {
public:
    static constexpr const char* kHighlightName = "Highlight";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject> highlight;
};

// A highlight whose label is still being typed completes the text and stays open.
class CCloseHLAction : public CActionLogic {
public:
    static constexpr const char* kHighlightName = "Highlight";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject> highlight;
};

// Flies the widget that the spot's "Target" names; "Target Object2D" is overwritten with it.
// With a positive "Target radius" the action follows the flight through the widget's events
// until it ends, connected once however often it runs.
class CMoveHLSpotAction : public CFlyToAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    // The registered functions the flying widget's events call.
    void OnFlightUpdate();
    void OnFlightEnd();

    reference_ptr<CHierarchyObject> highlightSpot;
    // 0 or less leaves the spot's radius alone.
    float targetRadius = -1.0f;

private:
    // The spot's radius when the flight started; not saved.
    float startRadius_ = -1.0f;
};

} // namespace Velto
