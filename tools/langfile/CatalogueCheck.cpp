/*
 * Checks a language file's catalogue for what the program's loader will refuse, skip, ignore or
 * show differently, and returns the findings sorted by position. TChecker indexes the optional
 * template records in its constructor, then Run checks the header and each non-obsolete entry.
 * Entries the loader keeps go into kept_, which the duplicate checks read after all entries, so
 * their order in Run matters. Each kept entry is compared with its template record's text, or with
 * its own Source when no templates are given. Report gathers every finding into found_, which Run
 * sorts by line and column.
 */
#include "CatalogueCheck.h"

#include "CatalogueKey.h"
#include "ElementContent.h"
#include "FormatPlaceholders.h"
#include "TextFaults.h"
#include "TextOutput.h"
#include "XmlDocument.h"
#include "sxLangFile.h"
#include "sxTranslationStores.h"

#include "Exceptions.h"
#include "Os.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

namespace {

// Endings appended to messages, so the same consequence is worded the same in every finding.
constexpr const char* kRefused = ": the program refuses the file as damaged";
constexpr const char* kSkipped = ": the program skips the entry";

// A value of the file in a message: UTF-8 as it stands, otherwise its bytes from 128 on as escapes;
// control characters as escapes.
std::string Printable(std::string_view bytes) {
    // Valid UTF-8 and the empty text go to ListingText whole; otherwise every byte is handled
    // alone, so "\xFFa" becomes "\xFF" followed by the listing of "a".
    if (bytes.empty() || !DecodeUtf8Text(bytes).empty())
        return ListingText(bytes);
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += ListingText(std::string_view(&c, 1));
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out;
}

std::string Quoted(std::string_view bytes) {
    return "'" + Printable(bytes) + "'";
}

// The number conversion's own message for a value that is not an integer, none for an integer.
std::optional<std::string> ConversionError(std::string_view value, std::int32_t& number) {
    try {
        number = xml::IntValue(value);
        return std::nullopt;
    } catch (const EConvertError& e) {
        return Printable(e.Message());
    }
}

// The line breaks of a text, by kind, in words: "2 CR LF", "1 LF and 1 CR LF", "no line break".
std::string LineBreaks(std::string_view text) {
    // CR LF is tested before a lone LF or CR and skips its LF, so "a\r\nb\nc" counts one CR LF and
    // one LF, not a CR and two LFs.
    std::size_t crlf = 0, lf = 0, cr = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            ++crlf;
            ++i;
        } else if (text[i] == '\n') {
            ++lf;
        } else if (text[i] == '\r') {
            ++cr;
        }
    }
    std::string out;
    const auto add = [&out](std::size_t n, std::string_view kind) {
        if (n > 0)
            out += (out.empty() ? "" : " and ") + std::to_string(n) + " " + std::string(kind);
    };
    // The kinds are always added in this order, so two texts with equal counts give equal strings,
    // which CompareWithSource relies on.
    add(crlf, "CR LF");
    add(lf, "LF");
    add(cr, "CR");
    return out.empty() ? "no line break" : out;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A character of a wide text (a surrogate pair whole) with its code point: "’ (U+2019)".
std::string NamedCharacter(std::u16string_view character) {
    char32_t code = character[0];
    if (character.size() == 2)
        code = 0x10000 + ((code - 0xD800) << 10) + (character[1] - 0xDC00);
    char name[16];
    // %04X pads to four digits at least and writes five for code points above U+FFFF.
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return rtl::WideToUtf8(character) + " (" + name + ")";
}

// The form name as the templates are indexed and looked up: blanks trimmed and upper-cased, so
// "tMainForm " and "TMAINFORM" match.
std::string UpperTrimmed(std::string_view text) {
    return rtl::UpperCase(rtl::TrimView(text));
}

// A form text's path as the program finds it: a list's line named through its Strings or on the
// list alike (KeyOf), property names in any letter case.
std::string UpperPath(const TEntryKey& key) {
    return rtl::UpperCase(key.Path);
}

