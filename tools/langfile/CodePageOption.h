// "--code-page N", taken by the commands that read or write texts in the ANSI code page: N becomes
// the process's code page before the command runs, so that every conversion of the command uses it.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

// Takes "--code-page N" out of args into codePage. False for a wrong command line: the option
// without a decimal number after it, or given twice.
bool TakeCodePageOption(std::vector<std::string_view>& args, std::optional<unsigned>& codePage);

// Makes codePage the process's ANSI code page; raises Exception when this build cannot convert it.
void UseCodePage(unsigned codePage);
