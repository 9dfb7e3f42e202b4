// The checks of `langfile check`: what the program's loader and stores make of a language file, told
// entry by entry, and, given the program's templates, how the file stands to the program.
#pragma once

#include "Catalogue.h"
#include "Diagnostic.h"
#include "SourceTemplates.h"

#include <string_view>
#include <vector>

// The findings for catalogue, read from the document's bytes document, in file order (findings at
// one place in the order of the checks). With templates (the program's records; none when null),
// keys, sources and format specifiers are checked against the program's; without, the entries'
// Source attributes serve as sources. Form texts are converted to the process's ANSI code page, as
// the program converts them.
std::vector<TDiagnostic> CheckCatalogue(const TCatalogue& catalogue, std::string_view document,
                                        const std::vector<TSourceRecord>* templates);
