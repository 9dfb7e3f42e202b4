// The dialog of forms/ControlsForm.frm built from its compiled definition: every text where the system
// shows it, and a language file applied by the localiser changing each one on screen, whatever the
// shape of its property path. Then what the controls do besides showing texts: check marks, the
// text the user types, the lines of list windows.
#include "FormLoader.h"
#include "ListControls.h"
#include "ScreenTexts.h"
#include "StdCtrls.h"
#include "TempDirTest.h"
#include "TestForms.h"
#include "sxLocalizer.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TScreen = std::function<std::string(const TControlsForm&)>;

// Each TScreen reads a text back from the system rather than from the control objects, so the
// tests see what the windows actually hold.
TScreen FormCaption() {
    return [](const TControlsForm& form) { return WindowText(form.Handle()); };
}
TScreen Text(const char* control) {
    return [=](const TControlsForm& form) { return WindowText(form.Window(control)); };
}
TScreen Hint(const char* control) {
    return [=](const TControlsForm& form) {
        // A hint is read from the form's tooltip window and looked up by the form's window and the
        // control's window.
        return HintText(form.Hints().Handle(), form.Handle(), form.Window(control));
    };
}
TScreen ListLine(const char* control, std::size_t line) {
    // at throws on a line past the end, so a missing line fails the test instead of reading
    // outside the list.
    return [=](const TControlsForm& form) { return ListBoxLines(form.Window(control)).at(line); };
}
TScreen ComboLine(const char* control, std::size_t line) {
    return [=](const TControlsForm& form) { return ComboBoxLines(form.Window(control)).at(line); };
}
// A panel of the status bar: the panels are the bar's child windows, in order.
TScreen Panel(int panel) {
    return [=](const TControlsForm& form) {
        // GW_CHILD gives the first child, then GW_HWNDNEXT steps forward panel times; Panel(1) is
        // the second child.
        HWND window = GetWindow(form.Window("StatusBar"), GW_CHILD);
        for (int i = 0; i < panel; ++i)
            window = GetWindow(window, GW_HWNDNEXT);
        return WindowText(window);
    };
}
// An entry of the menu bar, found by its position in the bar and in each sub-menu down to it.
TScreen Entry(std::initializer_list<int> positions) {
    const std::vector<int> path(positions);
    return [=](const TControlsForm& form) {
        HMENU menu = GetMenu(form.Handle());
        // Every position but the last picks a sub-menu, and the last is the entry read in it:
        // Entry({0, 1, 0}) goes into the bar's first sub-menu, then into its second entry's
        // sub-menu, and reads that sub-menu's first entry.
        for (std::size_t i = 0; i + 1 < path.size(); ++i)
            menu = GetSubMenu(menu, path[i]);
        return MenuText(menu, path.back());
    };
}

// Each case gives the property path the language file sets, the text compiled into the form, its
// translation and how the text is read from the screen; list lines are reached both as
// Items.Strings[n] and as the shorter Items[n].
const struct TextCase {
    const char* path;
    const char* compiled;
    const char* translated;
    TScreen shown;
} kTexts[] = {
    {"ControlsForm.Caption", "Настройки", "Налаштування", FormCaption()},
    {"OptionsGB.Caption", "Параметры", "Параметри", Text("OptionsGB")},
    {"OptionsGB.Hint", "Как работает программа", "Як працює програма", Hint("OptionsGB")},
    {"AutoSaveCB.Caption", "Сохранять сам", "Зберігати самостійно", Text("AutoSaveCB")},
    {"AutoSaveCB.Hint", "Сохранять каждые пять минут", "Зберігати щоп'ять хвилин", Hint("AutoSaveCB")},
    {"LightRB.Caption", "Светлая тема", "Світла тема", Text("LightRB")},
    {"DarkRB.Caption", "Тёмная тема", "Темна тема", Text("DarkRB")},
    {"NameLBL.Caption", "Ваше имя:", "Ваше ім'я:", Text("NameLBL")},
    {"NameLBL.Hint", "Как к вам обращаться", "Як до вас звертатися", Hint("NameLBL")},
    {"NameEdit.Text", "Гость", "Гість", Text("NameEdit")},
    {"NameEdit.Hint", "Введите имя", "Введіть ім'я", Hint("NameEdit")},
    {"SizeCB.Items.Strings[0]", "Мелкий", "Дрібний", ComboLine("SizeCB", 0)},
    {"SizeCB.Items[2]", "Крупный", "Великий", ComboLine("SizeCB", 2)},
    {"SizeCB.Hint", "Размер шрифта", "Розмір шрифту", Hint("SizeCB")},
    {"ColoursLB.Items.Strings[1]", "Зелёный", "Зелений", ListLine("ColoursLB", 1)},
    {"ColoursLB.Items[2]", "Синий", "Синій", ListLine("ColoursLB", 2)},
    {"OkBTN.Caption", "Готово", "Гаразд", Text("OkBTN")},
    {"StatusBar.Panels[1].Text", "Тема: светлая", "Тема: світла", Panel(1)},
    {"FileMI.Caption", "Файл", "&Файл", Entry({0})},
    {"OpenMI.Caption", "Открыть…", "Відкрити…", Entry({0, 0})},
    {"Recent1MI.Caption", "Отчёт за май", "Звіт за травень", Entry({0, 1, 0})},
    {"ExitMI.Caption", "Выход", "Вихід", Entry({0, 3})},
    {"HelpMI.Caption", "Справка", "Довідка", Entry({1})},
    {"AboutMI.Caption", "О программе", "Про програму", Entry({1, 0})},
};