// Checks one catalogue once; it keeps references to the catalogue, the document and the templates,
// and pointers into them, so all three must outlive it.
class TChecker {
public:
    TChecker(const TCatalogue& catalogue, std::string_view document,
             const std::vector<TSourceRecord>* templates)
        : catalogue_(catalogue), document_(document), templates_(templates) {
        if (templates_ == nullptr)
            return;
        // Resource strings are indexed by identifier, form texts by form and then by path; emplace
        // keeps the first record when two share a key.
        for (const TSourceRecord& record : *templates_) {
            if (record.Section == TEntrySection::Strings)
                strings_.emplace(record.Identifier, &record);
            else
                forms_[UpperTrimmed(record.Form)].emplace(UpperPath(KeyOf(record)), &record);
        }
    }

    // Must be called only once, since it moves found_ out.
    std::vector<TDiagnostic> Run() {
        CheckHeader();
        for (const TCatalogueEntry& entry : catalogue_.Entries)
            if (!entry.Obsolete)
                CheckEntry(entry);
        CheckDuplicateStrings();
        CheckDuplicateProperties();
        // A stable sort keeps findings at the same position in the order they were reported.
        std::stable_sort(found_.begin(), found_.end(), [](const TDiagnostic& a, const TDiagnostic& b) {
            return std::pair(a.Position.Line, a.Position.Column) <
                   std::pair(b.Position.Line, b.Position.Column);
        });
        return std::move(found_);
    }

private:
    // An entry that the loader keeps, with the text it keeps.
    struct TKept {
        // Points into catalogue_.Entries; Identifier is 0 for a form text.
        const TCatalogueEntry* Entry;
        std::int32_t Identifier;
        std::u16string Text;
    };

    void Report(TFilePosition position, TSeverity severity, std::string key, std::string message) {
        if (position.Line == 0)
            position = {1, 1};
        found_.push_back({position, severity, std::move(message), std::move(key)});
    }

    // A missing root or Info leaves no header values to check, so these return at once.
    void CheckHeader() {
        const TCatalogueHeader& header = catalogue_.Header;
        const TFilePosition at = header.Position;
        if (!header.HasRoot) {
            Report({1, 1}, TSeverity::Error, {}, std::string("the document has no element") + kRefused);
            return;
        }
        if (!header.HasInfo) {
            Report({1, 1}, TSeverity::Error, {},
                   std::string("the root element has no Info child") + kRefused);
            return;
        }
        std::int32_t langId = 0;
        // An unwritten Lang_ID, a value that is no integer and a value of 0 are told apart, since
        // the loader reacts to each differently.
        if (!header.LangIdWritten)
            Report(at, TSeverity::Error, {},
                   std::string("Info has no Lang_ID, which the program reads as 0") + kRefused);
        else if (auto error = ConversionError(header.LangId, langId))
            Report(at, TSeverity::Error, {}, "Lang_ID: " + *error + ": the load fails with this error");
        else if (langId == 0)
            Report(at, TSeverity::Error, {}, std::string("Lang_ID is 0") + kRefused);
        if (header.LangName.empty())
            Report(at, TSeverity::Error, {}, std::string("Lang_Name is empty or missing") + kRefused);
        else if (DecodeUtf8Text(header.LangName).empty())
            Report(at, TSeverity::Error, {},
                   "Lang_Name " + Quoted(header.LangName) + " is not UTF-8 from byte " +
                       std::to_string(FindUtf8Fault(header.LangName).value_or(0) + 1) +
                       " on (written in an 8-bit code page?)" + kRefused);
        if (header.LangExt.empty())
            Report(at, TSeverity::Error, {}, std::string("Lang_Ext is empty or missing") + kRefused);
        // The loader takes 1 for an unwritten Version, which is valid, so only a written one is
        // checked.
        std::int32_t version = 1;
        if (!header.VersionWritten)
            return;
        if (auto error = ConversionError(header.Version, version))
            Report(at, TSeverity::Error, {}, "Version: " + *error + ": the load fails with this error");
        else if (version != 1)
            Report(at, TSeverity::Error, {}, "Version is " + std::to_string(version) + ", not 1" + kRefused);
    }

