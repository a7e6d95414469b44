// The widget's hit test: its rectangle widened by an offset, refined by a hit map loaded on
// first need, and the margin that grows a small widget towards a physical size.
#include "widgets/widget.h"

#include "config/porting_manager.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/input_target_search.h"
#include "io/file_system.h"
#include "scene/hitmap_image.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace Velto {

// Here beside the hit test, which asks it for every pointer event.
bool CWidget::IsEditorHierarchy() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

namespace {

// The classes marked for the input-target search's own hit test. Objects are made on loading
// threads too: entries are written under the lock, then published by the count.
constexpr std::size_t kPlainInputSearchTypes = 32;
std::atomic<const std::type_info*> plainInputSearchTypes[kPlainInputSearchTypes];
std::atomic<std::size_t> plainInputSearchTypeCount{0};
std::mutex plainInputSearchTypesLock;

} // namespace

bool CWidget::AddPlainInputSearchType(const std::type_info& type) {
    const std::lock_guard<std::mutex> lock(plainInputSearchTypesLock);
    const std::size_t count = plainInputSearchTypeCount.load(std::memory_order_relaxed);
    // Past the table a class keeps the virtual calls.
    if (count == kPlainInputSearchTypes)
        return false;
    plainInputSearchTypes[count].store(&type, std::memory_order_relaxed);
    plainInputSearchTypeCount.store(count + 1, std::memory_order_release);
    return true;
}

bool CWidget::IsPlainInputSearch(const CHierarchyObject& object) {
    const std::type_info* type = &typeid(object);
    // The class most trees are made of, marked by its constructor.
    if (type == &typeid(CWidget))
        return true;
    const std::size_t count = plainInputSearchTypeCount.load(std::memory_order_acquire);
    for (std::size_t index = 0; index < count; ++index)
        if (plainInputSearchTypes[index].load(std::memory_order_relaxed) == type)
            return true;
    return false;
}

[[gnu::always_inline]] inline bool CWidget::HitTestLocal(const vec2& local, const vec2& offset, bool force,
                                                         float width, float height) const {
    // A zero offset is zero in the editor too: the hierarchy is asked only for a real one.
    const bool noOffset = (offset.x == 0.0f) & (offset.y == 0.0f);
    const vec2 o = !noOffset && IsEditorHierarchy() ? vec2{} : offset;
    // All four tests at once: a pointer misses most widgets, on no side in particular, so
    // separate branches would be mispredicted.
    const bool inside =
        (-o.x < local.x) & (local.x < o.x + width) & (-o.y < local.y) & (local.y < o.y + height);
    return inside && HitTestInside(local, o, width, height, force);
}

bool CWidget::HitTestArea(const vec2& worldPoint, const vec2& offset, bool force) const {
    const vec2 local = WorldToLocal(worldPoint, true);
    return HitTestLocal(local, offset, force, GetWidth(), GetHeight());
}

// Flattened: the pointer search asks it of every widget it tests, and most miss.
[[gnu::flatten]] bool CWidget::ContainsPoint(const vec2& worldPoint) const {
    if (IsNoInput() && !IsEditorHierarchy())
        return true;
    return HitTest(worldPoint.x, worldPoint.y);
}

bool CWidget::HitTest(float x, float y) const { return HitTestArea({x, y}, activeAreaOffset_, false); }

// ContainsPoint of a marked class, whose size is the 2D object's own.
[[gnu::always_inline]] inline bool CWidget::SearchContainsPoint(const vec2& worldPoint) const {
    if (IsNoInput() && !IsEditorHierarchy())
        return true;
    const vec2 local = WorldToLocal(worldPoint, true);
    return HitTestLocal(local, activeAreaOffset_, false, CHierarchyObject2D::GetWidth(),
                        CHierarchyObject2D::GetHeight());
}

std::shared_ptr<CHierarchyObject> CWidget::FindInputTarget(const vec2& position, bool all, bool& outFound) {
    const bool selfHit = ContainsPoint(position);
    // Most objects searched are leaves, and most of those miss: they need nothing more.
    if (GetChildren().empty())
        return selfHit ? FinishInputTargetSearch(*this, outFound) : nullptr;
    return SearchChildrenForInputTarget<CWidget>(*this, position, all, selfHit, outFound);
}

// Out of line: most tests miss the rectangle before it.
[[gnu::noinline]] bool CWidget::HitTestInside(const vec2& local, const vec2& o, float width, float height, bool force) const {
    // A widened area is a rectangle unless the caller asks for the hit map as well.
    const bool large = std::fabs(o.x) > 0.1f || std::fabs(o.y) > 0.1f;
    if (large && !force)
        return true;
    if (!hitmap_ && !hitmapFile_.empty())
        LoadHitmapForHitTest();
    if (!hitmap_)
        return true;
    // The bounds above keep both spans positive.
    const float u = std::clamp((local.x + o.x) / (2.0f * o.x + width), 0.0f, 1.0f);
    const float v = std::clamp((local.y + o.y) / (2.0f * o.y + height), 0.0f, 1.0f);
    return hitmap_->TestHitmapAt(u, v);
}

void CWidget::LoadHitmapNow() const {
    hitmap_.reset();
    // The name comes from projects and saved games: only plain relative names reach the files.
    if (hitmapFile_.empty() || !IsSafeRelativePath(hitmapFile_))
        return;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core ? core->GetFileSystem() : nullptr;
    if (!files)
        return;
    if (!files->Exists(hitmapFile_)) {
        // Read after the look, which may have rebuilt the map.
        missingHitmapFile_ = hitmapFile_;
        missingHitmapSignature_ = files->GetMapSignature();
        return;
    }
    missingHitmapFile_.clear();
    hitmap_ = GetHitmapCache().Get(hitmapFile_);
}

void CWidget::LoadHitmapForHitTest() const {
    if (!missingHitmapFile_.empty() && missingHitmapFile_ == hitmapFile_) {
        IKyve* core = GetEngineCore();
        const std::shared_ptr<IFileSystem> files = core ? core->GetFileSystem() : nullptr;
        if (files && files->GetMapSignature() == missingHitmapSignature_)
            return;
    }
    LoadHitmapNow();
}

vec2 CWidget::GetMinimalHitMargin(float centimetres) const {
    IKyve* core = GetEngineCore();
    const float dpi = core ? GetDeviceDpi(core->GetDeviceTypeInfo().get(), core->IsDeviceSimulation()) : 96.0f;
    return GetMinimalHitMargin(centimetres, dpi);
}

vec2 CWidget::GetMinimalHitMargin(float centimetres, float dpi) const {
    // 1 / 2.54 in single precision, each product rounded to a float.
    const float inches = centimetres * 0.39370078f;
    const float minimal = inches * dpi;
    const vec2 extent{GetWidth() + activeAreaOffset_.x, GetHeight() + activeAreaOffset_.y};
    // The extent on screen, measured along the widget's own axes.
    const vec2 world = LocalVectorToWorld(extent);
    const float angle = GetRotationAbsolute();
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    const float along = world.x * cosine + world.y * sine;
    const float across = -world.x * sine + world.y * cosine;
    const vec2 shortfall{std::max(minimal - along, 0.0f) / 2.0f, std::max(minimal - across, 0.0f) / 2.0f};
    // Into local units, then turned by the rotation again.
    const vec2 local = WorldVectorToLocal(shortfall);
    const vec2 margin{local.x * cosine - local.y * sine, local.x * sine + local.y * cosine};
    return margin;
}

} // namespace Velto
