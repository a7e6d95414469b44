/*
 * Hides, shows or removes content depending on the project, the game's JSON settings or the cheat
 * flag. Five of the filters answer through IsVisible, where FilterVisible handles the shared cases
 * and a lambda supplies the test. CGameContentFilter instead stores its verdict with SetVisible on
 * entering, and CPlatformFilter deletes its children after loading. JSON answers are cached in
 * CGameJsonFlag, and both filters that use one call Forget on load. The cheat filter also
 * registers a monitor with the profile manager, so a change of active profile refreshes its
 * subtree.
 */
#include "game/dialogs/content_filter.h"

#include "core/kyve_interface.h"
#include "core/value_text.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "io/json_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <vector>

namespace Velto {

VELTO_RTTI_CLASS(CContentFilter, CHierarchyObject2D, "CContentFilter", 0);
VELTO_RTTI_CLASS(CExternalLinksFilter, CHierarchyObject2D, "CExternalLinksFilter", 0);
VELTO_RTTI_CLASS(CVarFilter, CHierarchyObject2D, "CVarFilter", 0);
VELTO_RTTI_CLASS(CDebugFilter, CHierarchyObject2D, "CDebugFilter", 0);
VELTO_RTTI_CLASS(CCheatProfileFilter, CVisibleObject, "CCheatProfileFilter", 0);
VELTO_RTTI_CLASS(CGameContentFilter, CWidget, "CGameContentFilter", 0);
VELTO_RTTI_CLASS(CPlatformFilter, CHierarchyObject, "CPlatformFilter", 0);

namespace {

// The visibility filters' common test: hidden stays hidden, and without an owner the content
// shows; otherwise the filter's own condition decides.
template <class Condition>
bool FilterVisible(const CVisibleObject& filter, Condition condition) {
    // The qualified call skips virtual dispatch. A plain IsVisible() would enter the filter's
    // override again, which calls this function, and recurse without end.
    if (!filter.CVisibleObject::IsVisible())
        return false;
    const std::shared_ptr<CHierarchyObject> owner = filter.GetHierarchyOwner();
    if (!owner)
        return true;
    return condition(owner.get());
}

CProject* AsProject(CHierarchyObject* owner) { return dynamic_cast<CProject*>(owner); }

} // namespace

bool CContentFilter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Content Type", VELTO_FIELD_OFFSET(CContentFilter, contentType))),
                    kFieldFlag40);
    return true;
}

// An owner that is not a project counts as not CE, so contentType 0 shows under it and 1 does not.
// Other contentType values match neither branch and stay hidden under any owner.
bool CContentFilter::IsVisible() const {
    return FilterVisible(*this, [this](CHierarchyObject* owner) {
        CProject* project = AsProject(owner);
        const bool ce = project != nullptr && project->IsCE();
        return (contentType == 1 && ce) || (contentType == 0 && !ce);
    });
}

bool CGameJsonFlag::Get(const std::string& key) const {
    // The key is part of the cache: a changed variable name forces a fresh lookup, while repeated
    // visibility checks with the same key skip the JSON manager.
    if (cached_ && key_ == key)
        return *cached_;
    // Stays empty if the engine core or the JSON manager is missing, which reads as false. That
    // false is cached like a real answer.
    std::string text;
    if (IKyve* core = GetEngineCore())
        if (const std::shared_ptr<IJSONManager> json = core->GetJSONManager())
            json->TryGetString(key, text);
    key_ = key;
    cached_ = !text.empty() && StringToBool(text);
    return *cached_;
}

bool CExternalLinksFilter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    classInfo->AddField(CreateBoolField("", "Show children if external links allowed",
                                        VELTO_FIELD_OFFSET(CExternalLinksFilter, showIfAllowed)));
    return true;
}

bool CExternalLinksFilter::IsVisible() const {
    // Equality makes the property work both ways: when links are not allowed, a filter with
    // showIfAllowed off shows and one with it on hides.
    return FilterVisible(*this, [this](CHierarchyObject*) { return allowed_.Get("allow_external_links") == showIfAllowed; });
}

void CExternalLinksFilter::OnLoaded() {
    CHierarchyObject2D::OnLoaded();
    allowed_.Forget();
}

bool CVarFilter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    SetFieldDescription(classInfo->AddField(CreateStringField("", "Var name", VELTO_FIELD_OFFSET(CVarFilter, varName))),
                        "Provide a name for the var in game.json to be checked.");
    SetFieldDescription(
        classInfo->AddField(CreateBoolField("", "Show children if var is true", VELTO_FIELD_OFFSET(CVarFilter, showIfTrue))),
        "When selected, contents are filtered out if the var is false or does not exist.");
    return true;
}

bool CVarFilter::IsVisible() const {
    // A var with empty text reads as false, so its content shows only with showIfTrue off.
    return FilterVisible(*this, [this](CHierarchyObject*) { return value_.Get(varName) == showIfTrue; });
}

void CVarFilter::OnLoaded() {
    CHierarchyObject2D::OnLoaded();
    value_.Forget();
}

bool CDebugFilter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    SetFieldDescription(classInfo->AddField(CreateBoolField("", "Show children if debug is enabled",
                                                            VELTO_FIELD_OFFSET(CDebugFilter, showIfDebug))),
                        "When selected, contents are filtered out if the game is built in Debug or RD mode.");
    return true;
}

