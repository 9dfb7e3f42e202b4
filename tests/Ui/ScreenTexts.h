// What the windows of a form show, read back through the system as another program would: window
// texts, the lines of list windows, the texts of hint tools and of menu entries.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

std::string WindowText(HWND window);
// The lines of a list box or of a combo box.
std::vector<std::string> ListBoxLines(HWND window);
std::vector<std::string> ComboBoxLines(HWND window);

// The tools of a tooltip window, by their identifiers (the controls' windows), in its order.
std::vector<HWND> HintTools(HWND tooltip);
// The text of the tool of control in the tooltip of form; empty when it has none.
std::string HintText(HWND tooltip, HWND form, HWND control);

// The entry at position in menu: its text, its command number, its type (MFT_...) and state (MFS_...).
std::string MenuText(HMENU menu, int position);
UINT MenuCommand(HMENU menu, int position);
UINT MenuType(HMENU menu, int position);
UINT MenuState(HMENU menu, int position);

// The text in the code page of the process of a text written in UTF-8 (the tests' sources).
std::string Ansi(const char* utf8);
