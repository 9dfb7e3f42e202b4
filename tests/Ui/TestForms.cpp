/*
 * Gives each test form a class descriptor, derived from TUiForm's, that lists its click handlers
 * under their published names, and implements those handlers. The menu handlers record their
 * sender; the about one builds a second form from resources, shows it modally and keeps its
 * result.
 */
#include "TestForms.h"

#include "FormLoader.h"

namespace {

constexpr TMethodInfo AboutFormMethods[] = {
    PublishedMethod<&TAboutForm::CloseBTNClick>("CloseBTNClick"),
};
constexpr TMethodInfo ControlsFormMethods[] = {
    PublishedMethod<&TControlsForm::OpenMIClick>("OpenMIClick"),
    PublishedMethod<&TControlsForm::ExitMIClick>("ExitMIClick"),
    PublishedMethod<&TControlsForm::AboutMIClick>("AboutMIClick"),
};

} // namespace

constinit const TClassInfo TAboutForm::ClassInfo{
    "TAboutForm", &ui::TUiForm::ClassInfo, nullptr, {}, AboutFormMethods};
constinit const TClassInfo TControlsForm::ClassInfo{
    "TControlsForm", &ui::TUiForm::ClassInfo, nullptr, {}, ControlsFormMethods};

void TAboutForm::CloseBTNClick(TObject*) {
    // Read while the form is still up, before the modal result is set.
    WatchedEnabledOnClose = IsWindowEnabled(Watched) != FALSE;
    SetModalResult(ui::mrOk);
}

void TControlsForm::OpenMIClick(TObject* Sender) {
    Clicks.push_back(Sender);
}

void TControlsForm::ExitMIClick(TObject* Sender) {
    Clicks.push_back(Sender);
}

void TControlsForm::AboutMIClick(TObject* Sender) {
    Clicks.push_back(Sender);
    TAboutForm about(nullptr);
    LoadFormFromResources(about, HInstance);
    about.Watched = Handle();
    if (BeforeAbout)
        BeforeAbout(about);
    AboutResult = about.ShowModal();
    MainEnabledInAbout = about.WatchedEnabledOnClose;
}
