// The render passes, the input broadcasts, the render companions, the
// collection of open dialogs by class and the report of missing text keys.
#include "core/clock.h"
#include "core/kyve_interface.h"
#include "core/thread.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_locks.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/render_companion.h"
#include "hierarchy/widget_input.h"
#include "io/locale_system.h"
#include "reflection/class_type_info.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"

#include <algorithm>

namespace Velto {
namespace {

constexpr std::int32_t kTextKeyEditorKind = 14;

// Multiplies before dividing, so short spans keep their whole milliseconds: 25,000 ticks at
// 10,000,000 per second give 25,000,000 / 10,000,000 = 2. Fractions are cut off.
std::uint64_t MillisecondsSince(std::int64_t start) {
    const auto elapsed = static_cast<std::uint64_t>(GetPerformanceCounter() - start);
    return elapsed * 1000u / static_cast<std::uint64_t>(GetPerformanceFrequency());
}

// The widget's hook when the object is a "CWidget" that offers one.
IWidgetInput* AsBroadcastWidget(CHierarchyObject& object, const CClassTypeInfo* widgetClass) {
    // With no widget class registered, a broadcast reaches nobody and answers false.
    if (widgetClass == nullptr || !object.IsKindOf(widgetClass))
        return nullptr;
    return dynamic_cast<IWidgetInput*>(&object);
}

} // namespace

void CHierarchy::Render() { RenderPass(nullptr, nullptr, nullptr); }

void CHierarchy::RenderTimed(std::uint64_t& outRootRenderMs, std::uint64_t& outFramePassMs,
                             std::int64_t& outFrameCount) {
    RenderPass(&outRootRenderMs, &outFramePassMs, &outFrameCount);
}

void CHierarchy::RenderPass(std::uint64_t* outRootRenderMs, std::uint64_t* outFramePassMs,
                            std::int64_t* outFrameCount) {
    // Held for the pass, so the objects' own look-ups may use the plain pointer.
    const std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    // Leaves the out parameters unwritten, as a missing root does for the root time, so callers
    // set them beforehand.
    if (!renderer)
        return;
    // Covers the root, the companions and the renderer's Update alike.
    ScopedLock lock(HierarchyRenderLock());
    renderer->SetNextId(1);
    if (const std::shared_ptr<CHierarchyObject> root = GetRoot()) {
        const std::int64_t start = outRootRenderMs ? GetPerformanceCounter() : 0;
        root->Render();
        if (outRootRenderMs)
            *outRootRenderMs = MillisecondsSince(start);
    }
    // Goes by index and reads the size each turn, so a drawable that adds a companion while
    // rendering invalidates nothing here. Expired entries are skipped; CompactRenderCompanions is
    // what drops them.
    for (std::size_t index = 0; index < renderCompanions_.size(); ++index) {
        const std::shared_ptr<CRenderCompanion> companion = renderCompanions_[index].lock();
        if (!companion)
            continue;
        if (const std::shared_ptr<IRenderCompanionDrawable> drawable = companion->drawable.lock())
            drawable->Render();
    }
    // Asked for again, so Update goes to the renderer current after the drawing. The first pointer
    // keeps the earlier one alive until the pass ends.
    if (const std::shared_ptr<IGfxRenderer> again = GetGfxRenderer()) {
        const std::int64_t start = outFramePassMs ? GetPerformanceCounter() : 0;
        again->Update();
        if (outFramePassMs)
            *outFramePassMs = MillisecondsSince(start);
        // The count is taken only on request: a plain Render leaves it with the renderer.
        if (outFrameCount)
            *outFrameCount = static_cast<std::int64_t>(again->TakeFrameCount());
    }
}

bool CHierarchy::BroadcastKey(std::int32_t key, bool down) {
    const std::shared_ptr<CClassTypeInfo> widgetClass = FindClass("CWidget");
    bool handled = false;
    // No widget ends the walk by answering true; the result tells whether at least one of them
    // handled the key.
    for (CHierarchyTreeWalk walk(GetRoot()); auto object = walk.Current(); walk.Next()) {
        if (IWidgetInput* widget = AsBroadcastWidget(*object, widgetClass.get())) {
            const bool answer = down ? widget->KeyDown(key) : widget->KeyUp(key);
            handled = answer || handled;
        }
    }
    return handled;
}

bool CHierarchy::BroadcastChar(std::uint32_t character) {
    const std::shared_ptr<CClassTypeInfo> widgetClass = FindClass("CWidget");
    bool handled = false;
    for (CHierarchyTreeWalk walk(GetRoot()); auto object = walk.Current(); walk.Next()) {
        // The call stands left of the "||" on purpose: the other way round, widgets after the
        // first true answer would not get the character.
        if (IWidgetInput* widget = AsBroadcastWidget(*object, widgetClass.get()))
            handled = widget->Char(character) || handled;
    }
    return handled;
}

void CHierarchy::AddRenderWindow(const std::shared_ptr<CRenderWindow>& window) {
    if (!window)
        return;
    // Adding a listed window again moves it to the back instead of listing it twice.
    std::erase_if(renderWindows_, [&](const auto& entry) { return entry.expired() || entry.lock() == window; });
    renderWindows_.push_back(window);
}

void CHierarchy::AddRenderCompanion(const std::shared_ptr<CRenderCompanion>& companion) {
    // Taken out first, so a companion is listed once and a repeated add moves it to the end of the
    // drawing order.
    RemoveRenderCompanion(companion);
    renderCompanions_.push_back(companion);
}

void CHierarchy::RemoveRenderCompanion(const std::shared_ptr<CRenderCompanion>& companion) {
    // An expired entry locks to null, so without this test a null companion would match and erase
    // the first expired one.
    if (!companion)
        return;
    const auto found = std::find_if(renderCompanions_.begin(), renderCompanions_.end(),
                                    [&](const auto& entry) { return entry.lock() == companion; });
    if (found != renderCompanions_.end())
        renderCompanions_.erase(found);
}

// Erasing shifts the later entries down, so indexes obtained before this call no longer hold. The
// returned count bounds the index for GetRenderCompanion until the list changes again.
std::size_t CHierarchy::CompactRenderCompanions() {
    std::erase_if(renderCompanions_, [](const auto& entry) { return entry.expired(); });
    return renderCompanions_.size();
}

// Null means either past the end or a companion that has since been destroyed.
std::shared_ptr<CRenderCompanion> CHierarchy::GetRenderCompanion(std::size_t index) const {
    return index < renderCompanions_.size() ? renderCompanions_[index].lock() : nullptr;
}

// The class picks only the starting point: with A, B and C open and B the first match, the list
// gets B and C, whatever class C has. Entries are appended, so what the caller's list held stays.
void CHierarchy::CollectDialogsFromClass(const std::string& className, bool exact,
                                         std::vector<std::shared_ptr<CHierarchyObject>>& list) const {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<CClassTypeInfo> classInfo = core ? core->FindClass(className) : nullptr;
    if (!classInfo)
        return;
    // Starting at the size makes the second loop add nothing when no dialog matches.
    std::size_t first = openDialogs_.size();
    for (std::size_t index = 0; index < openDialogs_.size(); ++index) {
        const std::shared_ptr<CHierarchyObject> dialog = openDialogs_[index].lock();
        if (!dialog)
            continue;
        const bool matches =
            exact ? dialog->GetClassTypeInfo().get() == classInfo.get() : dialog->IsKindOf(classInfo.get());
        if (matches) {
            first = index;
            break;
        }
    }
    for (std::size_t index = first; index < openDialogs_.size(); ++index) {
        if (std::shared_ptr<CHierarchyObject> dialog = openDialogs_[index].lock())
            list.push_back(std::move(dialog));
    }
}

// Appends one line per key not found, as path, property name and key parted by ";" and a tab. The
// two closing line breaks are added even when nothing is missing.
void CHierarchy::ReportMissingTextKeys(std::string& text) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    for (CHierarchyTreeWalk walk(GetRoot()); auto object = walk.Current(); walk.Next()) {
        for (std::size_t index = 0; index < object->GetPropertyCount(); ++index) {
            if (object->GetPropertyEditorKind(index) != kTextKeyEditorKind)
                continue;
            const std::shared_ptr<IProperty> property = object->GetProperty(index);
            // A null property gives an empty key and is skipped just below, so the later use of
            // the property has an object behind it.
            const std::string key = property ? property->GetText() : std::string();
            // Without a locale system no key can be found.
            if (key.empty() || (locale && locale->TextExists(key)))
                continue;
            text += object->GetFullPath();
            text += ";\t";
            text += property->GetName();
            text += ";\t";
            text += key;
            text += "\n";
        }
    }
    text += "\n\n";
}

} // namespace Velto
