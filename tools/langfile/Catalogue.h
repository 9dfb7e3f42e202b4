// A language file as the translation tools see it: its header and every entry, with what the
// program's loader passes over kept beside the translations (the source text a translation was made
// from, the mark of a translation that needs review, and entries whose record the program no longer
// has). docs/translating.md describes how these are written into the file.
//
// All texts here are UTF-8 unless said otherwise; a translation read from a file is held as its
// %-unescaped bytes, which may be no UTF-8 at all (the loader skips such an entry).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Which of a language file's two sections an entry belongs to.
enum class TEntrySection { Strings, Forms };

// Where in a file something stands, counting from 1; 0 when it was not read from a file.
struct TFilePosition {
    std::size_t Line = 0;
    std::size_t Column = 0;
};

struct TCatalogueEntry {
    TEntrySection Section = TEntrySection::Strings;
    // Strings: the value of ID as read ("65204"); Forms: Form and Property as read. Kept as
    // written so that a check can say why the loader skips an entry.
    std::string Id;
    std::string Form;
    std::string Property;
    // The element's text as the XML reader delivers it (escapes not yet decoded), and the same after
    // %-unescaping: the bytes the loader decodes as UTF-8.
    std::string RawText;
    std::string Text;
    // The template's text that the translation was made from, when the file records it.
    std::optional<std::string> Source;
    bool NeedsReview = false;
    // Kept aside: the program no longer has this record.
    bool Obsolete = false;
    TFilePosition Position;
    // Whether the String element has an ID attribute at all: without one the loader reads 0, while an
    // empty value is no number and fails the load.
    bool IdWritten = true;
};

struct TCatalogueHeader {
    // The attributes as read (empty when absent); a check tells which rule a value breaks.
    std::string Version;
    std::string LangId;
    std::string LangName;
    std::string LangExt;
    TFilePosition Position;
    // What the loader looks for before the values: a root element, and its Info child (without one,
    // Position is none); whether Lang_ID and Version are written at all, since the loader takes 0 and
    // 1 for them when they are not, while an empty value is no number.
    bool HasRoot = true;
    bool HasInfo = true;
    bool LangIdWritten = true;
    bool VersionWritten = true;
};

struct TCatalogue {
    TCatalogueHeader Header;
    // Resource strings, then form texts, then obsolete entries, each in file order.
    std::vector<TCatalogueEntry> Entries;
};
