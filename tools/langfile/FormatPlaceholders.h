// The format specifiers of a message as the program's formatter (rtl::Format) reads them, and how a
// translation's specifiers stand to its source's.
#pragma once

#include "Diagnostic.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// "%s" takes a text, "%d" an integer; anything else after a "%" (or a "%" at the end) makes the
// formatter raise. "%%" is a percent sign and no specifier.
enum class TPlaceholderKind { Text, Integer, Unknown };

struct TFormatPlaceholder {
    TPlaceholderKind Kind = TPlaceholderKind::Unknown;
    // "%s", "%x", "%" at the end; a byte after the "%" that is no printable ASCII as "\xHH".
    std::string Spelling;
};

struct TFormatPlaceholders {
    std::vector<TFormatPlaceholder> Placeholders; // in text order, "%%" left out
    bool HasPercent = false;                      // any "%" at all, "%%" included
    bool AllKnown() const;
};

TFormatPlaceholders ReadFormatPlaceholders(std::string_view text);

struct TPlaceholderFinding {
    TSeverity Severity;
    std::string Message;
};

// Compares the specifiers of a resource string's translation with those of its source (both the
// bytes the program sees, escapes decoded). A source whose "%" all form known specifiers is a
// message the program formats: a specifier that raises there is an error, a dropped argument a
// warning. A source without any "%" may be formatted or not, so a translation's "%" is only a
// warning; a source with an unknown specifier is not formatted at all and gives no finding.
std::vector<TPlaceholderFinding> CompareFormatPlaceholders(std::string_view source,
                                                           std::string_view translation);
