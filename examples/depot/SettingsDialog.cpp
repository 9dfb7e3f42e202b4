/*
 * Records the settings dialog's class, derived from the plain form's, with its two button handlers
 * listed by name; OK shows a confirmation formatted with the user name and closes, Cancel only
 * closes.
 */
#include "SettingsDialog.h"

#include "DepotStrings.h"

#include "Dialogs.h"
#include "StdCtrls.h"

namespace {

constexpr TMethodInfo SettingsMethods[] = {
    PublishedMethod<&TSettingsDialog::OkBTNClick>("OkBTNClick"),
    PublishedMethod<&TSettingsDialog::CancelBTNClick>("CancelBTNClick"),
};

} // namespace

constinit const TClassInfo TSettingsDialog::ClassInfo{
    "TSettingsDialog", &ui::TUiForm::ClassInfo, &ConstructObject<TSettingsDialog>, {}, SettingsMethods};

void TSettingsDialog::OkBTNClick(TObject*) {
    // Without a UserEdit control the message is formatted with an empty text instead.
    const auto* user = static_cast<ui::TEdit*>(FindComponent("UserEdit"));
    ui::MessageDlg(rtl::Format(ResStr(SSettingsSaved), {user != nullptr ? user->Text() : AnsiString()}),
                   ui::TMsgDlgType::mtInformation);
    Close();
}

void TSettingsDialog::CancelBTNClick(TObject*) {
    Close();
}
