// The end-to-end runs of Depot, the example program built on the installed package.
#pragma once

#include <string>

// Opens the stock window, chooses every installed language from the main menu (opening the settings
// dialog after the first), and checks after each choice: every text of the three windows that a
// window of another process lets read against the language file (the ancestor form's entries on
// both derived windows), the title, and the formatted messages of adding an item and of saving the
// settings.
void DepotLanguages(const std::string& exe);
// A soak run: changes languages that many times from the main menu with the stock window and the
// settings dialog open, and prints the process's memory and its window, USER and GDI object counts
// after the first ten changes and at the end, with their ratios.
void DepotSoak(const std::string& exe, int changes);
// One PNG per language (and compiled) of the main window and of the settings dialog, into dir.
void DepotScreenshots(const std::string& exe, const std::string& dir);
