// The notation that lets PO and XLIFF carry every byte a translation may hold, exactly.
//
// Both formats are UTF-8 text, and the tools that read them refuse or change some bytes: XML 1.0
// has no C0 control characters but TAB, LF and CR (and its parsers turn a raw CR into LF); gettext
// warns of CR and refuses bytes that are not UTF-8. Such bytes are written as visible characters:
//   - a control byte 00-1F as the control picture U+2400 + byte (a lone CR shows as U+240D),
//     7F as U+2421;
//   - a byte that belongs to no well-formed UTF-8 sequence (and each byte of U+FFFE and U+FFFF,
//     which XML does not allow) as U+EF00 + byte, a private-use character;
//   - a character of those ranges, or U+2426, that the text itself holds, behind U+2426 (the
//     second form of the symbol for substitute), which says "the next character as it stands".
// docs/langfile.md describes it for translators.
#pragma once

#include <string>
#include <string_view>

// The line breaks that a format carries as they are; TAB is always carried.
enum class TLineBreaks {
    None, // neither CR nor LF
    Lf,   // LF; a CR becomes a symbol
    CrLf, // the pair CR LF; a CR or an LF on its own becomes a symbol
    Any,  // CR and LF
};

// The text with the bytes that the format cannot carry as symbols.
std::string ToSymbols(std::string_view bytes, TLineBreaks kept);

// The bytes that a text in the notation stands for; a text without symbols is its own result.
std::string FromSymbols(std::string_view text);

// The symbol of a byte below 0x21: U+2400 + byte, as UTF-8.
std::string SymbolOf(unsigned char byte);
