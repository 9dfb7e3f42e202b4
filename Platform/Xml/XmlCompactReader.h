// The re-reading of a compact element. A compact element keeps only where its start tag is (and,
// for most, where its attributes stand in it). Its attributes and text are read again from the
// document's bytes, which the parser has checked: every tag is complete, every value quoted, every
// reference a character reference or one of the five predefined entities (the document declares no
// others), the sentinel after the last byte. So these scans need no checks.
#pragma once

#include "XmlScanning.h"

#include <string>
#include <string_view>

namespace xml::detail {

// An attribute of a checked start tag as it stands: its name, its value between the quotes, and
// whether the value holds a reference.
struct RawAttr {
    std::string_view name;
    std::string_view value;
    bool references = false;
};

// The position after the checked start tag whose name ends at p, and in empty whether the tag closes
// the element itself: a '>' outside the quoted values ends it, and a '/' outside them stands only
// just before that '>'.
const char* SkipStartTag(const char* p, bool& empty);

// The value as a view: of the bytes themselves when they hold no reference, else of scratch.
std::string_view Resolved(const RawAttr& attr, std::string& scratch);

// The next attribute of the checked start tag from p on (just after the element's name or after the
// previous value's closing quote). Returns the position after the value, or nullptr at the end of
// the tag, with p left at its '>' or "/>".
[[gnu::always_inline]] inline const char* NextRawAttr(const char*& p, RawAttr& attr) {
    p = SkipWhile(p, kSpace);
    if (*p == '>' || *p == '/')
        return nullptr;
    const char* const name = p;
    const char* q = SkipNameChars(p + 1);
    attr.name = std::string_view(name, static_cast<std::size_t>(q - name));
    q = SkipWhile(SkipWhile(q, kSpace) + 1, kSpace); // '='
    const char quote = *q++;
    const char* const value = q;
    attr.references = false;
    while (*(q = Find(q, quote, '&', quote)) != quote) {
        attr.references = true;
        ++q;
    }
    attr.value = std::string_view(value, static_cast<std::size_t>(q - value));
    return q + 1;
}

// The text of a compact element whose content starts at p. Most elements hold one run of text, with
// or without references, or nothing, before their end tag: that run is read in one pass; anything
// else is read by AppendContentText.
std::string_view ContentTextView(const char* content, std::string& scratch);

} // namespace xml::detail
