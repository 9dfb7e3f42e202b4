// The forms of the user-interface tests, built from their compiled definitions (forms/*.frm): a
// dialog with every kind of control, a menu bar and a popup menu, and a small form that the menu
// opens modally.
#pragma once

#include "Forms.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The component of that name and class that form owns; a test fault when there is none.
template <class T> T& Child(const TComponent& form, std::string_view name) {
    TComponent* component = form.FindComponent(name);
    if (component == nullptr || !component->InheritsFrom(T::ClassInfo))
        throw std::runtime_error("no component " + std::string(name));
    return static_cast<T&>(*component);
}

// The window of the control of that name that form owns; a test fault when there is none.
inline HWND ControlWindow(const TComponent& form, std::string_view name) {
    const auto* control = dynamic_cast<const ui::TWindowed<TControl>*>(form.FindComponent(name));
    if (control == nullptr)
        throw std::runtime_error("no control " + std::string(name));
    return control->Handle();
}

class TAboutForm : public ui::TUiForm {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    using ui::TUiForm::TUiForm;

    // Closes the form with mrOk, noting whether the other windows were disabled then.
    void CloseBTNClick(TObject* Sender);

    // The window that was to be disabled while the form was up, and whether it was.
    HWND Watched = nullptr;
    bool WatchedEnabledOnClose = true;
};

class TControlsForm : public ui::TUiForm {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    using ui::TUiForm::TUiForm;

    // Note the sender.
    void OpenMIClick(TObject* Sender);
    void ExitMIClick(TObject* Sender);
    // Shows the about form modally and keeps what ShowModal returned and what the form saw.
    void AboutMIClick(TObject* Sender);

    std::vector<TObject*> Clicks;
    // Runs with the about form built and not yet shown.
    std::function<void(TAboutForm&)> BeforeAbout;
    int AboutResult = ui::mrNone;
    bool MainEnabledInAbout = true;

    template <class T> T& Child(std::string_view name) const { return ::Child<T>(*this, name); }
    HWND Window(std::string_view name) const { return ControlWindow(*this, name); }
};
