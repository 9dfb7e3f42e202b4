// A list box and a drop-down list, whose lines are a string list (Items): every change of the list
// shows in the window at once, line by line, so that replacing a line (as a language file does)
// keeps the line chosen. Form data and a language file reach a line as Items.Strings[i] or Items[i].
#pragma once

#include "WinControl.h"

#include <memory>

namespace ui {

// The messages by which a kind of list window takes and gives its lines and its chosen line.
struct TListMessages {
    UINT Insert;
    UINT Delete;
    UINT Reset;
    UINT GetSelection;
    UINT SetSelection;
};

// The lines of a list control: held in memory, and passed on to the window when it has one.
class TListControlItems : public TStringList {
public:
    TListControlItems(const TControlWindow& window, const TListMessages& messages)
        : window_(window), messages_(messages) {}

    void InsertObject(int index, const AnsiString& line, TObject* object) override;
    void Delete(int index) override;
    void Clear() override;

protected:
    void Put(int index, const AnsiString& value) override;

private:
    const TControlWindow& window_;
    const TListMessages& messages_;
};

// Published: Items (a string list), ItemIndex (integer: the chosen line, -1 for none; in form data
// after Items, as a line must be there to be chosen), with the control's properties; the control
// shows its lines, not its Caption. Abstract.
class TListControl : public TWindowed<TControl> {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    TStrings* Items() const { return items_.get(); }
    // Copies the lines of value; none raises EConvertError "Cannot assign a nil to a TStringList".
    void SetItems(TStrings* value);
    // The window's chosen line, which the user changes.
    std::int32_t ItemIndex() const;
    void SetItemIndex(std::int32_t value);

protected:
    TListControl(TComponent* owner, const char* className, DWORD style, const TListMessages& messages);

    void TextChanged() override {}

private:
    const TListMessages& messages_;
    std::unique_ptr<TListControlItems> items_;
    // The chosen line of a control without a window.
    std::int32_t itemIndex_ = -1;
};

class TListBox : public TListControl {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TListBox(TComponent* owner);
};

// A drop-down list: the chosen line in a box, the lines in a list that opens below it. Its Height is
// the height with the list open; the closed box is as high as its font needs.
class TComboBox : public TListControl {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TComboBox(TComponent* owner);
};

} // namespace ui
