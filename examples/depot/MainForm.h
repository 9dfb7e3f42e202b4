// Depot's main window: the list of items, the main menu with its sub-menus (the languages among
// them), the stock window and the settings dialog opened from it.
#pragma once

#include "BaseForm.h"
#include "SettingsDialog.h"
#include "StockForm.h"
#include "sxFormTranslator.h"

#include <cstdint>

class TDepotMainForm : public TDepotBaseForm {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    using TDepotBaseForm::TDepotBaseForm;

    // The creation event: the form translator, the languages sub-menu, the title.
    void FormCreate(TObject* Sender);
    // Loads the language file of that language; every open window takes it, and every one opened
    // later. A load error is shown in an error box; the texts then stay as they were.
    void SetLanguage(std::int32_t LangID);

    void AddBTNClick(TObject* Sender);
    void StockMIClick(TObject* Sender);
    void SettingsMIClick(TObject* Sender);
    void AboutMIClick(TObject* Sender);
    void LanguageItemClick(TObject* Sender);

private:
    void FillLanguagesMenu();

    // Owned by the form; keeps the program's open windows in the language in force.
    TsxFormTranslator* translator_ = nullptr;
    TDepotStockForm* stock_ = nullptr;
    TSettingsDialog* settings_ = nullptr;
};
