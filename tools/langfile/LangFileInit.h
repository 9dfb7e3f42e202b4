// `langfile init`: a new language file with one untranslated entry per record of the program.
#pragma once

#include "Catalogue.h"
#include "CommandOptions.h"
#include "sxLanguages.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// --lang ABBR, [--code-page N], [-o FILE [--force]] and one template at least.
std::optional<TCommandLine> ParseInit(std::span<const std::string_view> args);

// The header of a language in the locale table: its identifier, the table's name for it in UTF-8,
// the abbreviation as the table spells it, version 1. An abbreviation that the table lacks raises.
TCatalogueHeader LanguageHeader(const TsxLanguages& languages, std::string_view abbreviation);

// Writes the new file to -o FILE (an existing one only with --force) and returns nothing to print,
// or returns the file to print.
std::string RunInit(const TCommandLine& line);
