#include "CatalogueKey.h"

#include "RtlStrings.h"

namespace {

TEntryKey StringKey(std::string id) {
    return {TEntrySection::Strings, std::move(id), {}, {}};
}

TEntryKey FormKey(std::string_view form, std::string_view path) {
    return {TEntrySection::Forms, {}, rtl::UpperCase(rtl::TrimView(form)), std::string(rtl::TrimView(path))};
}

std::string FormKeyText(std::string_view form, std::string_view path) {
    return std::string(rtl::TrimView(form)) + "." + std::string(rtl::TrimView(path));
}

std::string IdText(const TCatalogueEntry& entry) {
    std::int32_t id = 0;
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
