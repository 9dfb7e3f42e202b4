// Pseudo-translation: a text visibly changed but still readable, so that a developer sees at a
// glance which texts the program does not take from its language file and which controls cut
// their text.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

class TPseudoTranslator {
public:
    // The look-alikes that the process's ANSI code page has: the program shows its texts in it.
    TPseudoTranslator();

    // The text (UTF-8) bracketed, "[" ... "]", about a third longer by "~" before the closing
    // bracket, its letters replaced by accented look-alikes. Left as they are: "%%", "%s", "%d" and
    // any other "%" with the character after it (the program's format specifiers), "&" with the
    // character after it (a menu or button accelerator, "&&" a plain ampersand), control
    // characters (line breaks, tabs) and every character without a look-alike in the code page.
    std::string Translate(std::string_view utf8) const;

private:
    std::unordered_map<char16_t, char16_t> lookAlikes_;
};
