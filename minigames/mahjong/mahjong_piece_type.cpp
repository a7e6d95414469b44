/*
 * Exposes a tile kind's settings as editable fields, hands out its faces in rotation, and turns a
 * ticked flag into a generated hit map. An edit arrives in OnNotification, which clears the flag
 * and calls GenerateHitmap; that reads the other fields and stores the resulting name through the
 * same reflected properties. The rotation position is kept in the object and is not a registered
 * field, so all callers of NextTexture advance one shared sequence.
 */
#include "minigames/mahjong/mahjong_piece_type.h"

#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/typed_field.h"
#include "widgets/hitmap_generation.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CMahjongPieceType, CHierarchyObject, "CMahjongPieceType", 0);

namespace {

constexpr const char* kImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;"
                                     "All image formats (*.dds *.jpg *.jpeg *.png)";

} // namespace

bool CMahjongPieceType::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMahjongPieceType;
    bool ok = true;
    // The result is folded into ok after the field has been added, so one failure makes the whole
    // registration report false while the later fields are still registered.
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags, const char* description) {
        std::shared_ptr<CClassField> added = ApplyFieldFlags(classInfo->AddField(std::move(field)), flags);
        if (description != nullptr)
            added = SetFieldDescription(added, description);
        ok = added != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldSecondText(CreateStringListField("", "Textures", VELTO_FIELD_OFFSET(C, textures_)), kImageFilter),
        kFieldFlagFileName, nullptr);
    add(CreateBoolField("", "HO item", VELTO_FIELD_OFFSET(C, hoItem_)), 0, nullptr);
    add(CreateBoolField("", "Special final item", VELTO_FIELD_OFFSET(C, specialFinal_)), 0, nullptr);
    add(CreateStringField("", "Hitmap file", VELTO_FIELD_OFFSET(C, hitmapFile_)), kFieldFlagFileName,
        "Provide a filename of a hitmap file.");
    add(CreateBoolField(kGenerationGroup, kGenerateField, VELTO_FIELD_OFFSET(C, generate_)), 0,
        "When this flag is selected, a hitmap will be generated.");
    add(CreateIntField(kGenerationGroup, "Generation quality", VELTO_FIELD_OFFSET(C, quality_)), kFieldFlag40,
        "Select the desired hitmap generation quality from the drop-down list.");
    add(CreateStringField(kGenerationGroup, "Hitmap generation base", VELTO_FIELD_OFFSET(C, generationBase_)),
        kFieldFlagFileName, "An image file name to use as a base for hitmap generation.");
    return ok;
}

CMahjongPieceType::CMahjongPieceType() = default;
CMahjongPieceType::~CMahjongPieceType() = default;

std::string CMahjongPieceType::NextTexture() {
    if (textures_.empty())
        return {};
    // The list may have become shorter since the last call, so the stored index is checked before
    // use. With three faces the index runs 0, 1, 2, 0; cut to two faces while it stands at 2, it
    // restarts at 0.
    if (nextTexture_ >= textures_.size())
        nextTexture_ = 0;
    std::string face = textures_[nextTexture_];
    nextTexture_ = nextTexture_ + 1 >= textures_.size() ? 0 : nextTexture_ + 1;
    return face;
}

bool CMahjongPieceType::FindTexture(const std::string& name) const {
    return std::find(textures_.begin(), textures_.end(), name) != textures_.end();
}

// Only an edit reaches here: loading fields from a stream notifies nothing, so a project saved
// with the flag set writes no file when it loads.
void CMahjongPieceType::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHierarchyObject::OnNotification(field);
    if (!field || field->GetName() != kGenerateField)
        return;
    const std::shared_ptr<IProperty> flag = FindProperty(kGenerateField, kGenerationGroup);
    bool requested = false;
    if (!flag || !flag->GetBool(requested) || !requested)
        return;
    // Cleared before the work starts, so the flag reads false even when generation gives up early,
    // and a notification caused by this write would stop at the test above.
    flag->SetBool(false);
    GenerateHitmap();
}

void CMahjongPieceType::GenerateHitmap() {
    // Trees loaded for the texture and resource reports build nothing.
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsEditorMode())
        return;
    SHitmapGeneration request;
    // An explicit base wins over the first face. With neither, nothing is generated and the
    // current hit map name stays.
    request.base = !generationBase_.empty() ? generationBase_ : (textures_.empty() ? std::string() : textures_.front());
    if (request.base.empty())
        return;
    // Quality 0, the default, gives factor 2; any other value gives 1.
    request.factor = quality_ == 0 ? 2 : 1;
    request.mode = 0;
    const std::string name = GenerateHitmapFile(request);
    if (name.empty())
        return;
    // The name and group must match those in RegisterMembers, or the lookup fails and the new name
    // is lost.
    if (const std::shared_ptr<IProperty> property = FindProperty("Hitmap file", ""))
        property->SetString(name);
}

} // namespace Velto
