// What the XML reader leaves out of an element's text, read from the document's bytes: a run of
// character data made only of bytes 0 to 32 is dropped, so a translation of blanks alone is lost.
#pragma once

#include "Catalogue.h"

#include <cstddef>
#include <optional>
#include <string_view>

// The offset in document of a line and column as the XML reader counts them (lines end at LF, CR LF
// or a lone CR; columns count bytes; a UTF-8 byte-order mark is not counted). None when the document
// has no such place.
std::optional<std::size_t> OffsetOfPosition(std::string_view document, TFilePosition position);

// Whether the element whose start tag begins at offset (its "<") has content, up to the next markup,
// of bytes 0 to 32 alone: the reader gives such an element an empty text.
bool ElementHoldsOnlyBlanks(std::string_view document, std::size_t offset);
