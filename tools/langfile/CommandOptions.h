// The options that the translation commands share: a command line is taken apart into the options
// each command knows and its operands, and the templates are read as the options say.
#pragma once

#include "SourceTemplates.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TCommandLine {
    bool Json = false;
    bool Force = false;
    std::optional<std::string> Lang;
    std::optional<std::string> Output;
    std::optional<unsigned> CodePage;
    std::vector<std::string> Operands;
};

// Which options a command takes.
struct TOptionSet {
    bool Json = false;
    bool Force = false;
    bool Lang = false;
    bool Output = false;
};

// The arguments after the command's name; none when an option is unknown to the command, given
// twice or without its value, or a code page is no decimal number. --code-page is known to every
// command that reads templates.
std::optional<TCommandLine> ParseCommandLine(std::span<const std::string_view> args, TOptionSet known);

// [--json] [--code-page N] FILE TEMPLATE...: the command line of update and stats.
std::optional<TCommandLine> ParseFileAndTemplates(std::span<const std::string_view> args);

// The records of the templates, in the code page given (default: the process's).
std::vector<TSourceRecord> ReadTemplates(const TCommandLine& line, std::span<const std::string> paths);
