/*
 * Holds the program-wide table of system locales. CreateLanguages makes the table and fills it by
 * enumerating the supported locales, one record per locale that has an abbreviation.
 * ReleaseLanguages frees it, and Languages returns null before creation and after release. Both
 * lookups return the first matching index, or -1.
 */
#include "sxLanguages.h"

#include "Exceptions.h"
#include "Os.h"
#include "RuntimeStrings.h"

namespace {

// Owned by this unit between CreateLanguages and ReleaseLanguages. Constant-initialised, so that it
// reads as none at any point of the program's static initialisation.
constinit TsxLanguages* programLanguages = nullptr;

} // namespace

const TLangRec& TsxLanguages::Record(int index) const {
    if (index < 0 || index >= Count())
        throw EListError(SListIndexError, {index});
    return langs_[static_cast<std::size_t>(index)];
}

int TsxLanguages::IndexOfLangID(std::int32_t langID) const {
    for (int i = 0; i < Count(); ++i)
        if (langs_[static_cast<std::size_t>(i)].LangID == langID)
            return i;
    return -1;
}

int TsxLanguages::IndexOfLangExt(std::string_view ext) const {
    for (int i = 0; i < Count(); ++i)
        if (rtl::SameText(langs_[static_cast<std::size_t>(i)].LangExt, ext))
            return i;
    return -1;
}

bool EnumLocalesProc(TsxLanguages& languages, std::string_view localeText) {
    // For "00000409", characters 4 to 7 give "0409", which is read with a "$" prefix as
    // hexadecimal 1033.
    std::string_view digits = localeText.size() > 4 ? localeText.substr(4, 4) : std::string_view();
    std::int32_t langID = rtl::StrToInt("$" + AnsiString(digits));
    AnsiString langExt = os::GetLocaleText(static_cast<std::uint32_t>(langID), os::LocaleAbbrevLanguage);
    // Locales without an abbreviation are left out of the table.
    if (!langExt.empty())
        languages.langs_.push_back(
            {os::GetLocaleText(static_cast<std::uint32_t>(langID), os::LocaleLanguage), langID, langExt});
    // Returning true lets the enumeration go on to the next locale.
    return true;
}

TsxLanguages* Languages() {
    return programLanguages;
}

void CreateLanguages() {
    // A second call keeps the existing table and enumerates into it again.
    if (programLanguages == nullptr)
        programLanguages = new TsxLanguages;
    TsxLanguages& languages = *programLanguages;
    os::EnumSupportedLocales(
        [&languages](const char* localeId) { return EnumLocalesProc(languages, localeId); });
}

void ReleaseLanguages() {
    delete programLanguages;
    programLanguages = nullptr;
}
