/*
 * Builds a text from a format in which each %d or %s takes the next argument in order. The
 * argument must be an integer or a string to match. %% gives a single percent sign.
 */
#include "Format.h"

#include "Exceptions.h"
#include "RuntimeStrings.h"

namespace rtl {

AnsiString Format(std::string_view format, std::initializer_list<FormatArg> args) {
    AnsiString out;
    out.reserve(format.size() + 16);
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // A lone trailing "%" gives the specifier '\0', which fails the check below and raises
        // EConvertError.
        char specifier = i + 1 < format.size() ? format[i + 1] : '\0';
        ++i;
        if (specifier == '%') {
            out += '%';
            continue;
        }
        bool wantInt = specifier == 'd';
        // For example, Format("%d%%", {5}) gives "5%". Arguments left over after the format ends
        // are ignored.
        if ((specifier != 's' && specifier != 'd') || next == args.end() || next->IsInt() != wantInt)
            throw EConvertError(SInvalidFormat, {format});
        if (wantInt)
            out += std::to_string(next->Int());
        else
            out += next->Str();
        ++next;
    }
    return out;
}

} // namespace rtl
