// The settings dialog, opened from the File menu: the controls a dialog holds. It stays open beside
// the main window (not modal), so that a language change reaches it too.
#pragma once

#include "Forms.h"

class TSettingsDialog : public ui::TUiForm {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    using ui::TUiForm::TUiForm;

    // Saving confirms with a formatted message, then hides the dialog; cancelling hides it.
    void OkBTNClick(TObject* Sender);
    void CancelBTNClick(TObject* Sender);
};
