/*
 * Runs Depot's main window: on creation it registers itself with a form translator, fills a
 * Language menu from the language files found in the catalogue and sets the application title from
 * a resource string. Choosing a menu item loads the matching language file into the program-wide
 * localiser, activates it and retranslates the forms the translator holds. The Stock and Settings
 * windows are created on first use, shown afterwards, and added to the translator each time they
 * are opened.
 */
#include "MainForm.h"

#include "DepotStrings.h"

#include "Dialogs.h"
#include "FilePaths.h"
#include "ListControls.h"
#include "Menus.h"
#include "Os.h"
#include "sxLanguages.h"
#include "sxLocalizer.h"

namespace {

constexpr TMethodInfo MainFormMethods[] = {
    PublishedMethod<&TDepotMainForm::FormCreate>("FormCreate"),
    PublishedMethod<&TDepotMainForm::AddBTNClick>("AddBTNClick"),
    PublishedMethod<&TDepotMainForm::StockMIClick>("StockMIClick"),
    PublishedMethod<&TDepotMainForm::SettingsMIClick>("SettingsMIClick"),
    PublishedMethod<&TDepotMainForm::AboutMIClick>("AboutMIClick"),
};

// The catalogue of language files: Lang\ in the parent of the program's folder.
AnsiString CatalogueDir() {
    const AnsiString folder = rtl::ExtractFilePath(os::ProgramPath());
    return rtl::ExtractFilePath(folder.substr(0, folder.size() - 1)) + "Lang" + os::PathDelim;
}

// Makes a form of class T owned by the application, as the main window is: built, created, shown.
template <class T> T* OpenForm(T* form) {
    // A null pointer means the form was never made, so the application creates it; later calls
    // only show the existing one.
    if (form == nullptr)
        return &ui::Application().CreateForm<T>();
    form->Show();
    return form;
}

} // namespace

constinit const TClassInfo TDepotMainForm::ClassInfo{
    "TDepotMainForm", &TDepotBaseForm::ClassInfo, &ConstructObject<TDepotMainForm>, {}, MainFormMethods};

void TDepotMainForm::FormCreate(TObject*) {
    translator_ = new TsxFormTranslator(this);
    translator_->Add(this);
    FillLanguagesMenu();
    ui::Application().SetTitle(ResStr(SDepotTitle));
}

void TDepotMainForm::FillLanguagesMenu() {
    Localizer()->FindLangFiles(CatalogueDir());
    auto& menu = Child<ui::TMenuItem>("LanguageMI");
    const TsxLangFileList& files = Localizer()->LangFiles();
    for (int i = 0; i < files.Count(); ++i) {
        auto* item = new ui::TMenuItem(this);
        // The Tag keeps the language identifier that LanguageItemClick passes back to SetLanguage.
        item->SetCaption(Languages()->LangName(files.Items(i)->LangIndex));
        item->SetTag(Languages()->LangID(files.Items(i)->LangIndex));
        // The handler is a plain function plus this as its object, cast back to the main form when
        // called.
        item->OnClick = {[](TObject& self, TObject* sender) {
                             static_cast<TDepotMainForm&>(self).LanguageItemClick(sender);
                         },
                         this};
        menu.Add(item);
    }
}

void TDepotMainForm::LanguageItemClick(TObject* Sender) {
    if (Sender != nullptr && Sender->InheritsFrom(ui::TMenuItem::ClassInfo))
        SetLanguage(static_cast<ui::TMenuItem*>(Sender)->Tag());
}

void TDepotMainForm::SetLanguage(std::int32_t LangID) {
    const int index = Languages()->IndexOfLangID(LangID);
    // An identifier the language list does not know changes nothing.
    if (index == -1)
        return;
    const AnsiString& ext = Languages()->LangExt(index);
    // The file sits in a folder named after the language's extension, e.g. Lang\RUS\Depot.RUS for
    // Depot.exe and extension RUS.
    const AnsiString path = CatalogueDir() + ext + os::PathDelim +
                            rtl::ChangeFileExt(rtl::ExtractFileName(os::ProgramPath()), "." + ext);
    try {
        TsxLocalizer& localizer = *Localizer();
        localizer.LoadFromFile(path);
        localizer.SetActive(true);
        translator_->TranslateForms();
    } catch (const Exception& error) {
        // A failed load is reported, yet the menu check marks and the title below are still
        // updated.
        ui::MessageDlg(error.Message(), ui::TMsgDlgType::mtError);
    }
    auto& menu = Child<ui::TMenuItem>("LanguageMI");
    for (int i = 0; i < menu.Count(); ++i)
        menu.Items(i)->SetChecked(menu.Items(i)->Tag() == LangID);
    ui::Application().SetTitle(ResStr(SDepotTitle));
}

void TDepotMainForm::AddBTNClick(TObject*) {
    const AnsiString name = Child<ui::TEdit>("ItemEdit").Text();
    TStrings& items = *Child<ui::TListBox>("ItemsLB").Items();
    items.Add(name);
    // Count is taken after Add, so it includes the new item.
    ui::MessageDlg(rtl::Format(ResStr(SItemAdded), {name, items.Count()}), ui::TMsgDlgType::mtInformation);
}

void TDepotMainForm::StockMIClick(TObject*) {
    stock_ = OpenForm(stock_);
    translator_->Add(stock_);
}

void TDepotMainForm::SettingsMIClick(TObject*) {
    settings_ = OpenForm(settings_);
    translator_->Add(settings_);
}

void TDepotMainForm::AboutMIClick(TObject*) {
    ui::MessageDlg(rtl::Format(ResStr(SOpenWindows), {translator_->Count()}), ui::TMsgDlgType::mtInformation);
}
