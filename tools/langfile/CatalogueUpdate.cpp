/*
 * Rebuilds a catalogue from the program's records. The old entries are indexed by key; each record
 * in turn claims a matching entry or makes a new one, and the entries that no record claimed are
 * appended as obsolete. The Taken flags carry which old entries were claimed from the first pass
 * to the second.
 */
#include "CatalogueUpdate.h"

#include "CatalogueKey.h"

#include <map>

namespace {

// Where an entry of the old catalogue goes: taken by a record, or left over.
struct TOldEntry {
    // Points into catalogue.Entries; the maps in turn point into old, which is not grown after
    // they are built.
    const TCatalogueEntry* Entry;
    bool Taken = false;
};

} // namespace

TUpdateResult UpdateCatalogue(const TCatalogue& catalogue, const std::vector<TSourceRecord>& records) {
    std::vector<TOldEntry> old;
    old.reserve(catalogue.Entries.size());
    for (const TCatalogueEntry& entry : catalogue.Entries)
        old.push_back({&entry});
    // The first live and the first obsolete entry of each key.
    std::map<TEntryKey, TOldEntry*> live, obsolete;
    for (TOldEntry& o : old)
        (o.Entry->Obsolete ? obsolete : live).try_emplace(KeyOf(*o.Entry), &o);

    TUpdateResult result;
    result.Catalogue.Header = catalogue.Header;
    TUpdateCounts& counts = result.Counts;
    for (const TSourceRecord& record : records) {
        const TEntryKey key = KeyOf(record);
        // Two records of one key both match the same old entry, so each gets a copy of it.
        TOldEntry* match = nullptr;
        bool revived = false;
        if (const auto it = live.find(key); it != live.end()) {
            match = it->second;
        } else if (const auto back = obsolete.find(key); back != obsolete.end()) {
            match = back->second;
            revived = true;
        }
        TCatalogueEntry entry;
        if (!match) {
            entry.Section = record.Section;
            if (record.Section == TEntrySection::Strings) {
                entry.Id = std::to_string(record.Identifier);
            } else {
                entry.Form = record.Form;
                entry.Property = record.Path;
            }
            ++counts.New;
        } else {
            match->Taken = true;
            entry = *match->Entry;
            entry.Obsolete = false;
            // The copy no longer stands where it was read, so its position is cleared.
            entry.Position = {};
            const bool changed = entry.Source && *entry.Source != record.Text;
            // An empty translation is not marked but is still counted as Changed: with Source
            // "Open", record text "Open file" and text "Ouvrir" the entry is marked; with an empty
            // text it is not.
            if (changed && !entry.Text.empty())
                entry.NeedsReview = true;
            // Revived outranks Changed, which outranks Kept.
            ++(revived ? counts.Revived : changed ? counts.Changed : counts.Kept);
        }
        entry.Source = record.Text;
        result.Catalogue.Entries.push_back(std::move(entry));
    }
    for (const bool wasObsolete : {true, false})
        for (const TOldEntry& o : old)
            if (!o.Taken && o.Entry->Obsolete == wasObsolete) {
                TCatalogueEntry entry = *o.Entry;
                entry.Obsolete = true;
                entry.Position = {};
                result.Catalogue.Entries.push_back(std::move(entry));
                // Only entries that were live count as Obsoleted.
                counts.Obsoleted += wasObsolete ? 0 : 1;
            }
    return result;
}
