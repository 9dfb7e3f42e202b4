// What the window driver does with a program's windows from outside, as a user would: start it,
// find its windows by class and by the component name that each carries (the window property
// "QrlName"), read their texts, choose from its menus with the keyboard, answer message boxes, take
// screenshots. Every wait is bounded. Checks print "ok ..." or "FAIL ..." lines and are counted.
#pragma once

#include "sxLangFileList.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Prints the check's line; a failed one is counted.
void Check(bool condition, const std::string& what);
// The checks that failed so far.
int Failures();

// Waits until condition holds; false after the timeout.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::milliseconds(15000));

// A program started with its arguments, ended (if it still runs) when the object goes.
class TProgram {
public:
    TProgram(const std::string& exe, const std::vector<std::string>& args);
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;
    ~TProgram();

    DWORD Id() const { return info_.dwProcessId; }
    HANDLE Handle() const { return info_.hProcess; }
    // The exit code, or none when the program is still running after timeout.
    std::optional<DWORD> Wait(std::chrono::milliseconds timeout = std::chrono::milliseconds(15000)) const;

private:
    PROCESS_INFORMATION info_{};
};

std::string ClassOf(HWND window);
// The component name that the window carries, or empty.
std::string NameOf(HWND window);
std::string TextOf(HWND window);
// The top-level windows of a process, of a class (any class when empty); only the visible ones
// unless hidden too.
std::vector<HWND> TopWindows(DWORD process, const std::string& className, bool hiddenToo = false);
std::vector<HWND> Children(HWND parent);
// The form itself or the window among its descendants that carries that component name, or none.
HWND Named(HWND form, const std::string& name);
// The direct children of a window, in the order they were made.
std::vector<HWND> DirectChildren(HWND parent);
// The first visible top-level window of that class that the program opens, or none after the wait.
HWND WaitForWindow(const TProgram& program, const std::string& className);
// The visible form of the program that carries that component name, or none after the wait.
HWND WaitForForm(const TProgram& program, const std::string& name);
// The application's title: the text of its hidden window.
std::string Title(const TProgram& program);
// Waits until the program has handled what it was sent and the window takes input again.
bool Settle(HWND window);

// The text that a property path of a form shows on screen, for the shapes that a window of another
// process lets read: Form.Caption, Control.Caption, Edit.Text, Memo.Lines.Strings[i],
// List.Items.Strings[i] and List.Items[i] (list and combo boxes), Bar.Panels[i].Text. None for a
// path that names no window or a shape that cannot be read from outside (menu entries, hints).
std::optional<std::string> ShownText(HWND form, const std::string& path);

// The catalogue folder beside the program's folder, and the language files installed there for it.
std::string CatalogueDir(const std::string& exe);
std::unique_ptr<TsxLangFileList> InstalledLanguages(const std::string& exe);
// The menu index of the installed language abbr, or -1 (a failed check).
int IndexOf(const TsxLangFileList& languages, const std::string& abbr);

// The program's first form once it takes input, or none (a failed check).
HWND OpenMain(const TProgram& program);
// Answers a message box with OK.
void AnswerBox(HWND box);
// Closes the main window; the program must end with exit code 0.
void CloseProgram(TProgram& program, HWND main);

// Chooses an entry of the window's menu bar with the keyboard: the entry at item of the sub-menu of
// the top entry at top.
bool ChooseFromMenuBar(const TProgram& program, HWND window, int top, int item);

// Writes a PNG of the window as the screen shows it.
void Capture(HWND window, const std::string& fileName);
