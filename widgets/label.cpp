/*
 * Registers the same two editable properties for three sibling label classes and requests a new
 * layout when the caption changes. Each class has its own type info and passes through the shared
 * RegisterCaption, differing only in the caption's field flags. The notification handlers find the
 * caption by its name, so that text must match the registered one.
 */
#include "widgets/label.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CLabel, CBaseLabel, "CLabel", 0);
VELTO_RTTI_CLASS(CContextLabel, CBaseLabel, "CContextLabel", 0);
VELTO_RTTI_CLASS(CDebugLabel, CBaseLabel, "CDebugLabel", 0);

// The offsets are taken from CLabel but also serve the two sibling classes. This holds because
// text_ and objectFlags_ come from the common base CBaseLabel; a sibling must keep that base at
// the same place.
void CLabel::RegisterCaption(const std::shared_ptr<CClassTypeInfo>& classInfo, std::uint32_t captionFlags) {
    ApplyFieldFlags(
        SetFieldDescription(classInfo->AddField(CreateStringField("", "Caption", VELTO_FIELD_OFFSET(CLabel, text_))),
                            "Select a key from the dictionary to allow this object to display localized text."),
        captionFlags);
    ApplyFieldFlags(
        classInfo->AddField(CreateFlagField("", "Translate text", VELTO_FIELD_OFFSET(CLabel, objectFlags_), kTranslateText)),
        kFieldFlagReported);
}

bool CLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    RegisterCaption(classInfo, kFieldFlagStringEditor14);
    return true;
}

bool CContextLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CLabel::RegisterCaption(classInfo, kFieldFlagStringEditor14);
    return true;
}

bool CDebugLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CLabel::RegisterCaption(classInfo, 0);
    return true;
}

void CLabel::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseLabel::OnNotification(field);
    // The field may be null, so it is tested before its name is read.
    if (field && field->GetName() == "Caption")
        MarkLayout();
}

void CContextLabel::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseLabel::OnNotification(field);
    if (field && field->GetName() == "Caption")
        MarkLayout();
}

void CDebugLabel::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseLabel::OnNotification(field);
    if (field && field->GetName() == "Caption")
        MarkLayout();
}

} // namespace Velto
