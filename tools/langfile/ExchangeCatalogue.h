// A language file as it travels to translators' tools and back: its header, and one unit per
// entry with the template record it translates. `langfile export` makes it from a language file and
// the program's templates and writes it as PO or XLIFF; `langfile import` reads it back and writes
// its catalogue as a language file.
#pragma once

#include "Catalogue.h"
#include "Exceptions.h"
#include "SourceTemplates.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TExchangeEntry {
    // Source is the template record's text for a live entry, the file's for an obsolete one.
    TCatalogueEntry Entry;
    // The template record: its file's name and its offset there; no name for an obsolete entry.
    std::string TemplateFile;
    std::size_t Offset = 0;
    // The source text that the file recorded for the translation, when it is not the template's.
    std::optional<std::string> PreviousSource;
};

struct TExchangeCatalogue {
    TCatalogueHeader Header;
    // The program whose texts these are, and the languages as BCP 47 tags (ru-RU); empty when
    // unknown.
    std::string Program;
    std::string SourceLanguage;
    std::string TargetLanguage;
    // Live entries (resource strings, then form texts), then obsolete ones.
    std::vector<TExchangeEntry> Entries;
};

// The attributes of the header's Info element, and the PO header field that carries each.
struct THeaderAttribute {
    std::string_view Name;
    std::string_view PoField;
    std::string TCatalogueHeader::*Member;
};
inline constexpr std::array<THeaderAttribute, 4> kHeaderAttributes = {{
    {"Lang_ID", "X-Lang-ID", &TCatalogueHeader::LangId},
    {"Lang_Name", "X-Lang-Name", &TCatalogueHeader::LangName},
    {"Lang_Ext", "X-Lang-Ext", &TCatalogueHeader::LangExt},
    {"Version", "X-Lang-Version", &TCatalogueHeader::Version},
}};

// A PO or XLIFF document that import cannot read; Line and Column count from 1.
class EExchangeError : public Exception {
public:
    EExchangeError(std::size_t line, std::size_t column, std::string_view what);
    std::size_t Line() const { return line_; }
    std::size_t Column() const { return column_; }
    const char* ClassName() const override { return "EExchangeError"; }

private:
    std::size_t line_;
    std::size_t column_;
};

// The key that names an entry in PO (msgctxt) and XLIFF (resname): a resource string's identifier
// as written ("64978"), a form text's form key, a full stop and its path, both as written.
std::string ExchangeKey(const TCatalogueEntry& entry);

// The entry that a key names: a key with a full stop is a form text (the form key before the first
// full stop, the path after it), any other a resource string.
void SetEntryKey(TCatalogueEntry& entry, std::string_view key);

// What export sends: the file's entries brought in line with the program's records as `langfile
// update` brings them (UpdateCatalogue: a translation made from another source marked for review,
// entries that no record has, and second entries of a key, obsolete), each live entry keyed as its
// record is (the file may write a form key in other letters, or an identifier otherwise) and with
// the record's template (the file's name without its folder) and offset. The program is named after the
// language file (Quorlin.ENU: Quorlin).
TExchangeCatalogue ExportCatalogue(std::string_view fileName, const TCatalogue& file,
                                   const std::vector<TSourceRecord>& records);

// The catalogue that import writes as a language file.
TCatalogue ToCatalogue(const TExchangeCatalogue& exchange);
