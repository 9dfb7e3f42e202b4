// A finding of `langfile check`: where in the language file, how grave, and what.
#pragma once

#include "Catalogue.h"

#include <string>

// Error: the program refuses the file, fails its load, loses a translation or raises while using
// it. Warning: the file loads, but an entry does not do what its translator meant. Note: for
// information.
enum class TSeverity { Error, Warning, Note };

struct TDiagnostic {
    // Line 1, column 1 for what concerns the file as a whole.
    TFilePosition Position;
    TSeverity Severity = TSeverity::Error;
    std::string Message; // UTF-8
    // The entry's key ("64978", "TMAINFORM.Caption"); empty for the header and the file.
    std::string Key;
};
