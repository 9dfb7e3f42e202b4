// The code page that a program file's application manifest gives the program: a program built to
// run with UTF-8 as its ANSI code page writes its form-text template in UTF-8, so the tools read its
// resources in the same code page.
#pragma once

#include <optional>
#include <string>

class TPeFile;

// 65001 where the program's manifest (resource 1 of type 24) names UTF-8 as its active code page
// (<assembly><application><windowsSettings><activeCodePage>UTF-8, the names without prefixes as
// the package's functions write them); none where it has no manifest or the manifest names no code
// page or another one, in which case the program runs in the system's. A manifest that is no
// well-formed XML names none: the system would refuse to start the program, not run it in UTF-8.
std::optional<unsigned> DeclaredCodePage(const TPeFile& program);
