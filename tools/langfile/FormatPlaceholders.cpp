/*
 * Scans a message for the program's format specifiers and compares a translation's specifiers with
 * its source's, turning mismatches into findings for check; the helpers only shape the lists that
 * the messages quote.
 */
#include "FormatPlaceholders.h"

#include <algorithm>
#include <cstdio>

bool TFormatPlaceholders::AllKnown() const {
    return std::none_of(Placeholders.begin(), Placeholders.end(),
                        [](const TFormatPlaceholder& s) { return s.Kind == TPlaceholderKind::Unknown; });
}

namespace {

// A specifier as messages quote it: a byte after the "%" that is no printable ASCII as an escape, so
// that a message stays one line of UTF-8.
std::string Spelling(char c) {
    if (c >= ' ' && c < 0x7F)
        return {'%', c};
    char hex[8];
    // The hex form needs six bytes with its terminator, which fits the buffer of eight.
    std::snprintf(hex, sizeof hex, "%%\\x%02X", static_cast<unsigned char>(c));
    return hex;
}

} // namespace

TFormatPlaceholders ReadFormatPlaceholders(std::string_view text) {
    TFormatPlaceholders result;
    // Each pass resumes after the two bytes it examined, so the specifier byte is never read as a
    // new '%'. Example: "50%% of %s%d" sets HasPercent and gives the placeholders %s then %d.
    for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i)) {
        result.HasPercent = true;
        // A trailing '%' is recorded as Unknown with the spelling "%" and ends the scan.
        if (i + 1 == text.size()) {
            result.Placeholders.push_back({TPlaceholderKind::Unknown, "%"});
            break;
        }
        const char c = text[i + 1];
        if (c != '%') {
            // Only the single byte after '%' counts, so "%5d" becomes the unknown "%5".
            const TPlaceholderKind kind = c == 's'   ? TPlaceholderKind::Text
                                          : c == 'd' ? TPlaceholderKind::Integer
                                                     : TPlaceholderKind::Unknown;
            result.Placeholders.push_back({kind, Spelling(c)});
        }
        i += 2;
    }
    return result;
}

namespace {

std::vector<TFormatPlaceholder> Known(const TFormatPlaceholders& all) {
    std::vector<TFormatPlaceholder> known;
    std::copy_if(all.Placeholders.begin(), all.Placeholders.end(), std::back_inserter(known),
                 [](const TFormatPlaceholder& s) { return s.Kind != TPlaceholderKind::Unknown; });
    return known;
}

std::string Quoted(const std::vector<TFormatPlaceholder>& specifiers) {
    std::string out;
    for (const TFormatPlaceholder& s : specifiers)
        out += (out.empty() ? "'" : ", '") + s.Spelling + "'";
    return out;
}

std::string Spellings(const std::vector<TFormatPlaceholder>& specifiers) {
    std::string out;
    for (const TFormatPlaceholder& s : specifiers)
        out += (out.empty() ? "" : " ") + s.Spelling;
    // Gives "%s %d", or "none" for an empty list.
    return out.empty() ? "none" : out;
}

std::string Count(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " specifier" : " specifiers");
}

} // namespace

std::vector<TPlaceholderFinding> CompareFormatPlaceholders(std::string_view source,
                                                           std::string_view translation) {
    const TFormatPlaceholders from = ReadFormatPlaceholders(source);
    const TFormatPlaceholders to = ReadFormatPlaceholders(translation);
    std::vector<TPlaceholderFinding> findings;
    // The tests run in this order: no '%' in the source, an unknown source specifier, unknown
    // translation specifiers, kind by position, then count.
    if (!from.HasPercent) {
        if (to.HasPercent)
            findings.push_back(
                {TSeverity::Warning,
                 "the source has no '%', the translation has " +
                     (to.Placeholders.empty() ? std::string("'%%'") : Quoted(to.Placeholders)) +
                     ": if the program formats this text, a specifier raises and '%%' "
                     "gives '%'; if it does not, they show as written"});
        return findings;
    }
    if (!from.AllKnown())
        return findings;
    for (const TFormatPlaceholder& s : to.Placeholders)
        if (s.Kind == TPlaceholderKind::Unknown)
            findings.push_back(
                {TSeverity::Error,
                 "'" + s.Spelling + "' is no specifier of the program's (%s, %d, %%): formatting raises"});
    // Kinds are compared after unknown specifiers are dropped from both sides, so an unknown one
    // in the translation yields its own error and does not shift the others.
    const std::vector<TFormatPlaceholder> want = Known(from);
    const std::vector<TFormatPlaceholder> have = Known(to);
    const std::size_t common = std::min(want.size(), have.size());
    // Only the first position whose kinds differ is reported. Example: source "%s: %d" against
    // translation "%d %s" gives one error at number 1 and no count finding.
    for (std::size_t i = 0; i < common; ++i)
        if (want[i].Kind != have[i].Kind) {
            findings.push_back({TSeverity::Error, "the specifiers (" + Spellings(have) +
                                                      ") differ in kind from the source's (" +
                                                      Spellings(want) + ") at number " +
                                                      std::to_string(i + 1) + ": formatting raises"});
            break;
        }
    // More specifiers than the source is an error, fewer is a warning: source "%s %d" against "%s"
    // warns that the translation has 1 specifier, its source 2 specifiers.
    if (have.size() > want.size())
        findings.push_back({TSeverity::Error, "the translation has " + Count(have.size()) + ", its source " +
                                                  Count(want.size()) +
                                                  ": formatting raises for want of an argument"});
    else if (have.size() < want.size())
        findings.push_back({TSeverity::Warning, "the translation has " + Count(have.size()) +
                                                    ", its source " + Count(want.size()) +
                                                    ": an argument is left out"});
    return findings;
}
