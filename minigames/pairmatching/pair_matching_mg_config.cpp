/*
 * Registers the settings of a pair-matching board with the reflection system, binding each named
 * field to its offset in the object. Two small helpers carry the registration, one for plain
 * values and references and one for fields that name a file, and both feed a single success flag.
 * The board later copies the filled object into itself in one go, so nothing here takes part in
 * play.
 */
#include "minigames/pairmatching/pair_matching_mg_config.h"

#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "widgets/label.h"

namespace Velto {

VELTO_RTTI_CLASS(CPairMatchingMGConfig, CHoMinigameConfig, "CPairMatchingMGConfig", 0);

namespace {

constexpr const char* kImageFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All image formats (*.dds *.jpg *.jpeg "
    "*.png)";
constexpr const char* kSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr const char* kEffectFilter = "Effect (*.veltoeffect)";

} // namespace

bool CPairMatchingMGConfig::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPairMatchingMGConfig;
    bool ok = true;
    // AddField stands before "&& ok" so that it still runs after an earlier failure. Turned round,
    // the first refused field would short-circuit the rest, and they would never be registered.
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    const auto file = [&](const std::shared_ptr<CClassField>& field, const char* filter) {
        // The filter is put on the field before it is added, while the file-name flag goes on
        // whatever AddField returned. A refused field therefore reaches ApplyFieldFlags as null
        // and has to come back as null for the failure to be counted.
        ok = ApplyFieldFlags(classInfo->AddField(SetFieldSecondText(field, filter)), kFieldFlagFileName) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceVectorField<CWidget>("", "Piece Templates", VELTO_FIELD_OFFSET(C, pieceTemplates)));
    file(CreateVectorField<std::string>("", "Piece Textures", VELTO_FIELD_OFFSET(C, pieceTextures)), kImageFilter);
    file(CreateStringField("", "Select Sound", VELTO_FIELD_OFFSET(C, selectSound)), kSoundFilter);
    file(CreateStringField("", "Deselect Sound", VELTO_FIELD_OFFSET(C, deselectSound)), kSoundFilter);
    file(CreateStringField("", "Proper Select Sound", VELTO_FIELD_OFFSET(C, properSelectSound)), kSoundFilter);
    file(CreateStringField("", "Wrong Select Sound", VELTO_FIELD_OFFSET(C, wrongSelectSound)), kSoundFilter);
    file(CreateReferenceField<CHierarchyObject2D>("", "Collect Effect", VELTO_FIELD_OFFSET(C, collectEffect)),
         kEffectFilter);
    add(CreateReferenceField<CHierarchyObject2D>("", "Flight Destination Object",
                                                 VELTO_FIELD_OFFSET(C, flightDestination)));
    add(CreateFloatField("", "Flight Time", VELTO_FIELD_OFFSET(C, flightTime)));
    add(CreateFloatField("", "Reshuffle time", VELTO_FIELD_OFFSET(C, reshuffleTime)));
    add(SetFieldDescription(CreateFloatField("", "Delay before hide", VELTO_FIELD_OFFSET(C, delayBeforeHide)),
                            "Delay before start of hide (unselect) animation for cards which do not create a pair"));
    add(SetFieldDescription(CreateStringField("", "Debug Font", VELTO_FIELD_OFFSET(C, debugFont)),
                            "Font used to display debug data (e.g. card ids (F5) )"));
    add(CreateReferenceField<CLabel>("", "Objects to get label", VELTO_FIELD_OFFSET(C, itemsLabel)));
    add(CreateReferenceField<CLabel>("", "Avaliable pairs label", VELTO_FIELD_OFFSET(C, availablePairsLabel)));
    // True only when no field was refused; one failure is remembered to the end.
    return ok;
}

CPairMatchingMGConfig::CPairMatchingMGConfig() = default;
CPairMatchingMGConfig::~CPairMatchingMGConfig() = default;

} // namespace Velto
