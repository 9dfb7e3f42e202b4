// The exchange catalogue as a GNU gettext PO file, and back.
//
// Each entry is one message: msgctxt its key, msgid its source, msgstr its translation, "fuzzy" for
// one that needs review, "c-format" on a source with the program's format specifiers, the template
// record as the reference ("#: Quorlin.lrc:1234", file name and byte offset); obsolete entries are
// "#~" messages. A header entry carries the file's header in X-Lang-* fields. Texts use the
// notation of TextSymbols.h for bytes gettext cannot hold; an entry whose source breaks its lines
// with CR LF says so in the comment "#. line breaks: CR LF", and then "\n" stands for CR LF in both
// its texts. docs/langfile.md has the whole mapping.
#pragma once

#include "ExchangeCatalogue.h"

#include <string>
#include <string_view>

std::string WritePo(const TExchangeCatalogue& catalogue);

// Reads a PO file as WritePo writes it, and as gettext's tools and PO editors leave it (lines
// wrapped anew, translator comments, flags added). Raises EExchangeError for a file that is not
// PO, for plural messages, and for a message without msgctxt or a header without the X-Lang-*
// fields.
TExchangeCatalogue ReadPo(std::string_view bytes);

// Whether a source text is a format for the program's formatting: it has %s or %d, and every "%"
// starts one of %s, %d and %%.
bool IsFormatText(std::string_view text);