    // Whether the keys of entry let the loader keep it, and the identifier of a String's.
    bool CheckKeys(const TCatalogueEntry& entry, const std::string& key, std::int32_t& identifier) {
        const TFilePosition at = entry.Position;
        if (entry.Section == TEntrySection::Strings) {
            if (!entry.IdWritten) {
                Report(at, TSeverity::Warning, key,
                       std::string("the entry has no ID, which the program reads as 0") + kSkipped);
                return false;
            }
            if (auto error = ConversionError(entry.Id, identifier)) {
                Report(at, TSeverity::Error, key, "ID: " + *error + ": the load fails with this error");
                return false;
            }
            if (identifier < 1 || identifier > 65535) {
                Report(at, TSeverity::Warning, key,
                       "ID " + std::to_string(identifier) + " is outside 1 to 65535" + kSkipped);
                return false;
            }
            return true;
        }
        // Form and Property are both checked, so one entry can get two findings; a value of blanks
        // only is reported but still kept.
        bool kept = true;
        for (const auto& [name, value] :
             {std::pair{"Form", &entry.Form}, std::pair{"Property", &entry.Property}}) {
            if (value->empty()) {
                Report(at, TSeverity::Warning, key, std::string(name) + " is empty or missing" + kSkipped);
                kept = false;
            } else if (rtl::TrimView(*value).empty()) {
                Report(at, TSeverity::Warning, key,
                       std::string(name) + " is only blanks: the entry never takes effect");
            }
        }
        return kept;
    }

    // Whether the text of entry gives the loader a translation, and that translation.
    bool CheckText(const TCatalogueEntry& entry, const std::string& key, std::u16string& text) {
        const TFilePosition at = entry.Position;
        // Each malformed escape is reported, whatever the outcome of decoding.
        for (const TMalformedEscape& escape : FindMalformedEscapes(entry.RawText))
            Report(at, TSeverity::Warning, key,
                   "the escape " + Quoted(escape.Spelling) + " at byte " + std::to_string(escape.Offset + 1) +
                       " is malformed and dropped (a percent sign is written %%)");
        text = DecodeEntryText(entry.RawText);
        if (!text.empty())
            return true;
        // Bytes that are not UTF-8 once unescaped are the first cause looked for.
        const AnsiString unescaped = UnescapeText(entry.RawText);
        if (const std::optional<std::size_t> fault = FindUtf8Fault(unescaped)) {
            Report(at, TSeverity::Error, key,
                   "the text is not UTF-8 from " + DescribeUtf8Fault(entry.RawText, *fault) + " on" +
                       kSkipped);
        } else if (!entry.RawText.empty()) {
            Report(at, TSeverity::Warning, key,
                   "nothing is left of the text once its malformed escapes are dropped: the entry is "
                   "untranslated");
        } else {
            // An empty RawText may come from an element that held only blanks, which the XML
            // reader drops, so the document itself is looked at around the entry's position.
            const std::optional<std::size_t> offset = OffsetOfPosition(document_, at);
            if (offset && ElementHoldsOnlyBlanks(document_, *offset))
                Report(at, TSeverity::Warning, key,
                       "the text is only blanks, which the XML reader drops: the entry is untranslated (a "
                       "blank is written %20)");
        }
        return false;
    }

    // Reports the characters that the system's ANSI code page cannot hold, each named once.
    void CheckCodePage(const TCatalogueEntry& entry, const std::string& key, std::u16string_view text) {
        std::string lost;
        std::set<std::u16string_view> named;
        for (std::size_t i = 0; i < text.size();) {
            // A high surrogate followed by another unit is taken with it as one character.
            const std::size_t size = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() ? 2 : 1;
            const std::u16string_view character = text.substr(i, size);
            i += size;
            // A character is lost when converting it gives only '?'; the question mark itself is
            // excluded, since it converts to '?' as well.
            if (character != u"?" && os::WideToAnsi(character).find_first_not_of('?') == std::string::npos &&
                named.insert(character).second)
                lost += (lost.empty() ? "" : ", ") + NamedCharacter(character);
        }
        if (!lost.empty())
            Report(entry.Position, TSeverity::Warning, key,
                   "code page " + std::to_string(os::AnsiCodePage()) + " lacks " + lost +
                       ": the program shows '?' instead");
    }

