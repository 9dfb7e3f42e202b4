// The keys by which the translation tools name and match entries and template records: a resource
// string by its identifier ("64978"), a form text by its form key, a full stop and its property
// path ("TMAINFORM.LanguagesBTN.Caption"). They match as the program finds its texts by them: form keys
// without regard to ASCII letter case and blanks at the ends, paths without regard to blanks at the
// ends, and a string list's line named through the list's Strings ("Memo.Lines.Strings[1]", as the
// templates write it) as the same line named on the list ("Memo.Lines[1]"), as the program resolves
// both.
#pragma once

#include "Catalogue.h"
#include "SourceTemplates.h"

#include <compare>
#include <string>

// A key in the form in which equal keys are equal values, for ordering and look-ups.
struct TEntryKey {
    TEntrySection Section = TEntrySection::Strings;
    // Strings: the identifier in decimal when ID is an integer, else ID as read.
    std::string Id;
    // Forms: the form key trimmed, in capitals, and the path trimmed, a list's line as "List[i]".
    std::string Form;
    std::string Path;

    auto operator<=>(const TEntryKey&) const = default;
};

TEntryKey KeyOf(const TCatalogueEntry& entry);
TEntryKey KeyOf(const TSourceRecord& record);

// The key as messages, PO contexts and XLIFF names give it: the identifier, or form "." path, as the
// file or the template writes them (blanks at the ends dropped).
std::string KeyText(const TCatalogueEntry& entry);
std::string KeyText(const TSourceRecord& record);
