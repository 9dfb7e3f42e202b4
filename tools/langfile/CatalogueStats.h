// How far a language file's translation has come against the program's records: what
// `langfile stats` counts.
#pragma once

#include "Catalogue.h"
#include "SourceTemplates.h"

#include <cstddef>
#include <vector>

// Whether the program's loader takes the entry: a live entry with an identifier from 1 to 65535 (or
// a form key and a path that are not empty) and a text that decodes to a non-empty one.
bool LoaderTakes(const TCatalogueEntry& entry);

struct TTranslationCounts {
    // Every record falls into one of the first three.
    std::size_t Records = 0;
    std::size_t Translated = 0;   // the loader takes its entry, and it is not marked for review
    std::size_t Untranslated = 0; // no entry, an empty one, or one the loader skips
    // The loader takes it, but it is marked for review or made from another source than the record's
    // (update would mark it).
    std::size_t NeedsReview = 0;
    // Entries of the file that no record has, obsolete ones or not.
    std::size_t Obsolete = 0;

    TTranslationCounts& operator+=(const TTranslationCounts& other);
};

struct TCatalogueStats {
    TTranslationCounts Strings;
    TTranslationCounts Forms;
    TTranslationCounts Total() const;
};

// A record is judged by the first live entry of its key, as the program's stores find it.
TCatalogueStats CountTranslations(const TCatalogue& catalogue, const std::vector<TSourceRecord>& records);

// part of whole in tenths of a percent, rounded down, so that only a whole gives 1000; 0 of 0 is 0.
std::size_t PerMille(std::size_t part, std::size_t whole);
