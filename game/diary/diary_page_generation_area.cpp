/*
 * Registers the area class as a CWidget and defaults its construction and destruction, adding no
 * behaviour here.
 */
#include "game/diary/diary_page_generation_area.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CDiaryPageGenerationArea, CWidget, "CDiaryPageGenerationArea", 0);

CDiaryPageGenerationArea::CDiaryPageGenerationArea() = default;

CDiaryPageGenerationArea::~CDiaryPageGenerationArea() = default;

} // namespace Velto
