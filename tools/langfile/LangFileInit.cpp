/*
 * Builds a new language file. LanguageHeader looks up the --lang abbreviation in the locale table.
 * UpdateCatalogue, run against an empty catalogue, yields one entry per template record. The
 * result is written to -o or returned as XML.
 */
#include "LangFileInit.h"

#include "CatalogueFile.h"
#include "CatalogueUpdate.h"
#include "Exceptions.h"
#include "Os.h"
#include "TextOutput.h"

std::optional<TCommandLine> ParseInit(std::span<const std::string_view> args) {
    std::optional<TCommandLine> line = ParseCommandLine(args, {.Force = true, .Lang = true, .Output = true});
    // --lang and at least one template are required. --force without -o is refused because there
    // is then no file for it to replace.
    if (!line || !line->Lang || line->Operands.empty() || (line->Force && !line->Output))
        return std::nullopt;
    return line;
}

TCatalogueHeader LanguageHeader(const TsxLanguages& languages, std::string_view abbreviation) {
    const int index = languages.IndexOfLangExt(abbreviation);
    if (index < 0)
        throw Exception("unknown language abbreviation \"" + std::string(abbreviation) +
                        "\": the system's locale table has no such language");
    TCatalogueHeader header;
    header.Version = "1";
    header.LangId = std::to_string(languages.LangID(index));
    header.LangName = AnsiToUtf8(languages.LangName(index));
    header.LangExt = languages.LangExt(index);
    return header;
}

std::string RunInit(const TCommandLine& line) {
    TCatalogue catalogue;
    catalogue.Header = LanguageHeader(*Languages(), *line.Lang);
    catalogue.Entries = UpdateCatalogue({}, ReadTemplates(line, line.Operands)).Catalogue.Entries;
    if (!line.Output)
        return WriteCatalogueXml(catalogue);
    // The existence check comes before anything is written, so without --force an existing file is
    // left untouched.
    if (!line.Force && os::FileExists(*line.Output))
        throw Exception(*line.Output + ": the file exists; give --force to replace it");
    WriteCatalogue(*line.Output, catalogue);
    return {};
}
