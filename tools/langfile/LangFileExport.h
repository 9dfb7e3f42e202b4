// `langfile export`: a language file with the program's templates as a PO or XLIFF document for
// translators' tools.
#pragma once

#include "CommandOptions.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// --format po|xliff, [--source-lang ABBR], [--code-page N], [-o OUT], FILE and a template at least.
std::optional<TCommandLine> ParseExport(std::span<const std::string_view> args);

// Writes the document to -o OUT (replacing it) and returns nothing to print, or returns the
// document to print.
std::string RunExport(const TCommandLine& line);
