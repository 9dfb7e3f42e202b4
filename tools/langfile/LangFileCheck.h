// `langfile check [--code-page N] [--json] FILE [TEMPLATE...]`: what the program makes of a language
// file, and with the program's templates how the file stands to the program.
#pragma once

#include "CommandOptions.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

std::optional<TCommandLine> ParseCheck(std::span<const std::string_view> args);

struct TCheckReport {
    std::string Output; // the findings, a line each or one JSON object
    bool HasErrors = false;
};

// Raises the program's file-not-found error for a missing FILE and the errors of reading the
// templates; everything wrong with FILE itself is a finding.
TCheckReport RunCheck(const TCommandLine& line);
