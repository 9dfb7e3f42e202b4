// Runs of any program of the project: whether it opens a window, an error box or none.
#pragma once

#include <string>
#include <vector>

// The main window opens; closed by the driver; exit code 0.
void Normal(const std::string& exe, const std::vector<std::string>& args);
// No window opens; prints the exit code.
void Quiet(const std::string& exe, const std::vector<std::string>& args);
// One error box opens: prints its caption and text, answers it, prints the exit code.
void ErrorBox(const std::string& exe, const std::vector<std::string>& args);
// Prints the program's windows, and their children after three seconds: for diagnosis.
void List(const std::string& exe, const std::vector<std::string>& args);
