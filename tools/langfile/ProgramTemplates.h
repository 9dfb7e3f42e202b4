// The two translation templates of a program file, made without running it.
#pragma once

#include <string>

struct TProgramTemplates {
    std::string Forms;   // the form-string template (".lrc"), in the ANSI code page
    std::string Strings; // the resource-string template (".lrs"), UTF-16 little-endian
};

// The templates that the program writes of itself in extraction mode, byte for byte, under the
// process's ANSI code page, by the program's own writers. Raises their errors (as the program
// would) and those of TProgramModule.
TProgramTemplates ExtractProgramTemplates(const std::string& fileName);
