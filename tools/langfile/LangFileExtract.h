// `langfile extract`: a program's two translation templates, read from the program file.
#pragma once

#include "CommandOptions.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// [--code-page N] [-o DIR] PROGRAM.
std::optional<TCommandLine> ParseExtract(std::span<const std::string_view> args);

// Writes PROGRAM.lrc and PROGRAM.lrs (the program's file name with the extension changed) into the
// folder -o DIR (default: the current one), byte for byte as the program writes them in extraction
// mode under the process's ANSI code page. Both are made in memory first: a refused program leaves
// no file behind. Raises the errors of ExtractProgramTemplates and the files' creation errors;
// returns nothing to print.
std::string RunExtract(const TCommandLine& line);
