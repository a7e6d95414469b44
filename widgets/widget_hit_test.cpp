// The widget's hit test: its rectangle widened by an offset, refined by a hit map loaded on
// first need, and the margin that grows a small widget towards a physical size.
#include "widgets/widget.h"

#include "config/porting_manager.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "hierarchy/hierarchy.h"
#include "io/file_system.h"
#include "scene/hitmap_image.h"

#include <algorithm>
#include <cmath>

namespace Velto {

// Here beside the hit test, which asks it for every pointer event.
bool CWidget::IsEditorHierarchy() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

bool CWidget::HitTestArea(const vec2& worldPoint, const vec2& offset, bool force) const {
    const vec2 local = WorldToLocal(worldPoint, true);
    // A zero offset is zero in the editor too: the hierarchy is asked only for a real one.
    const bool noOffset = (offset.x == 0.0f) & (offset.y == 0.0f);
    const vec2 o = !noOffset && IsEditorHierarchy() ? vec2{} : offset;
    const float width = GetWidth();
    const float height = GetHeight();
    // All four tests at once: a pointer misses most widgets, on no side in particular, so
    // separate branches would be mispredicted.
    const bool inside =
        (-o.x < local.x) & (local.x < o.x + width) & (-o.y < local.y) & (local.y < o.y + height);
    return inside && HitTestInside(local, o, width, height, force);
}

// Flattened: the pointer search asks it of every widget it tests, and most miss.
[[gnu::flatten]] bool CWidget::ContainsPoint(const vec2& worldPoint) const {
    if (IsNoInput() && !IsEditorHierarchy())
        return true;
    return HitTest(worldPoint.x, worldPoint.y);
}

bool CWidget::HitTest(float x, float y) const { return HitTestArea({x, y}, activeAreaOffset_, false); }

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
