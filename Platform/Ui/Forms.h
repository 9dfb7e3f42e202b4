// Forms as top-level windows, and the application object that runs them.
//
// A form class of a program derives from TUiForm: the form's window is made with the form (hidden),
// the form's resources then build its components, each with its window inside the form's, and Show
// puts it on screen. Closing the main form's window ends the message loop. A form's Menu is its menu
// bar; the hints of its controls are tools of one hint window of the form.
#pragma once

#include "Hints.h"
#include "Menus.h"
#include "WinControl.h"

#include <memory>
#include <vector>

namespace ui {

// How a modal form was closed (ShowModal): mrNone while it is open, the value given to
// SetModalResult, or mrCancel when its window was closed.
constexpr int mrNone = 0;
constexpr int mrOk = IDOK;
constexpr int mrCancel = IDCANCEL;

// Published: OnCreate, Menu (a component reference to a TMainMenu), with the control's properties.
class TUiForm : public TWindowed<TForm> {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TUiForm(TComponent* owner);
    // Leaves its menu bar, deletes the form's components, then its hint window and its window.
    ~TUiForm() override;

    // Runs when the form has been built from its resources (the creation event).
    TNotifyEvent OnCreate;
    void SetOnCreate(TNotifyEvent value) { OnCreate = value; }

    // The menu bar: the window shows the main menu's entries; none takes the bar away. A menu that
    // was another form's bar leaves that form's window.
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* value);

    THintWindow& Hints() { return hints_; }
    const THintWindow& Hints() const { return hints_; }

    void Show();
    // Asks the form's window to close, as the user does.
    void Close();

    // Shows the form with every other window of the thread disabled, and returns when it closes:
    // with the value given to SetModalResult, or mrCancel when the window was closed. The form is
    // hidden then, and the other windows are enabled again. A quit message posted meanwhile ends it
    // too (with mrCancel) and is posted again for the loop outside.
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    // A value other than mrNone closes a form shown by ShowModal.
    void SetModalResult(int value);

protected:
    // The form's window has been asked to close.
    virtual void Closed();

    void Notification(TComponent* component, TOperation operation) override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    TMainMenu* menu_ = nullptr;
    THintWindow hints_{Handle()};
    bool modal_ = false;
    int modalResult_ = mrNone;
};

class TApplication : public TComponent {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    TApplication();
    ~TApplication() override;

    // The program's title: the caption of the application's own (hidden) window, which is what the
    // taskbar and the error boxes show. OnTitleChange is told of every change.
    const AnsiString& Title() const { return title_; }
    void SetTitle(const AnsiString& value);
    TNotifyEvent OnTitleChange;

    // The first form created, or none.
    TUiForm* MainForm() const { return mainForm_; }

    // Makes a form of class T owned by the application, builds it from its resources, runs its
    // creation event (an error escaping it is shown in an error box; the form is made all the same)
    // and shows it. The first form made is the main form.
    template <class T> T& CreateForm() {
        auto* form = new T(this);
        Created(*form);
        return *form;
    }

    // The message loop: returns at once when there is no main form, otherwise when the main form's
    // window closes.
    void Run();

    // The error box for an error that a handler let pass: the message, captioned with the title, a
    // single OK button.
    void ShowException(const Exception& error) const;

    HWND Handle() const { return handle_.Get(); }

private:
    friend class TUiForm;
    void Created(TUiForm& form);
    void FormClosed(TUiForm& form);

    AnsiString title_;
    TUiForm* mainForm_ = nullptr;
    bool running_ = false;
    TWindowHandle handle_;
};

// Registers the control classes of this layer, so that form data can create them by name. The
// first form made does it.
void RegisterControlClasses();

// The program-wide application object, made on first use and freed at the end of the run.
TApplication& Application();

// The last-resort handler of the program's main block: an error box with the error's class and
// message; the program then ends with exit code 1.
int HandleUncaught(const std::exception& error);

} // namespace ui
