// `langfile extract`: a program's two translation templates, read from the program file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TExtractOptions {
    std::string Program;
    std::string Folder; // empty: the current folder
};

// PROGRAM [-o DIR], in any order; nullopt when the command line is wrong.
std::optional<TExtractOptions> ParseExtractOptions(const std::vector<std::string_view>& args);

// Writes PROGRAM.lrc and PROGRAM.lrs (the program's file name with the extension changed) into the
// folder, byte for byte as the program writes them in extraction mode under the process's ANSI code
// page. Both are made in memory first: a refused program leaves no file behind. Raises the errors of
// ExtractProgramTemplates and the files' creation errors.
void ExtractTemplates(const TExtractOptions& options);
