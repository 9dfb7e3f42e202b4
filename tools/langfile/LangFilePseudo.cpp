#include "LangFilePseudo.h"

#include "CatalogueFile.h"
#include "CatalogueUpdate.h"
#include "LangFileInit.h"
#include "Os.h"
#include "PseudoTranslation.h"

std::optional<TCommandLine> ParsePseudo(std::span<const std::string_view> args) {
    std::optional<TCommandLine> line = ParseCommandLine(args, {.Lang = true, .Output = true});
    if (!line || line->Operands.empty())
        return std::nullopt;
    return line;
}

std::string RunPseudo(const TCommandLine& line) {
    TCatalogue catalogue;
    // A pseudo-translation stands in for the language the program is compiled in, whose file a
    // program does not ship: Russian where the texts are Cyrillic, English elsewhere.
    catalogue.Header =
        LanguageHeader(*Languages(), line.Lang.value_or(os::AnsiCodePage() == 1251 ? "RUS" : "ENU"));
    catalogue.Entries = UpdateCatalogue({}, ReadTemplates(line, line.Operands)).Catalogue.Entries;
    const TPseudoTranslator translator;
    for (TCatalogueEntry& entry : catalogue.Entries)
        entry.Text = translator.Translate(entry.Source.value_or(""));
    if (!line.Output)
        return WriteCatalogueXml(catalogue);
    WriteCatalogue(*line.Output, catalogue);
    return {};
}
