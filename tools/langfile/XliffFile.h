// The exchange catalogue as an XLIFF 1.2 document, and back.
//
// One <file> (original: the program; source-language and target-language; datatype plaintext)
// whose <header> carries the language file's header in a prop-group, and one <trans-unit> per entry:
// resname the key, <source> and <target> the texts, the state "needs-review-translation" for one
// that needs review, the template record in a location context-group, the source a fuzzy
// translation was made from in an <alt-trans> of type previous-version; obsolete entries are units
// of restype "x-obsolete" that are not to be translated. CR is written as a character reference,
// which parsers keep; other control bytes, and bytes that are not UTF-8, in the notation of
// TextSymbols.h. docs/langfile.md has the whole mapping.
#pragma once

#include "ExchangeCatalogue.h"

#include <string>
#include <string_view>

std::string WriteXliff(const TExchangeCatalogue& catalogue);

// Reads an XLIFF 1.2 document as WriteXliff writes it, and as translation tools leave it (line ends
// CR LF, attributes and notes added). Raises the XML reader's syntax error for a document that is
// not well-formed, and EExchangeError for one that is not XLIFF or lacks the header's properties.
TExchangeCatalogue ReadXliff(std::string_view bytes);