// Debug counts as disabled here, so with an owner the answer depends on the property alone: set
// hides, clear shows.
bool CDebugFilter::IsVisible() const {
    return FilterVisible(*this, [this](CHierarchyObject*) { return !showIfDebug; });
}

// The profile manager's observer of one filter: a weak back reference, so a notification
// that comes after the filter has gone touches nothing.
class CCheatProfileFilter::ProfileMonitor : public CProfileMonitorBase {
public:
    explicit ProfileMonitor(const std::shared_ptr<CCheatProfileFilter>& filter) : filter_(filter) {}
    void OnActiveProfileChanged(const std::shared_ptr<CProfile>&) override {
        // The locked pointer keeps the filter alive until the refresh is over.
        if (const std::shared_ptr<CCheatProfileFilter> filter = filter_.lock())
            filter->RefreshContent();
    }

private:
    std::weak_ptr<CCheatProfileFilter> filter_;
};

bool CCheatProfileFilter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    classInfo->AddField(CreateBoolField("", "Only Cheat Profile", VELTO_FIELD_OFFSET(CCheatProfileFilter, onlyCheatProfile)));
    return true;
}

bool CCheatProfileFilter::IsVisible() const {
    return FilterVisible(*this, [](CHierarchyObject*) { return IsCheatFlagSet(); });
}

void CCheatProfileFilter::CreateProfileMonitor() {
    // One registration per filter, whichever of the creating hooks it sees.
    if (monitor_)
        return;
    // The monitor's weak reference has to be built from a shared pointer to this filter. If that
    // or the manager is missing, monitor_ stays null and a later hook can try again.
    const std::shared_ptr<CCheatProfileFilter> self = DynamicCast<CCheatProfileFilter>(LockSelf());
    const std::shared_ptr<CProfileManager> manager = GetProfileManager();
    if (!self || !manager)
        return;
    monitor_ = std::make_shared<ProfileMonitor>(self);
    manager->AddProfileMonitor(monitor_);
}

// The filter's answer can change without any of its properties changing, so the objects below must
// be told to update their drawables. The subtree is gathered first and then walked; null entries
// and objects that are not visible objects are skipped.
void CCheatProfileFilter::RefreshContent() {
    std::vector<std::shared_ptr<CHierarchyObject>> subtree;
    CollectVisibleSubtree(subtree);
    for (const std::shared_ptr<CHierarchyObject>& object : subtree)
        if (CVisibleObject* visible = object ? object->AsVisibleObject() : nullptr)
            visible->UpdateGfxVisibility();
}

void CCheatProfileFilter::OnCreated(bool createdWhileLoading) {
    CVisibleObject::OnCreated(createdWhileLoading);
    // During loading the registration is left to OnLoaded.
    if (!createdWhileLoading)
        CreateProfileMonitor();
}

void CCheatProfileFilter::OnLoaded() {
    CVisibleObject::OnLoaded();
    CreateProfileMonitor();
}

void CCheatProfileFilter::Destroy() {
    CVisibleObject::Destroy();
    // The monitor is dropped even if the manager is already gone; the reset also makes a second
    // Destroy skip the removal.
    if (monitor_) {
        if (const std::shared_ptr<CProfileManager> manager = GetProfileManager())
            manager->RemoveProfileMonitor(monitor_);
        monitor_.reset();
    }
}

bool CGameContentFilter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGameContentFilter;
    ApplyFieldFlags(SetFieldDescription(classInfo->AddField(CreateIntField("", "Content Type", VELTO_FIELD_OFFSET(C, contentType))),
                                        "Select Game Content Type in which the contents should be visible. See also the "
                                        "description of Invert function property."),
                    kFieldFlag40);
    SetFieldDescription(classInfo->AddField(CreateBoolField("", "Invert function", VELTO_FIELD_OFFSET(C, invert))),
                        "If selected, the children will be hidden in selected Game Content, and visible in others.");
    return true;
}

void CGameContentFilter::OnEnter() {
    CWidget::OnEnter();
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    const CProject* project = dynamic_cast<const CProject*>(owner.get());
    // Without a project owner nothing matches, so the content shows only when invert is set. With
    // contentType 2 in a project of type 1, match is false: hidden normally, visible when
    // inverted. The verdict is stored, so a later change of either type takes effect at the next
    // OnEnter.
    const bool match = project != nullptr && project->GetGameContentType() == contentType;
    SetVisible(invert ? !match : match);
}

bool CPlatformFilter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    SetFieldDescription(classInfo->AddField(CreateBoolField("", "Remove", VELTO_FIELD_OFFSET(CPlatformFilter, remove))),
                        "Check this field using multivalue groups for removing contents for some platforms");
    return true;
}

void CPlatformFilter::OnLoaded() {
    CHierarchyObject::OnLoaded();
    if (!remove)
        return;
    // An inspection tree without the second creation flag shows the data as authored.
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // An object outside any hierarchy is not treated as inspected, so its children are removed.
    if (hierarchy != nullptr && hierarchy->IsEditorMode() && !hierarchy->IsBinaryAllowedInEditorMode())
        return;
    // The count is read afresh each round and the front child goes first, so no index turns stale
    // as the list shrinks.
    while (GetChildCount() > 0)
        RemoveChildAt(0);
}

} // namespace Velto