    // Format placeholders are compared only for resource strings; blanks at either end and the
    // kinds and counts of line breaks are compared for both sections.
    void CompareWithSource(const TCatalogueEntry& entry, const std::string& key, std::string_view source,
                           std::string_view translation) {
        const TFilePosition at = entry.Position;
        if (entry.Section == TEntrySection::Strings)
            for (TPlaceholderFinding& finding : CompareFormatPlaceholders(source, translation))
                Report(at, finding.Severity, key, std::move(finding.Message));
        // Reports only when source and translation differ, and says which of the two has the
        // blank.
        const auto ends = [&](bool sourceHas, bool translationHas, std::string_view where) {
            if (sourceHas != translationHas)
                Report(at, TSeverity::Warning, key,
                       std::string(translationHas ? "the translation " : "the source ") + std::string(where) +
                           " with a blank, " +
                           (translationHas ? "its source does not" : "the translation does not"));
        };
        ends(!source.empty() && IsBlank(source.front()), IsBlank(translation.front()), "begins");
        ends(!source.empty() && IsBlank(source.back()), IsBlank(translation.back()), "ends");
        const std::string sourceBreaks = LineBreaks(source);
        const std::string translationBreaks = LineBreaks(translation);
        if (sourceBreaks != translationBreaks)
            Report(at, TSeverity::Warning, key,
                   "the translation has " + translationBreaks + ", its source " + sourceBreaks);
    }

    // The program's record of entry, none when the templates do not have it (with a warning).
    const TSourceRecord* FindRecord(const TCatalogueEntry& entry, const std::string& key,
                                    std::int32_t identifier) {
        if (entry.Section == TEntrySection::Strings) {
            // identifier has passed CheckKeys, so it lies within 1 to 65535 and the cast keeps its
            // value.
            const auto found = strings_.find(static_cast<std::uint32_t>(identifier));
            if (found != strings_.end())
                return found->second;
            Report(entry.Position, TSeverity::Warning, key,
                   "the program has no resource string " + std::to_string(identifier) +
                       ": the entry never takes effect");
            return nullptr;
        }
        // A key of blanks alone has had its finding.
        if (rtl::TrimView(entry.Form).empty() || rtl::TrimView(entry.Property).empty())
            return nullptr;
        // Both lookups normalise their key as the constructor did, so letter case and the form's
        // surrounding blanks do not matter.
        const auto form = forms_.find(UpperTrimmed(entry.Form));
        if (form == forms_.end()) {
            Report(entry.Position, TSeverity::Warning, key,
                   "the templates have no form " + Printable(rtl::TrimView(entry.Form)) +
                       ": unless the program has one with ASCII texts only, the entry never takes effect");
            return nullptr;
        }
        const auto path = form->second.find(UpperPath(KeyOf(entry)));
        if (path != form->second.end())
            return path->second;
        Report(entry.Position, TSeverity::Warning, key,
               "the templates have no text at " + key +
                   ": unless the form has an ASCII text there, the entry never takes effect or stops the "
                   "form's translation with an error");
        return nullptr;
    }

    // Runs every check for one entry and keeps it for the duplicate checks when the loader would
    // use it.
    void CheckEntry(const TCatalogueEntry& entry) {
        std::int32_t identifier = 0;
        // The key names the entry in messages: the ID as written, or form and property with blanks
        // trimmed.
        std::string key =
            entry.Section == TEntrySection::Strings
                ? Printable(entry.Id)
                : Printable(rtl::TrimView(entry.Form)) + "." + Printable(rtl::TrimView(entry.Property));
        const bool keysKept = CheckKeys(entry, key, identifier);
        // Once the ID is a valid integer, messages use the number as the conversion read it.
        if (entry.Section == TEntrySection::Strings && keysKept)
            key = std::to_string(identifier);
        std::u16string text;
        // The text is checked even when the keys are not kept, so faults in both are reported
        // together.
        if (!CheckText(entry, key, text) || !keysKept)
            return;
        kept_.push_back({&entry, identifier, text});
        if (entry.Section == TEntrySection::Forms)
            CheckCodePage(entry, key, text);
        // Without templates there is no record to look up and no warning about a missing one.
        const TSourceRecord* record = templates_ != nullptr ? FindRecord(entry, key, identifier) : nullptr;
        // An entry marked as needing review gets the note alone, not also the warning that its
        // Source differs.
        if (entry.NeedsReview)
            Report(entry.Position, TSeverity::Note, key,
                   "marked needs-review: its source changed since it was translated");
        else if (record != nullptr && entry.Source && *entry.Source != record->Text)
            Report(
                entry.Position, TSeverity::Warning, key,
                "the entry's Source is not the program's text: the source changed since it was translated");
        // The record's text when the templates have it; the entry's own Source only when no
        // templates were given; with templates but no record, nothing is compared.
        const std::optional<std::string> source = record != nullptr       ? std::optional(record->Text)
                                                  : templates_ == nullptr ? entry.Source
                                                                          : std::nullopt;
        // Compares the unescaped bytes, the same bytes whose UTF-8 was decoded above.
        if (source)
            CompareWithSource(entry, key, *source, UnescapeText(entry.RawText));
    }

