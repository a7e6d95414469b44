/*
 * Gives the label its placeholder text when a hierarchy in editor mode creates or loads it. While
 * loading, OnCreated leaves this to OnLoaded, so the text is set after the base class's own
 * loading step.
 */
#include "widgets/dynamic_label.h"

#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CDynamicLabel, CBaseLabel, "CDynamicLabel", 0);

void CDynamicLabel::ShowPlaceholderInEditor() {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // Stored without marking: the next layout shows it.
    if (hierarchy != nullptr && hierarchy->IsEditorMode())
        text_ = "dynamic";
}

void CDynamicLabel::OnCreated(bool createdWhileLoading) {
    CBaseLabel::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        ShowPlaceholderInEditor();
}

void CDynamicLabel::OnLoaded() {
    CBaseLabel::OnLoaded();
    ShowPlaceholderInEditor();
}

} // namespace Velto
