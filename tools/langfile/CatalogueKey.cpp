/*
 * Turns entries and template records into keys that compare equal wherever the program would find
 * one text by both. KeyOf builds the normalised TEntryKey used in maps and sets; KeyText gives the
 * readable key, keeping the form's case, for messages and names. String keys fold an integer ID to
 * decimal; form keys trim both parts, capitalise the form and fold a list's Strings index onto the
 * list.
 */
#include "CatalogueKey.h"

#include "RtlStrings.h"

namespace {

TEntryKey StringKey(std::string id) {
    return {TEntrySection::Strings, std::move(id), {}, {}};
}

// A string list's line: the templates name it through the list's Strings ("Memo.Lines.Strings[1]"),
// which the program resolves to the list itself, as it resolves an index on the list
// ("Memo.Lines[1]"); both are taken as the latter.
std::string ListLinePath(std::string_view path) {
    static constexpr std::string_view kStrings = ".Strings[";
    const std::size_t at = path.rfind(kStrings);
    // The last ".Strings[" is the one folded; a path that does not end in "]" stays as it is.
    if (at == std::string_view::npos || !path.ends_with(']'))
        return std::string(path);
    // For "Memo.Lines.Strings[12]" (22 bytes, at = 10) this takes 22 - 1 - 10 - 9 = 2 bytes, "12",
    // and the result is "Memo.Lines[12]".
    const std::string_view digits = path.substr(at + kStrings.size(), path.size() - 1 - at - kStrings.size());
    // "Strings[]" or an index with any non-digit is not a list line and is kept unchanged.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::string(path);
    return std::string(path.substr(0, at)) + "[" + std::string(digits) + "]";
}

TEntryKey FormKey(std::string_view form, std::string_view path) {
    return {TEntrySection::Forms, {}, rtl::UpperCase(rtl::TrimView(form)), ListLinePath(rtl::TrimView(path))};
}

std::string FormKeyText(std::string_view form, std::string_view path) {
    return std::string(rtl::TrimView(form)) + "." + std::string(rtl::TrimView(path));
}

std::string IdText(const TCatalogueEntry& entry) {
    std::int32_t id = 0;
    // An ID that parses as an integer is written back in decimal, so different spellings of one
    // number share a key; any other ID stays as read.
    return rtl::TryStrToInt(entry.Id, id) ? std::to_string(id) : entry.Id;
}

} // namespace

TEntryKey KeyOf(const TCatalogueEntry& entry) {
    return entry.Section == TEntrySection::Strings ? StringKey(IdText(entry))
                                                   : FormKey(entry.Form, entry.Property);
}

TEntryKey KeyOf(const TSourceRecord& record) {
    return record.Section == TEntrySection::Strings ? StringKey(std::to_string(record.Identifier))
                                                    : FormKey(record.Form, record.Path);
}

std::string KeyText(const TCatalogueEntry& entry) {
    return entry.Section == TEntrySection::Strings ? IdText(entry) : FormKeyText(entry.Form, entry.Property);
}

std::string KeyText(const TSourceRecord& record) {
    return record.Section == TEntrySection::Strings ? std::to_string(record.Identifier)
                                                    : FormKeyText(record.Form, record.Path);
}
