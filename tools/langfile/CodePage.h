// The code page a command runs in: the one its --code-page gives, else the one the programs it
// reads declare in their manifests, made the process's before the command runs, so that every
// conversion of the command uses it.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Makes codePage the process's ANSI code page; raises Exception when this build cannot convert it.
void UseCodePage(unsigned codePage);

// The code page that the programs among a command's operands (its ".exe" files) declare
// (DeclaredCodePage); none when none declares one, or for a file that cannot be read as a program,
// which the command itself reports. Raises Exception when the programs run in different code pages.
std::optional<unsigned> ProgramsCodePage(const std::vector<std::string>& operands);
