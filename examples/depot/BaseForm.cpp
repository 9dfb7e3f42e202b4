/*
 * Registers TDepotBaseForm's class info with CloseBTNClick published by name; that handler closes
 * the form.
 */
#include "BaseForm.h"

namespace {

constexpr TMethodInfo BaseFormMethods[] = {PublishedMethod<&TDepotBaseForm::CloseBTNClick>("CloseBTNClick")};

} // namespace

constinit const TClassInfo TDepotBaseForm::ClassInfo{
    "TDepotBaseForm", &ui::TUiForm::ClassInfo, nullptr, {}, BaseFormMethods};

void TDepotBaseForm::CloseBTNClick(TObject*) {
    Close();
}
