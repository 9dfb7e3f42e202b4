/*
 * Counts how many of the templates' records a language file translates and formats the counts per
 * section (resource strings, form texts) and in total. The output is either lines of text or one
 * JSON object. RunStats takes the language file as its first operand and the templates as the
 * rest.
 */
#include "LangFileStats.h"

#include "CatalogueFile.h"

namespace {

// Renders a per-mille value with one decimal: a PerMille of 347 gives "34.7" and 5 gives "0.5".
std::string Percent(std::size_t part, std::size_t whole) {
    const std::size_t perMille = PerMille(part, whole);
    return std::to_string(perMille / 10) + "." + std::to_string(perMille % 10);
}

std::string TextLine(std::string_view title, const TTranslationCounts& c) {
    const auto share = [&c](std::size_t n, std::string_view what) {
        // Each share is taken of the section's own record count. Obsolete entries are printed only
        // as a count, with no share.
        return std::to_string(n) + " " + std::string(what) + " (" + Percent(n, c.Records) + "%)";
    };
    return std::string(title) + ": " + std::to_string(c.Records) +
           " records: " + share(c.Translated, "translated") + ", " + share(c.Untranslated, "untranslated") +
           ", " + share(c.NeedsReview, "need review") + "; " + std::to_string(c.Obsolete) + " obsolete\n";
}

std::string JsonMember(std::string_view name, const TTranslationCounts& c) {
    const auto share = [&c](std::string_view what, std::size_t n) {
        return "\"" + std::string(what) + "\":" + std::to_string(n) + ", \"" + std::string(what) +
               "_percent\":" + Percent(n, c.Records);
    };
    return "\"" + std::string(name) + "\":{\"records\":" + std::to_string(c.Records) + ", " +
           share("translated", c.Translated) + ", " + share("untranslated", c.Untranslated) + ", " +
           share("needs_review", c.NeedsReview) + ", \"obsolete\":" + std::to_string(c.Obsolete) + "}";
}

} // namespace

std::string RunStats(const TCommandLine& line) {
    const TCatalogue catalogue = ReadLanguageFile(line.Operands[0]);
    return FormatStats(CountTranslations(catalogue, ReadTemplates(line, std::span(line.Operands).subspan(1))),
                       line.Json);
}

std::string FormatStats(const TCatalogueStats& stats, bool json) {
    if (json)
        return "{" + JsonMember("strings", stats.Strings) + ",\n " + JsonMember("forms", stats.Forms) +
               ",\n " + JsonMember("total", stats.Total()) + "}\n";
    return TextLine("Resource strings", stats.Strings) + TextLine("Form texts", stats.Forms) +
           TextLine("Total", stats.Total());
}
