// The hints of a form's controls: one tooltip window per form, made when the first control gets a
// hint and destroyed with the form, holding one tool per control whose Hint is not empty. The tool's
// identifier is the control's window, so a tool is found by its control.
//
// A control that takes the mouse itself is watched by the tooltip through its own window. A label or
// a frame lets the mouse through to the form, where the tooltip would never see it over the control:
// its tool is the control's rectangle in the form's window instead, moved with the control.
#pragma once

#include "WinControl.h"

namespace ui {

class THintWindow {
public:
    // The hints of the form whose window this is.
    explicit THintWindow(HWND form) : form_(form) {}

    // The tooltip window; none before the first hint.
    HWND Handle() const { return handle_.Get(); }

    // A tool for the control window with the text; mouseThrough for a window that lets the mouse
    // through to the form.
    void Add(HWND control, bool mouseThrough, const AnsiString& text);
    // The new text of the control's tool, shown at once if its tip is up.
    void Update(HWND control, const AnsiString& text) const;
    // The control of a rectangle tool has moved.
    void Move(HWND control) const;
    void Remove(HWND control) const;

private:
    HWND form_;
    TWindowHandle handle_;
};

} // namespace ui
