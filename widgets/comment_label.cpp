/*
 * Registers the default font and colour as properties and fills them from the label's own values
 * when loading ends.
 */
#include "widgets/comment_label.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CCommentLabel, CLabel, "CCommentLabel", 0);

bool CCommentLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCommentLabel;
    ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Default Font", VELTO_FIELD_OFFSET(C, defaultFont_))),
                    kFieldFlagReported);
    ApplyFieldFlags(classInfo->AddField(CreateColorField("", "Default Color", VELTO_FIELD_OFFSET(C, defaultColor_))),
                    kFieldFlagReported);
    return true;
}

void CCommentLabel::OnLoaded() {
    CLabel::OnLoaded();
    // Taken after the base class has loaded; they replace whatever the two fields held before.
    defaultFont_ = fontName_;
    defaultColor_ = GetColor();
}

} // namespace Velto
