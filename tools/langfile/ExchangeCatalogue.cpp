/*
 * Converts between a catalogue and its exchange form: keys join or split a form and its path at a
 * full stop, export merges the file with the templates and attaches each live entry's record, and
 * ToCatalogue restores the grouping of strings, form texts and obsolete entries.
 */
#include "ExchangeCatalogue.h"

#include "CatalogueUpdate.h"

EExchangeError::EExchangeError(std::size_t line, std::size_t column, std::string_view what)
    : Exception(std::string(what)), line_(line), column_(column) {}

std::string ExchangeKey(const TCatalogueEntry& entry) {
    if (entry.Section == TEntrySection::Strings)
        return entry.Id;
    return entry.Form + "." + entry.Property;
}

// Only the first full stop splits: "TMAINFORM.Panel1.Caption" gives form TMAINFORM and path
// "Panel1.Caption"; the fields of the other section are left as they were.
void SetEntryKey(TCatalogueEntry& entry, std::string_view key) {
    const std::size_t stop = key.find('.');
    if (stop == std::string_view::npos) {
        entry.Section = TEntrySection::Strings;
        entry.Id = std::string(key);
        return;
    }
    entry.Section = TEntrySection::Forms;
    entry.Form = std::string(key.substr(0, stop));
    entry.Property = std::string(key.substr(stop + 1));
}

namespace {

std::string_view BaseName(std::string_view path) {
    const std::size_t folder = path.find_last_of("/\\");
    return folder == std::string_view::npos ? path : path.substr(folder + 1);
}

// Obsolete entries form their own last group, whatever their section.
int GroupOf(const TCatalogueEntry& entry) {
    if (entry.Obsolete)
        return 2;
    return entry.Section == TEntrySection::Strings ? 0 : 1;
}

} // namespace

TExchangeCatalogue ExportCatalogue(std::string_view fileName, const TCatalogue& file,
                                   const std::vector<TSourceRecord>& records) {
    TUpdateResult merged = UpdateCatalogue(file, records);
    TExchangeCatalogue exchange;
    exchange.Header = merged.Catalogue.Header;
    const std::string_view name = BaseName(fileName);
    // Drops the last extension only; a name without a full stop stays whole, since rfind's npos
    // keeps all of it.
    exchange.Program = name.substr(0, name.rfind('.'));
    for (std::size_t i = 0; i < merged.Catalogue.Entries.size(); ++i) {
        TExchangeEntry unit;
        unit.Entry = std::move(merged.Catalogue.Entries[i]);
        // The live entries come first, one per record.
        if (i < records.size()) {
            // Named as the program names it, so that gettext's tools, which compare contexts exactly,
            // match it with the message of a template exported from another file.
            if (records[i].Section == TEntrySection::Strings) {
                unit.Entry.Id = std::to_string(records[i].Identifier);
            } else {
                unit.Entry.Form = records[i].Form;
                unit.Entry.Property = records[i].Path;
            }
            unit.TemplateFile = BaseName(records[i].File);
            unit.Offset = records[i].Offset;
            // PreviousSources is read at each record's index, the same i as the merged entry and
            // the record.
            unit.PreviousSource = std::move(merged.PreviousSources[i]);
        }
        exchange.Entries.push_back(std::move(unit));
    }
    return exchange;
}

TCatalogue ToCatalogue(const TExchangeCatalogue& exchange) {
    TCatalogue catalogue;
    // Units are copied in three passes (strings, forms, obsolete), each pass keeping the
    // document's order within its group.
    catalogue.Header = exchange.Header;
    // A document that a tool has reordered still gives the catalogue's order.
    for (int group = 0; group < 3; ++group)
        for (const TExchangeEntry& unit : exchange.Entries)
            if (GroupOf(unit.Entry) == group)
                catalogue.Entries.push_back(unit.Entry);
    return catalogue;
}
