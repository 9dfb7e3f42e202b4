#include "ExchangeCatalogue.h"

EExchangeError::EExchangeError(std::size_t line, std::size_t column, std::string_view what)
    : Exception(std::string(what)), line_(line), column_(column) {}

std::string ExchangeKey(const TCatalogueEntry& entry) {
    if (entry.Section == TEntrySection::Strings)
        return entry.Id;
    return entry.Form + "." + entry.Property;
}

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

int GroupOf(const TCatalogueEntry& entry) {
    if (entry.Obsolete)
        return 2;
    return entry.Section == TEntrySection::Strings ? 0 : 1;
}

} // namespace

TCatalogue ToCatalogue(const TExchangeCatalogue& exchange) {
    TCatalogue catalogue;
    catalogue.Header = exchange.Header;
    // A document that a tool has reordered still gives the catalogue's order.
    for (int group = 0; group < 3; ++group)
        for (const TExchangeEntry& unit : exchange.Entries)
            if (GroupOf(unit.Entry) == group)
                catalogue.Entries.push_back(unit.Entry);
    return catalogue;
}
