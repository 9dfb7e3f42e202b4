// The standard controls: labels, push buttons, a button that opens a popup menu, a memo, check boxes,
// radio buttons, group boxes and single-line edit boxes.
#pragma once

#include "Menus.h"
#include "WinControl.h"

#include <memory>

namespace ui {

// A text on the form; it lets the mouse through to the form.
class TLabel : public TWindowed<TControl> {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TLabel(TComponent* owner);
};

// Published: OnClick, with the control's properties.
class TButton : public TWindowed<TControl> {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TButton(TComponent* owner);

    TNotifyEvent OnClick;
    void SetOnClick(TNotifyEvent value) { OnClick = value; }

    // What pressing the button does: OnClick with the button as the sender.
    virtual void Click() { OnClick(this); }

protected:
    void Command(WORD code) override;
};

// A button that opens its DropDownMenu below itself when pressed (a component reference).
class TDropDownButton : public TButton {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    using TButton::TButton;

    TPopupMenu* DropDownMenu() const { return dropDownMenu_; }
    void SetDropDownMenu(TPopupMenu* value) { dropDownMenu_ = value; }

    void Click() override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TPopupMenu* dropDownMenu_ = nullptr;
};

class TMemo;

// The lines of a memo: every change shows in the memo's window.
class TMemoLines : public TStringList {
public:
    explicit TMemoLines(TMemo& memo) : memo_(memo) {}

protected:
    void Changed() override;

private:
    TMemo& memo_;
};

// A read-only multi-line text. Published: Lines (a string list), with the control's properties; the
// memo shows its lines, not its Caption.
class TMemo : public TWindowed<TControl> {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TMemo(TComponent* owner);

    TStrings* Lines() const { return lines_.get(); }
    void SetLines(TStrings* value) { lines_->Assign(*value); }

protected:
    void TextChanged() override {}

private:
    friend class TMemoLines;
    void LinesChanged() const;

    std::unique_ptr<TMemoLines> lines_ = std::make_unique<TMemoLines>(*this);
};

// A button with a check mark (TCheckBox, TRadioButton): its Caption beside the mark. Published:
// Checked, with the control's properties. Abstract.
class TCheckButton : public TWindowed<TControl> {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    // Whether the mark is set: the window's state, which the user changes by clicking.
    bool Checked() const;
    virtual void SetChecked(bool value);

protected:
    TCheckButton(TComponent* owner, DWORD style);

private:
    // The value of a button without a window.
    bool checked_ = false;
};

class TCheckBox : public TCheckButton {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TCheckBox(TComponent* owner);
};

// The radio buttons of a form are one group: the one the user clicks, or whose Checked is set, takes
// the mark from the others of its owner.
class TRadioButton : public TCheckButton {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TRadioButton(TComponent* owner);

    void SetChecked(bool value) override;
};

// A frame with its Caption at the top. The controls placed over it are the form's controls like any
// other: the frame lets the mouse through to them and never paints where they lie, so they show and
// take input as they would without it.
class TGroupBox : public TWindowed<TControl> {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TGroupBox(TComponent* owner);
    // Gives the window its own procedure back.
    ~TGroupBox() override;

private:
    // The button's procedure, but for the background (see the unit).
    static LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC buttonProc_ = nullptr;
};

// A single-line edit box. Published: Text (long 8-bit string), with the control's properties. The box
// shows its Text, not its Caption: Text is what the user edits, and what form data and a language file
// set as the text the box starts with.
class TEdit : public TWindowed<TControl> {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TEdit(TComponent* owner);

    // The window's text, with what the user has typed.
    AnsiString Text() const;
    void SetText(const AnsiString& value);

protected:
    void TextChanged() override {}

private:
    // The text of a box without a window.
    AnsiString text_;
};

} // namespace ui
