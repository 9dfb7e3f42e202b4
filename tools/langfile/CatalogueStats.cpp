/*
 * Counts a language file's translation against the program's records. Each record is looked up
 * among the first live entry of every key and falls into exactly one class; then the file's
 * entries that no record claims are counted apart. LoaderTakes decides whether a found entry
 * counts as a translation at all.
 */
#include "CatalogueStats.h"

#include "CatalogueKey.h"
#include "sxLangFile.h"

#include <map>
#include <set>

bool LoaderTakes(const TCatalogueEntry& entry) {
    if (entry.Obsolete)
        return false;
    if (entry.Section == TEntrySection::Strings) {
        std::int32_t id = 0;
        // A string the loader skips counts as untranslated: an ID that is not an integer, or "0"
        // or "70000", gives false.
        if (!rtl::TryStrToInt(entry.Id, id) || id < 1 || id > 65535)
            return false;
    } else if (entry.Form.empty() || entry.Property.empty()) {
        return false;
    }
    // Judged on the decoded text, so a raw text that is not empty but decodes to nothing is
    // untranslated.
    return !DecodeUtf8Text(entry.Text).empty();
}

TTranslationCounts& TTranslationCounts::operator+=(const TTranslationCounts& other) {
    Records += other.Records;
    Translated += other.Translated;
    Untranslated += other.Untranslated;
    NeedsReview += other.NeedsReview;
    Obsolete += other.Obsolete;
    return *this;
}

TTranslationCounts TCatalogueStats::Total() const {
    TTranslationCounts total = Strings;
    return total += Forms;
}

TCatalogueStats CountTranslations(const TCatalogue& catalogue, const std::vector<TSourceRecord>& records) {
    std::map<TEntryKey, const TCatalogueEntry*> live;
    for (const TCatalogueEntry& entry : catalogue.Entries)
        if (!entry.Obsolete)
            live.try_emplace(KeyOf(entry), &entry);
    TCatalogueStats stats;
    const auto countsOf = [&stats](TEntrySection section) -> TTranslationCounts& {
        return section == TEntrySection::Strings ? stats.Strings : stats.Forms;
    };
    std::set<TEntryKey> recordKeys;
    for (const TSourceRecord& record : records) {
        TEntryKey key = KeyOf(record);
        TTranslationCounts& counts = countsOf(record.Section);
        ++counts.Records;
        const auto found = live.find(key);
        if (found == live.end() || !LoaderTakes(*found->second))
            ++counts.Untranslated;
        else if (found->second->NeedsReview ||
                 (found->second->Source && *found->second->Source != record.Text))
            ++counts.NeedsReview;
        else
            ++counts.Translated;
        recordKeys.insert(std::move(key));
    }
    for (const TCatalogueEntry& entry : catalogue.Entries)
        if (entry.Obsolete || !recordKeys.contains(KeyOf(entry)))
            ++countsOf(entry.Section).Obsolete;
    return stats;
}

std::size_t PerMille(std::size_t part, std::size_t whole) {
    // 1 of 3 gives 333, and 999 of 1000 gives 999.
    return whole == 0 ? 0 : part * 1000 / whole;
}