// The text as the content of an XML element.
std::string Escaped(std::string_view text) {
    // Only & and < are replaced, which is enough for element content; the & of the &Файл
    // translation becomes &amp; in the file and is expected back as & on screen.
    std::string escaped;
    for (const char c : text)
        escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string(1, c);
    return escaped;
}

class ControlsFormTest : public TempDirTest {
protected:
    // Each test starts from the form built from its compiled definition in the executable's
    // resources.
    ControlsFormTest() { LoadFormFromResources(form, HInstance); }
    // Deactivate runs for every test, including those that never call Translate.
    ~ControlsFormTest() override { localizer.Deactivate(); }

    // Loads a Ukrainian language file with the translated text of every case and translates the form.
    void Translate() {
        // The file declares the language once; each property then goes under the form's class
        // TControlsForm by its path.
        std::string file =
            R"(<Language><Info Lang_ID="1058" Lang_Name="Українська" Lang_Ext="UKR"/><RCData>)";
        for (const TextCase& c : kTexts)
            file += std::string(R"(<Property Form="TControlsForm" Property=")") + c.path + "\">" +
                    Escaped(c.translated) + "</Property>\n";
        file += "</RCData></Language>";
        // WriteFile puts the file in the test's temporary directory and gives back its path; the
        // file is loaded and the localiser activated before the form is translated.
        localizer.LoadFromFile(WriteFile("Controls.UKR", file));
        localizer.Activate();
        localizer.TranslateForm(&form);
    }

    LRESULT Send(const char* control, UINT message, WPARAM wParam = 0) const {
        // lParam is always 0, which is all the check, selection and click messages used here need.
        return SendMessageA(form.Window(control), message, wParam, 0);
    }

    // The form has no owner and is filled from resources in the constructor.
    TControlsForm form{nullptr};
    TsxLocalizer localizer;
};

TEST_F(ControlsFormTest, ShowsTheCompiledTexts) {
    for (const TextCase& c : kTexts)
        EXPECT_EQ(c.shown(form), Ansi(c.compiled)) << c.path;
}

