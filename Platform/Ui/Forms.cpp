/*
 * Implements forms and the application over Win32 windows. The application owns its forms:
 * CreateForm hands each one to Created, which loads it from resources, runs OnCreate and shows it.
 * A form's messages reach WindowProc, which passes commands to child controls or the menu, turns
 * WM_CLOSE into Closed, and shows any library exception a handler lets escape. ShowModal runs its
 * own message loop until a result is set, while Run loops until the main form's close posts the
 * quit message.
 */
#include "Forms.h"

#include "ComCtrls.h"
#include "FormLoader.h"
#include "ListControls.h"
#include "StdCtrls.h"
#include "UiStrings.h"

namespace ui {

namespace {

constexpr char kFormClass[] = "TQrlForm";
constexpr char kApplicationClass[] = "TQrlApplication";

void RegisterWindowClass(const char* name, WNDPROC procedure) {
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = procedure;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = name;
    RegisterClassExA(&cls);
}

HWND CreateFormWindow(WNDPROC procedure) {
    // The static registers the class once, with the procedure given on the first call; later calls
    // skip it.
    static const bool registered = (RegisterWindowClass(kFormClass, procedure), true);
    (void)registered;
    return CreateWindowExA(
        0, kFormClass, "", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
        CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

constexpr TPropInfo FormProps[] = {
    EventProp<&TUiForm::OnCreate, &TUiForm::SetOnCreate>("OnCreate"),
    ComponentRefProp<&TUiForm::Menu, &TUiForm::SetMenu>("Menu"),
};

// The other windows of the thread that take input, disabled while a modal form is up and enabled
// again when it goes.
class TDisabledWindows {
public:
    // Windows are collected first and disabled afterwards. Only those visible and enabled are
    // kept, so the destructor enables none that was disabled before.
    explicit TDisabledWindows(HWND modal) : modal_(modal) {
        EnumThreadWindows(GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(this));
        for (HWND window : windows_)
            EnableWindow(window, FALSE);
    }
    TDisabledWindows(const TDisabledWindows&) = delete;
    TDisabledWindows& operator=(const TDisabledWindows&) = delete;
    ~TDisabledWindows() {
        // A window destroyed while the modal form was up is skipped.
        for (HWND window : windows_)
            if (IsWindow(window))
                EnableWindow(window, TRUE);
    }

private:
    static BOOL CALLBACK Collect(HWND window, LPARAM self) {
        auto& disabled = *reinterpret_cast<TDisabledWindows*>(self);
        if (window != disabled.modal_ && IsWindowVisible(window) && IsWindowEnabled(window))
            disabled.windows_.push_back(window);
        // TRUE keeps the enumeration going over the thread's remaining top-level windows.
        return TRUE;
    }

    HWND modal_;
    std::vector<HWND> windows_;
};

} // namespace

constinit const TClassInfo TUiForm::ClassInfo{"TUiForm", &TForm::ClassInfo, nullptr, FormProps, {}};
constinit const TClassInfo TApplication::ClassInfo{"TApplication", &TComponent::ClassInfo, nullptr, {}, {}};

// ---- TUiForm ----

TUiForm::TUiForm(TComponent* owner) : TWindowed<TForm>(owner, CreateFormWindow(&WindowProc)) {
    // The first form registers the control classes, before Created loads any resources that name
    // them.
    static const bool registered = (RegisterControlClasses(), true);
    (void)registered;
}

TUiForm::~TUiForm() {
    // Without its bar the menu need not be built again as its entries go.
    SetMenu(nullptr);
    // The components' windows go first, while the form's window still holds them.
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
}

void TUiForm::SetMenu(TMainMenu* value) {
    // Only a menu still shown in this form's window is taken off; one that has moved to another
    // form keeps that form's bar.
    if (menu_ != nullptr && menu_->Window() == Handle())
        menu_->ShowIn(nullptr);
    menu_ = value;
    if (menu_ != nullptr)
        menu_->ShowIn(Handle());
}

void TUiForm::Notification(TComponent* component, TOperation operation) {
    TWindowed<TForm>::Notification(component, operation);
    // A menu being destroyed clears the reference, so the form never calls into it later.
    if (operation == TOperation::opRemove && component == menu_)
        menu_ = nullptr;
}

void TUiForm::Show() {
    ShowWindow(Handle(), SW_SHOW);
    UpdateWindow(Handle());
    SetForegroundWindow(Handle());
}

void TUiForm::Close() {
    // Posted rather than sent, so the close runs later from the message loop, through WindowProc
    // and Closed.
    PostMessageA(Handle(), WM_CLOSE, 0, 0);
}

int TUiForm::ShowModal() {
    modalResult_ = mrNone;
    // The flag tells Closed and SetModalResult that the modal loop is running.
    modal_ = true;
    {
        const TDisabledWindows others(Handle());
        Show();
        MSG message;
        while (modalResult_ == mrNone) {
            const BOOL got = GetMessageA(&message, nullptr, 0, 0);
            // GetMessage gives 0 for WM_QUIT and -1 on failure; both end with mrCancel. A quit is
            // posted again with its code so that Run stops as well.
            if (got <= 0) {
                if (got == 0)
                    PostQuitMessage(static_cast<int>(message.wParam));
                modalResult_ = mrCancel;
                break;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // Hidden after the others are enabled again, so that the one that was active before becomes
    // active again.
    ShowWindow(Handle(), SW_HIDE);
    modal_ = false;
    return modalResult_;
}

void TUiForm::SetModalResult(int value) {
    modalResult_ = value;
    // The modal loop looks at the value after each message: one wakes it.
    if (modal_)
        PostMessageA(Handle(), WM_NULL, 0, 0);
}

void TUiForm::Closed() {
    // Inside ShowModal closing only sets a result, keeping one already given; ShowModal then hides
    // the form.
    if (modal_) {
        if (modalResult_ == mrNone)
            modalResult_ = mrCancel;
        return;
    }
    // Outside a modal loop the form is only hidden, not destroyed.
    ShowWindow(Handle(), SW_HIDE);
    if (auto* application = dynamic_cast<TApplication*>(Owner()))
        application->FormClosed(*this);
}

LRESULT CALLBACK TUiForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = static_cast<TUiForm*>(ClientOf(window));
    // A window with no client tied to it gets the default handling.
    if (form == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    try {
        switch (message) {
        case WM_COMMAND:
            // A nonzero lParam is the control that sent the notification, with its code in the
            // high word. With lParam 0, high word 0 means a menu item, whose identifier is the low
            // word.
            if (lParam != 0) {
                if (TWindowClient* child = ClientOf(reinterpret_cast<HWND>(lParam)))
                    child->Command(HIWORD(wParam));
            } else if (HIWORD(wParam) == 0 && form->menu_ != nullptr) {
                form->menu_->Command(LOWORD(wParam));
            }
            return 0;
        case WM_CLOSE:
            form->Closed();
            return 0;
        case WM_CTLCOLORSTATIC:
            // Statics draw transparently on the button-face brush, matching the form class's
            // background.
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        default:
            break;
        }
    } catch (const Exception& error) {
        // What a handler lets pass is shown, and the loop goes on.
        Application().ShowException(error);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// ---- TApplication ----

void RegisterControlClasses() {
    for (const TClassInfo* cls :
         {&TLabel::ClassInfo, &TButton::ClassInfo, &TDropDownButton::ClassInfo, &TMemo::ClassInfo,
          &TCheckBox::ClassInfo, &TRadioButton::ClassInfo, &TGroupBox::ClassInfo, &TEdit::ClassInfo,
          &TListBox::ClassInfo, &TComboBox::ClassInfo, &TStatusBar::ClassInfo, &TStatusPanel::ClassInfo,
          &TPopupMenu::ClassInfo, &TMainMenu::ClassInfo, &TMenuItem::ClassInfo})
        TClassRegistration{*cls};
}

TApplication::TApplication() : TComponent(nullptr) {
    // The hidden tool window only carries the title, so its class uses the default procedure.
    static const bool registered = (RegisterWindowClass(kApplicationClass, DefWindowProcA), true);
    (void)registered;
    handle_.Reset(CreateWindowExA(WS_EX_TOOLWINDOW, kApplicationClass, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr));
}

TApplication::~TApplication() {
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
}

void TApplication::SetTitle(const AnsiString& value) {
    title_ = value;
    SetWindowTextA(handle_.Get(), title_.c_str());
    OnTitleChange(this);
}

void TApplication::Created(TUiForm& form) {
    // Only the first form becomes the main form; later ones never replace it.
    if (mainForm_ == nullptr)
        mainForm_ = &form;
    // Loading comes before OnCreate, so the handler finds the components. An error from loading is
    // not caught here.
    LoadFormFromResources(form, HInstance);
    try {
        form.OnCreate(&form);
    } catch (const Exception& error) {
        ShowException(error);
    }
    form.Show();
}

void TApplication::FormClosed(TUiForm& form) {
    // Closing any other form only hides it.
    if (&form == mainForm_)
        PostQuitMessage(0);
}

void TApplication::Run() {
    // Without a main form nothing would post the quit message, so the loop is skipped.
    if (mainForm_ == nullptr)
        return;
    MSG message;
    // Ends on WM_QUIT (0) and on failure (-1).
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void TApplication::ShowException(const Exception& error) const {
    MessageBoxA(GetActiveWindow(), error.Message().c_str(), title_.c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

TApplication& Application() {
    // Made on the first call and destroyed at exit, deleting the forms it owns.
    static TApplication application;
    return application;
}

int HandleUncaught(const std::exception& error) {
    // A library exception gives its class name and message; any other std::exception shows
    // "std::exception" and what().
    const auto* exception = dynamic_cast<const Exception*>(&error);
    const AnsiString text = rtl::Format(
        ResStr(SUncaughtError), {exception != nullptr ? exception->ClassName() : "std::exception",
                                 exception != nullptr ? exception->Message() : AnsiString(error.what())});
    MessageBoxA(nullptr, text.c_str(), Application().Title().c_str(), MB_ICONERROR | MB_OK | MB_TASKMODAL);
    return 1;
}

} // namespace ui
