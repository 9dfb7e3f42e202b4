// `langfile import`: a PO or XLIFF document that export wrote, as translated, back into a language
// file.
#pragma once

#include "CommandOptions.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// [-o FILE] and the document.
std::optional<TCommandLine> ParseImport(std::span<const std::string_view> args);

// Reads the document, PO or XLIFF by its extension (.po, .pot; .xlf, .xliff), else by its content
// (XLIFF begins with markup), and writes the language file to -o FILE (replacing it) and returns
// nothing to print, or returns the language file to print. A document that cannot be read raises
// Exception "DOCUMENT:LINE:COLUMN: error: ...".
std::string RunImport(const TCommandLine& line);
