// greeter [LANGUAGE-FILE | -EXTRACT_LANG]: prints its two messages, in the language of the file when
// one is given; with -EXTRACT_LANG it writes its string template greeter.lrs instead.
#include "GreeterStrings.h"

#include "Exceptions.h"
#include "SaveResourceStrings.h"
#include "sxLocalizer.h"

#include <cstdio>
#include <string>

namespace {

// Texts of the program are in the ANSI code page; the console takes UTF-8.
std::string Console(const AnsiString& text) {
    return rtl::WideToUtf8(rtl::AnsiToWide(text));
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::string arg = argc > 1 ? argv[1] : "";
        if (arg == "-EXTRACT_LANG") {
            ExtractResourceStrings("greeter.lrs");
            return 0;
        }
        if (!arg.empty()) {
            Localizer()->LoadFromFile(arg);
            Localizer()->SetActive(true);
        }
        std::printf("%s\n%s\n", Console(rtl::Format(ResStr(SGreeting), {"Ada", 3})).c_str(),
                    Console(ResStr(SFarewell)).c_str());
        return 0;
    } catch (const Exception& error) {
        std::fprintf(stderr, "greeter: %s\n", Console(error.Message()).c_str());
        return 1;
    }
}
