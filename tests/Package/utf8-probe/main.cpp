// Prints the ANSI code page that the process runs with, and a Cyrillic and a Greek letter converted
// to it and back, which only UTF-8 holds both of.
#include "RtlStrings.h"

#include <windows.h>

#include <cstdio>

int main() {
    const AnsiString ansi = rtl::WideToAnsi(u"Дω");
    std::printf("%u %s\n", GetACP(), rtl::AnsiToWide(ansi) == u"Дω" ? "round trip" : "lost");
    return 0;
}
