// Bringing a language file's catalogue in line with the program's records: what `langfile update`
// does to the entries, and `langfile init` to an empty catalogue.
#pragma once

#include "Catalogue.h"
#include "SourceTemplates.h"

#include <cstddef>
#include <vector>

struct TUpdateCounts {
    std::size_t Kept = 0;      // the record's source as the entry has it (or the entry had none)
    std::size_t Changed = 0;   // the source changed: the translation kept, marked for review
    std::size_t New = 0;       // no entry yet: added untranslated
    std::size_t Revived = 0;   // an obsolete entry whose record came back
    std::size_t Obsoleted = 0; // live entries that no record has any more, moved to the obsolete ones
};

struct TUpdateResult {
    TCatalogue Catalogue;
    TUpdateCounts Counts;
};

// The live entries become one per record, in the records' order: the first live entry of the
// record's key, else the first obsolete one, else a new untranslated entry; each takes the record's
// text as its source, and a translation made from another source is marked for review. Every other
// entry (no record has its key, or a second entry of a key) is kept as obsolete: those that were
// obsolete already first, in their order, then the others in theirs. The header is kept.
TUpdateResult UpdateCatalogue(const TCatalogue& catalogue, const std::vector<TSourceRecord>& records);
