// The records a program gives its translators, from its two templates or from the program itself.
#pragma once

#include "Catalogue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TSourceRecord {
    TEntrySection Section = TEntrySection::Strings;
    std::uint32_t Identifier = 0; // Strings
    std::string Form;             // Forms: the form key and property path as the template has them
    std::string Path;
    std::string Text; // UTF-8 (a form text converted from the template's code page)
    std::string File; // the template (or program) and the record's offset in it, for references
    std::size_t Offset = 0;
};

// The records of every template named, in order: a ".lrc" read in codePage, a ".lrs", or a program
// whose resources give both (".exe", read as `langfile extract` reads it). A string identifier, or
// a form key and path, that the templates list twice (a block or a form in two languages) is kept
// once, as first listed. codePage must be the process's (os::AnsiCodePage), through which the form
// texts are converted; a template that is malformed raises "PATH: record at offset N: ...".
std::vector<TSourceRecord> ReadSourceTemplates(const std::vector<std::string>& paths, unsigned codePage);

// Whether a path among the templates names a program (".exe", in any letter case).
bool IsProgramFile(std::string_view path);
