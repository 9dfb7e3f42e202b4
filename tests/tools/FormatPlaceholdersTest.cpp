// The format specifiers as the program's formatter reads them, and a translation's against its source's.
#include "FormatPlaceholders.h"

#include "Format.h"

#include "Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Renders each specifier as a kind letter (s for text, d for integer, ? for anything else)
// followed by its spelling and a space, e.g. "a %d b %s" gives "d%d s%s ".
std::string Kinds(const TFormatPlaceholders& specifiers) {
    std::string out;
    for (const TFormatPlaceholder& s : specifiers.Placeholders)
        out += (s.Kind == TPlaceholderKind::Text      ? "s"
                : s.Kind == TPlaceholderKind::Integer ? "d"
                                                      : "?") +
               s.Spelling + " ";
    return out;
}

struct ReadCase {
    const char* text;
    const char* kinds; // kind and spelling of each specifier
    bool percent;
};

class ReadPlaceholders : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadPlaceholders, FindsWhatTheFormatterReads) {
    const TFormatPlaceholders read = ReadFormatPlaceholders(GetParam().text);
    EXPECT_EQ(Kinds(read), GetParam().kinds) << GetParam().text;
    EXPECT_EQ(read.HasPercent, GetParam().percent) << GetParam().text;
}

// Per the table, "%%" is no specifier but still sets HasPercent; a trailing "%" reads as an
// unknown specifier spelled "%", "%5d" as one spelled "%5", "% s" as one spelled "% ", and a
// control byte in a spelling is shown as \x0A.
INSTANTIATE_TEST_SUITE_P(Table, ReadPlaceholders,
                         ::testing::Values(ReadCase{"no specifier", "", false}, ReadCase{"%s", "s%s ", true},
                                           ReadCase{"a %d b %s", "d%d s%s ", true},
                                           ReadCase{"100%%", "", true}, ReadCase{"%%s", "", true},
                                           ReadCase{"%%%s", "s%s ", true}, ReadCase{"50%", "?% ", true},
                                           ReadCase{"%x and %S", "?%x ?%S ", true},
                                           ReadCase{"%5d", "?%5 ", true}, ReadCase{"% s", "?%  ", true},
                                           ReadCase{"%\n", "?%\\x0A ", true}));

// What the reading says of a text matches what formatting it does: a text whose specifiers are all
// known formats with arguments of their kinds, one with an unknown specifier raises.
TEST(ReadPlaceholders, AgreesWithTheFormatter) {
    // Every specifier that is not an integer, unknown ones included, gets a text argument.
    for (const char* text : {"%s and %d", "100%%", "%%s", "50%", "%x", "%5d", "plain", "%"}) {
        const TFormatPlaceholders read = ReadFormatPlaceholders(text);
        std::vector<rtl::FormatArg> args;
        for (const TFormatPlaceholder& s : read.Placeholders)
            args.push_back(s.Kind == TPlaceholderKind::Integer ? rtl::FormatArg(1) : rtl::FormatArg("x"));
        // At most two specifiers in these texts.
        const auto format = [&] {
            // The braced argument list is written out separately for each count of arguments.
            if (args.empty())
                return rtl::Format(text, {});
            if (args.size() == 1)
                return rtl::Format(text, {args[0]});
            return rtl::Format(text, {args[0], args[1]});
        };
        // E.g. "50%" and "%x" hold unknown specifiers and must raise EConvertError, while "100%%"
        // and "%%s" hold none and format with no arguments.
        if (read.AllKnown())
            EXPECT_NO_THROW(format()) << text;
        else
            EXPECT_THROW(format(), EConvertError) << text;
    }
}

struct CompareCase {
    const char* source;
    const char* translation;
    // The findings, each its severity's letter and a piece of its message, joined by "|".
    const char* expected;
};

// Joins the findings in their order with "|", each prefixed "E: " for an error and "W: "
// otherwise, e.g. "E: ...|W: ...".
std::string Findings(std::string_view source, std::string_view translation) {
    std::string out;
    for (const TPlaceholderFinding& f : CompareFormatPlaceholders(source, translation))
        out += std::string(out.empty() ? "" : "|") + (f.Severity == TSeverity::Error ? "E: " : "W: ") +
               f.Message;
    return out;
}

class ComparePlaceholders : public ::testing::TestWithParam<CompareCase> {};

TEST_P(ComparePlaceholders, ErrsWhereFormattingRaisesAndWarnsOfDroppedArguments) {
    const std::string found = Findings(GetParam().source, GetParam().translation);
    const std::string expected = GetParam().expected;
    // An empty expectation means no findings at all, not merely any.
    if (expected.empty()) {
        EXPECT_EQ(found, "") << GetParam().translation;
        return;
    }
    // Each expected piece in order, the findings no more than expected.
    std::size_t from = 0;
    std::size_t pieces = 0;
    // Splits expected at each "|" and looks for each piece after the previous match, so the pieces
    // must occur in order; for "a|b" the pieces are "a" then "b" and pieces ends at 2. Messages
    // are taken to hold no "|" of their own.
    for (std::size_t start = 0; start <= expected.size(); ++pieces) {
        const std::size_t end = std::min(expected.find('|', start), expected.size());
        const std::string piece = expected.substr(start, end - start);
        const std::size_t at = found.find(piece, from);
        // ASSERT ends the test at the first missing piece.
        ASSERT_NE(at, std::string::npos) << "'" << piece << "' not in: " << found;
        from = at + piece.size();
        start = end + 1;
    }
    // The count of findings, one more than the separators, must equal the count of pieces, so an
    // extra finding fails even when every piece was found.
    EXPECT_EQ(static_cast<std::size_t>(std::count(found.begin(), found.end(), '|')) + 1, pieces) << found;
}

// Kinds that differ and extra specifiers are errors, fewer specifiers a warning; in the last case
// the source's trailing "%" is an unknown specifier, so its translation's "% d" draws no finding.
INSTANTIATE_TEST_SUITE_P(
    Table, ComparePlaceholders,
    ::testing::Values(
        CompareCase{"Файл \"%s\" не найден", "File \"%s\" not found", ""},
        CompareCase{"%s: %d", "%s - %d", ""}, CompareCase{"100%% %s", "%s at 100%%", ""},
        CompareCase{"%s: %d", "%d: %s",
                    "E: the specifiers (%d %s) differ in kind from the source's (%s %d) at number 1"},
        CompareCase{"%s", "%s %s", "E: the translation has 2 specifiers, its source 1 specifier"},
        CompareCase{"%s and %d", "%s",
                    "W: the translation has 1 specifier, its source 2 specifiers: an argument is left out"},
        CompareCase{"%s", "", "W: the translation has 0 specifiers"},
        CompareCase{"%d%%", "%d%", "E: '%' is no specifier"},
        CompareCase{"%s", "%x %s", "E: '%x' is no specifier"},
        CompareCase{"%s %d", "%S %d",
                    "E: '%S' is no|E: the specifiers (%d) differ in kind from the source's (%s %d) at "
                    "number 1|W: the translation has 1 specifier"},
        // A source without "%" may or may not be formatted; one with an unknown specifier is not.
        CompareCase{"Кворлин", "Quorlin", ""},
        CompareCase{"Готово", "100% done", "W: the source has no '%', the translation has '% '"},
        CompareCase{"Готово", "Done: %s", "W: the source has no '%', the translation has '%s'"},
        CompareCase{"Готово", "100%% done", "W: the source has no '%', the translation has '%%'"},
        CompareCase{"Готово на 50%", "50% done", ""}));

} // namespace
