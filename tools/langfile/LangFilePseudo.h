// `langfile pseudo`: a language file with a pseudo-translation of every record of the templates.
#pragma once

#include "CommandOptions.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// [--code-page N] [--lang ABBR] [-o FILE] and one template at least.
std::optional<TCommandLine> ParsePseudo(std::span<const std::string_view> args);

// The language (--lang ABBR, by default RUS in code page 1251 and ENU in any other) with one entry
// per record, in the records' order, each translated by TPseudoTranslator from the record's text,
// which it keeps as its source. Written to -o FILE, replacing a file there (it holds nothing of a
// translator's), and nothing returned; or returned to be printed.
std::string RunPseudo(const TCommandLine& line);
