/*
 * Splits a command's arguments into the options it takes, a code page and its operands, then reads
 * the templates in that code page or in the process's own.
 */
#include "CommandOptions.h"

#include "Os.h"

namespace {

// Five digits at most, so stoul cannot overflow; an empty value or one with a sign or other
// non-digit gives none.
std::optional<unsigned> DecimalNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return static_cast<unsigned>(std::stoul(std::string(digits)));
}

} // namespace

std::optional<TCommandLine> ParseCommandLine(std::span<const std::string_view> args, TOptionSet known) {
    TCommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // Each option is taken once: a repeat, an option the command does not know, or one whose
        // value is missing falls through to the last branch and fails the whole line, since it
        // begins with '-'. Example: {"--json", "a.lng", "b.tpl"} with Json known gives Json and
        // the operands a.lng and b.tpl.
        if (known.Json && arg == "--json" && !line.Json) {
            line.Json = true;
        } else if (known.Force && arg == "--force" && !line.Force) {
            line.Force = true;
        } else if (known.Lang && arg == "--lang" && !line.Lang && hasValue) {
            line.Lang = std::string(args[++i]);
        } else if (known.Output && arg == "-o" && !line.Output && hasValue) {
            line.Output = std::string(args[++i]);
        } else if (arg == "--code-page" && !line.CodePage && hasValue) {
            line.CodePage = DecimalNumber(args[++i]);
            if (!line.CodePage)
                return std::nullopt;
        } else if (!arg.starts_with("-") || arg == "-") {
            line.Operands.emplace_back(arg);
        } else {
            return std::nullopt;
        }
    }
    return line;
}

std::optional<TCommandLine> ParseFileAndTemplates(std::span<const std::string_view> args) {
    std::optional<TCommandLine> line = ParseCommandLine(args, {.Json = true});
    if (!line || line->Operands.size() < 2)
        return std::nullopt;
    return line;
}

std::vector<TSourceRecord> ReadTemplates(const TCommandLine& line, std::span<const std::string> paths) {
    return ReadSourceTemplates({paths.begin(), paths.end()}, line.CodePage.value_or(os::AnsiCodePage()));
}