TEST_F(ControlsFormTest, ShowsTheCompiledMarksAndChosenLines) {
    EXPECT_EQ(Send("AutoSaveCB", BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(Send("LightRB", BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(Send("DarkRB", BM_GETCHECK), BST_UNCHECKED);
    // The compiled form chooses the second colour and the third size, and the combo box's own text
    // shows that size's line.
    EXPECT_EQ(Send("ColoursLB", LB_GETCURSEL), 1);
    EXPECT_EQ(Send("SizeCB", CB_GETCURSEL), 2);
    EXPECT_EQ(WindowText(form.Window("SizeCB")), Ansi("Крупный"));
    // The control objects report the same choice and the same mark as their windows.
    EXPECT_EQ(form.Child<ui::TListBox>("ColoursLB").ItemIndex(), 1);
    EXPECT_TRUE(form.Child<ui::TCheckBox>("AutoSaveCB").Checked());
}

TEST_F(ControlsFormTest, ALanguageFileChangesEveryTextOnScreen) {
    Translate();
    for (const TextCase& c : kTexts)
        EXPECT_EQ(c.shown(form), Ansi(c.translated)) << c.path;
    // A replaced line that was chosen stays chosen, and a drop-down list shows its new text.
    EXPECT_EQ(Send("ColoursLB", LB_GETCURSEL), 1);
    EXPECT_EQ(Send("SizeCB", CB_GETCURSEL), 2);
    EXPECT_EQ(WindowText(form.Window("SizeCB")), Ansi("Великий"));
    // The texts the file does not name keep what they had.
    EXPECT_EQ(ListBoxLines(form.Window("ColoursLB")).at(0), Ansi("Красный"));
    EXPECT_EQ(Panel(0)(form), Ansi("Без изменений"));
}

TEST_F(ControlsFormTest, RadioButtonsOfTheFormAreOneGroup) {
    auto& light = form.Child<ui::TRadioButton>("LightRB");
    auto& dark = form.Child<ui::TRadioButton>("DarkRB");
    // Checking one radio button unchecks the other, both in the window and in its object.
    dark.SetChecked(true);
    EXPECT_EQ(Send("LightRB", BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(Send("DarkRB", BM_GETCHECK), BST_CHECKED);
    EXPECT_FALSE(light.Checked());

    // The user's click moves the mark the same way, and the control reads it from its window.
    Send("LightRB", BM_CLICK);
    EXPECT_TRUE(light.Checked());
    EXPECT_FALSE(dark.Checked());
    // A check box is no part of the group.
    EXPECT_TRUE(form.Child<ui::TCheckBox>("AutoSaveCB").Checked());

    // Unchecking the one that is already unchecked leaves the other's mark where it is.
    dark.SetChecked(false);
    EXPECT_TRUE(light.Checked());
}

TEST_F(ControlsFormTest, ACheckBoxAndAnEditGiveWhatTheUserMadeOfThem) {
    auto& box = form.Child<ui::TCheckBox>("AutoSaveCB");
    // A click turns the compiled check off, and the object reads the new state.
    Send("AutoSaveCB", BM_CLICK);
    EXPECT_FALSE(box.Checked());
    box.SetChecked(true);
    EXPECT_EQ(Send("AutoSaveCB", BM_GETCHECK), BST_CHECKED);

    auto& edit = form.Child<ui::TEdit>("NameEdit");
    SetWindowTextA(form.Window("NameEdit"), "typed");
    EXPECT_EQ(edit.Text(), "typed");
    // The published Text property gives the same value through the property information.
    EXPECT_EQ(GetStrProp(edit, FindPropInfo(edit, "Text")), "typed");
    // An empty text clears the window as well.
    edit.SetText("");
    EXPECT_EQ(WindowText(form.Window("NameEdit")), "");
    // The edit shows its Text alone.
    edit.SetCaption("caption");
    EXPECT_EQ(WindowText(form.Window("NameEdit")), "");
}

TEST_F(ControlsFormTest, TheFramesInsideShowsTheFormsBackground) {
    form.Show();
    MSG message;
    // Every queued message is dispatched so that the form and its controls paint before the pixels
    // are read.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    // Inside the frame, left of the controls over it; and a point of the form outside it.
    HDC dc = GetDC(form.Handle());
    // The points are in pixels of the form's window and so depend on the compiled layout of the
    // form.
    const COLORREF inside = GetPixel(dc, 18, 66), outside = GetPixel(dc, 230, 200);
    ReleaseDC(form.Handle(), dc);
    EXPECT_EQ(outside, GetSysColor(COLOR_BTNFACE));
    // The frame must not paint a background of its own over the form's.
    EXPECT_EQ(inside, outside);
}

TEST(WindowlessControlsTest, KeepTheirValuesWithoutAWindow) {
    // Controls with no owner and no window keep their values in their objects.
    ui::TEdit edit(nullptr);
    edit.SetText("text");
    EXPECT_EQ(edit.Handle(), nullptr);
    EXPECT_EQ(edit.Text(), "text");

    ui::TRadioButton radio(nullptr);
    radio.SetChecked(true);
    EXPECT_TRUE(radio.Checked());

    ui::TComboBox combo(nullptr);
    // SetText splits at the line break, so index 1 is "b".
    combo.Items()->SetText("a\nb");
    combo.SetItemIndex(1);
    EXPECT_EQ(combo.Items()->Strings(1), "b");
    EXPECT_EQ(combo.ItemIndex(), 1);
    try {
        // Assigning null items is refused with a conversion error and that error's message.
        combo.SetItems(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a nil to a TStringList");
    }
}

// The list box and the drop-down list of the form, each with the way its lines are read back.
struct ListCase {
    // name is the control's name, lines reads the lines from its window, and getSelection is the
    // message that asks the window for the chosen line.
    const char* name;
    std::vector<std::string> (*lines)(HWND);
    UINT getSelection;
};

// Lets gtest print a case by its control's name.
void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.name;
}

class ListControlTest : public ::testing::TestWithParam<ListCase> {
protected:
    ListControlTest() { LoadFormFromResources(form, HInstance); }

    // Looks up the control named by the current parameter, a list box or a combo box, through
    // their common base TListControl.
    ui::TListControl& Control() const { return form.Child<ui::TListControl>(GetParam().name); }
    // The lines as the window shows them, read with the parameter's reader.
    std::vector<std::string> Shown() const { return GetParam().lines(Control().Handle()); }
    // The lines as the control's Items hold them, read one by one by index.
    std::vector<std::string> Held() const {
        std::vector<std::string> lines;
        for (int i = 0; i < Control().Items()->Count(); ++i)
            lines.push_back(Control().Items()->Strings(i));
        return lines;
    }

    TControlsForm form{nullptr};
};

TEST_P(ListControlTest, EveryChangeOfTheItemsShowsInTheWindow) {
    TStringList other;
    other.SetText("x\ny");
    const struct {
        const char* what;
        std::function<void(TStrings&)> change;
    } changes[] = {
        {"add", [](TStrings& items) { items.Add("last"); }},
        {"insert first", [](TStrings& items) { items.Insert(0, "first"); }},
        {"replace", [](TStrings& items) { items.SetStrings(2, "replaced"); }},
        {"delete", [](TStrings& items) { items.Delete(1); }},
        {"text", [](TStrings& items) { items.SetText("one\r\ntwo\nthree"); }},
        {"assign", [&](TStrings& items) { items.Assign(other); }},
        {"clear", [](TStrings& items) { items.Clear(); }},
    };
    // Each change runs on the items, and then the window must show exactly what they hold: from
    // the form's three lines, add makes four, insert puts "first" at 0, replace sets index 2,
    // delete takes index 1, the text splits at both \r\n and \n into three lines, assign copies x
    // and y, and clear empties the list.
    for (const auto& c : changes) {
        c.change(*Control().Items());
        EXPECT_EQ(Shown(), Held()) << c.what;
    }
    // After clear the window has no lines at all.
    EXPECT_TRUE(Shown().empty());
}

TEST_P(ListControlTest, ALineOutsideTheListChangesNeitherListNorWindow) {
    // Each list starts with three lines, so 4 is past the end for Insert, 3 for Delete, and -1 is
    // below the start.
    const std::vector<std::string> before = Shown();
    EXPECT_THROW(Control().Items()->Insert(4, "x"), EListError);
    EXPECT_THROW(Control().Items()->Delete(3), EListError);
    EXPECT_THROW(Control().Items()->SetStrings(-1, "x"), EListError);
    // A refused change leaves both the window and the items as they were.
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(Held(), before);
}

TEST_P(ListControlTest, TheChosenLineIsTheWindowsAndStaysWhenLinesAreReplaced) {
    ui::TListControl& control = Control();
    control.SetItemIndex(0);
    EXPECT_EQ(SendMessageA(control.Handle(), GetParam().getSelection, 0, 0), 0);
    control.Items()->SetStrings(0, "new");
    control.Items()->SetStrings(1, "other");
    // Replacing the chosen line's text or another line's keeps index 0; with no line chosen, -1, a
    // replacement chooses none.
    EXPECT_EQ(control.ItemIndex(), 0);
    control.SetItemIndex(-1);
    control.Items()->SetStrings(0, "again");
    EXPECT_EQ(control.ItemIndex(), -1);
}

// The name generator gives each instance its control's name as its test name.
INSTANTIATE_TEST_SUITE_P(Ui, ListControlTest,
                         ::testing::Values(ListCase{"ColoursLB", &ListBoxLines, LB_GETCURSEL},
                                           ListCase{"SizeCB", &ComboBoxLines, CB_GETCURSEL}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
