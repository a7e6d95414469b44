#pragma once
// What the dialogs with an OK and a Cancel widget share: their two reference fields and the
// click functions the widgets call by name ("OnClick" carries the click point; a call by name
// finds the plain forms). A class using it befriends the template for its private thunks.
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"

namespace Velto {

template <class C>
void RegisterOkCancelButtons(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    classInfo->AddField(CreateReferenceField<CWidget>("", "OK Widget", VELTO_FIELD_OFFSET(C, okWidget)));
    classInfo->AddField(CreateReferenceField<CWidget>("", "Cancel Widget", VELTO_FIELD_OFFSET(C, cancelWidget)));
    classInfo->AddFunction(MakeFunctionDef("OnCancelClick", &C::OnCancelClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnCancelClick", &C::OnCancelClickScript));
    classInfo->AddFunction(MakeFunctionDef("OnOKClick", &C::OnOKClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnOKClick", &C::OnOKClickScript));
}

} // namespace Velto
