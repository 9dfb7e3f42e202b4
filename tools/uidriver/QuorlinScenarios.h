// The end-to-end runs of Quorlin: its language picker (the drop-down button "LanguagesBTN" and its
// menu) and its main window.
#pragma once

#include <string>
#include <vector>

// Chooses every installed language in turn; compares the window's texts and the title with each
// language file.
void Picker(const std::string& exe);
// Chooses abbr, whose file is damaged: exactly one error box with the load error's message, the
// texts unchanged.
void Damaged(const std::string& exe, const std::string& abbr);
// Chooses first, then second, whose file skips the entries of the main form's paths skipped:
// second's texts shown, the skipped paths keep first's.
void Keeps(const std::string& exe, const std::string& first, const std::string& second,
           const std::vector<std::string>& skipped);
// The language button is disabled.
void Disabled(const std::string& exe);
// One PNG of the window per language (and compiled.png), into dir.
void Screenshots(const std::string& exe, const std::string& dir);
