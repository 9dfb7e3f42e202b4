/*
 * Takes a --code-page option out of an argument list and makes its number the process's ANSI code
 * page, raising when the platform layer refuses it.
 */
#include "CodePageOption.h"

#include "Exceptions.h"
#include "Os.h"

#include <string>

bool TakeCodePageOption(std::vector<std::string_view>& args, std::optional<unsigned>& codePage) {
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] != "--code-page") {
            ++i;
            continue;
        }
        // A second --code-page, a value the caller already holds, or the option as the last
        // argument makes the command line wrong.
        if (codePage || i + 1 == args.size())
            return false;
        const std::string_view digits = args[i + 1];
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        codePage = static_cast<unsigned>(std::stoul(std::string(digits)));
        const auto at = args.begin() + static_cast<std::ptrdiff_t>(i);
        // Both words are removed and i stays put, so the argument that followed them is examined
        // next; five digits at most always fit an unsigned.
        args.erase(at, at + 2);
    }
    return true;
}

void UseCodePage(unsigned codePage) {
    if (!os::SetAnsiCodePage(codePage))
#ifdef _WIN32
        throw Exception("code page " + std::to_string(codePage) +
                        " is not supported: the system does not have it");
#else
        throw Exception("code page " + std::to_string(codePage) +
                        " is not supported: this build converts 1251 and 1252");
#endif
}
