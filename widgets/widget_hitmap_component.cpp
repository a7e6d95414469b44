/*
 * Publishes the component's settings and its command button to the reflection system, and turns
 * use of that button into a generated hitmap. RegisterMembers ties the setting fields to member
 * offsets. The button's notification arrives in OnNotification, which calls GenerateHitmap; that
 * builds a request from the settings and the owning widget's texture properties, passes it to
 * GenerateHitmapFile and stores the returned name in the widget.
 */
#include "widgets/widget_hitmap_component.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/typed_field.h"
#include "widgets/hitmap_generation.h"
#include "widgets/widget.h"

namespace Velto {

VELTO_RTTI_CLASS(CWidgetHitmapComponent, CWidgetComponent, "CWidgetHitmapComponent", 0);

namespace {

// A valueless entry the editor shows as a button; using it notifies the object.
constexpr std::uint32_t kFieldFlagEditorCommand = 0x80000;
constexpr const char* kGenerateCommand = "Generate hitmap";

// A missing property and one holding empty text both come back as an empty string, so the caller
// can try another name in either case.
std::string ReadStringProperty(const CRttiClass& object, const char* name) {
    std::string value;
    if (const std::shared_ptr<IProperty> property = object.FindProperty(name, ""))
        property->GetString(value);
    return value;
}

} // namespace

bool CWidgetHitmapComponent::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CWidgetHitmapComponent;
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description) {
        return SetFieldDescription(classInfo->AddField(std::move(field)), description);
    };
    // No member stands behind this field: its name alone links it to OnNotification, so both use
    // the same constant.
    ApplyFieldFlags(add(CreateValuelessField("", kGenerateCommand),
                        "When this button is clicked hitmap will be generated."),
                    kFieldFlagEditorCommand);
    ApplyFieldFlags(add(CreateIntField("", "Generation mode", VELTO_FIELD_OFFSET(C, generationMode_)),
                        "Select the desired hitmap generation mode from the drop-down list."),
                    kFieldFlag40);
    ApplyFieldFlags(add(CreateIntField("", "Generation quality", VELTO_FIELD_OFFSET(C, generationQuality_)),
                        "Select the desired hitmap generation quality from the drop-down list."),
                    kFieldFlag40);
    ApplyFieldFlags(add(CreateStringField("", "Hitmap generation base", VELTO_FIELD_OFFSET(C, generationBase_)),
                        "An image file name to use as a base for hitmap generation."),
                    kFieldFlagFileName);
    return true;
}

void CWidgetHitmapComponent::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidgetComponent::OnNotification(field);
    if (field && field->GetName() == kGenerateCommand)
        GenerateHitmap();
}

bool CWidgetHitmapComponent::GenerateHitmap() {
    const std::shared_ptr<CWidget> widget = GetWidget();
    if (!widget)
        return false;
    SHitmapGeneration request;
    request.base = generationBase_;
    // The component's own base wins, then "Texture Name", then "Texture", which is read only when
    // the first two are empty.
    if (request.base.empty())
        request.base = ReadStringProperty(*widget, "Texture Name");
    if (request.base.empty())
        request.base = ReadStringProperty(*widget, "Texture");
    // Quality 0 gives factor 2; any other value, such as 1 or 3, gives factor 1.
    request.factor = generationQuality_ == 0 ? 2 : 1;
    request.mode = generationMode_;
    const std::string name = GenerateHitmapFile(request);
    // Returning here leaves the widget's previous "Hitmap file" value untouched.
    if (name.empty())
        return false;
    if (const std::shared_ptr<IProperty> property = widget->FindProperty("Hitmap file", ""))
        property->SetString(name);
    return true;
}

} // namespace Velto