    // Names an entry's line in a message pointing at another entry.
    static std::string LineOf(const TCatalogueEntry& entry) {
        return "line " + std::to_string(entry.Position.Line);
    }

    // Kept resource strings are added to the program's own store in file order, so Find answers
    // which entry the program would use.
    void CheckDuplicateStrings() {
        // The program's own store decides which of equal identifiers a lookup finds.
        TsxResourceStringsList store;
        std::map<const TsxResourceStringsItem*, const TCatalogueEntry*> entryOf;
        std::map<std::int32_t, std::vector<const TCatalogueEntry*>> byIdentifier;
        for (const TKept& kept : kept_)
            if (kept.Entry->Section == TEntrySection::Strings) {
                // The store's item is mapped back to its entry, so the item Find returns names a
                // line.
                entryOf[store.Add(kept.Identifier, kept.Text)] = kept.Entry;
                byIdentifier[kept.Identifier].push_back(kept.Entry);
            }
        for (const auto& [identifier, entries] : byIdentifier) {
            if (entries.size() < 2)
                continue;
            const TCatalogueEntry* used = entryOf.at(store.Find(identifier));
            // Every entry after the first is reported, naming the first entry and the one the
            // program uses.
            for (std::size_t i = 1; i < entries.size(); ++i)
                Report(entries[i]->Position, TSeverity::Warning, std::to_string(identifier),
                       "resource string " + std::to_string(identifier) + " is translated at " +
                           LineOf(*entries[0]) + " too: the program uses the text at " + LineOf(*used));
        }
    }

    // Entries are grouped by upper-cased trimmed form and trimmed property, the property with its
    // letter case as written.
    void CheckDuplicateProperties() {
        // A form's items are written in file order, every one of them: the last text stays.
        std::map<std::pair<std::string, std::string>, std::vector<const TCatalogueEntry*>> byKey;
        for (const TKept& kept : kept_)
            if (kept.Entry->Section == TEntrySection::Forms)
                byKey[{UpperTrimmed(kept.Entry->Form), std::string(rtl::TrimView(kept.Entry->Property))}]
                    .push_back(kept.Entry);
        // Every entry after the first is reported, naming the first entry and the last one, whose
        // text stays.
        for (const auto& [key, entries] : byKey)
            for (std::size_t i = 1; i < entries.size(); ++i)
                Report(entries[i]->Position, TSeverity::Warning,
                       Printable(rtl::TrimView(entries[i]->Form)) + "." + Printable(key.second),
                       "the same form text is translated at " + LineOf(*entries[0]) +
                           " too: the program writes both in file order, so the text at " +
                           LineOf(*entries.back()) + " shows");
    }

    const TCatalogue& catalogue_;
    std::string_view document_;
    const std::vector<TSourceRecord>* templates_;
    // Template records by resource string identifier.
    std::map<std::uint32_t, const TSourceRecord*> strings_;
    // Template records by normalised form name, then by upper-cased path.
    std::map<std::string, std::map<std::string, const TSourceRecord*>> forms_;
    // Entries the loader keeps, in catalogue order, filled by CheckEntry and read by the duplicate
    // checks.
    std::vector<TKept> kept_;
    std::vector<TDiagnostic> found_;
};

} // namespace

// With templates null, entries are compared with their own Source and not looked up; document is
// the file's text, read only for entries whose text is empty.
std::vector<TDiagnostic> CheckCatalogue(const TCatalogue& catalogue, std::string_view document,
                                        const std::vector<TSourceRecord>* templates) {
    return TChecker(catalogue, document, templates).Run();
}
