/*
 * Runs `langfile export`: merges a language file with the templates, tags both languages with the
 * system's locale names, and writes PO or XLIFF either to the output file or as the returned text.
 */
#include "LangFileExport.h"

#include "CatalogueFile.h"
#include "ExchangeCatalogue.h"
#include "LangFileInit.h"
#include "Os.h"
#include "PoFile.h"
#include "Streams.h"
#include "XliffFile.h"

namespace {

// The framework's own texts, and Quorlin's, are Russian.
constexpr std::string_view kDefaultSourceLanguage = "RUS";

// The locale's BCP 47 tag of a language identifier as the file writes it; empty when the system
// knows none.
std::string LanguageTag(std::string_view langId) {
    std::int32_t id = 0;
    // A non-numeric identifier, or one that is not above zero, gives no tag.
    if (!rtl::TryStrToInt(langId, id) || id <= 0)
        return {};
    return os::GetLocaleText(static_cast<std::uint32_t>(id), os::LocaleName);
}

} // namespace

std::optional<TCommandLine> ParseExport(std::span<const std::string_view> args) {
    std::optional<TCommandLine> line =
        ParseCommandLine(args, {.Output = true, .Format = true, .SourceLang = true});
    // The format must be po or xliff, and FILE needs at least one TEMPLATE after it.
    if (!line || !line->Format || (*line->Format != "po" && *line->Format != "xliff") ||
        line->Operands.size() < 2)
        return std::nullopt;
    return line;
}

std::string RunExport(const TCommandLine& line) {
    const std::string& fileName = line.Operands[0];
    const TCatalogue file = ReadLanguageFile(fileName);
    TExchangeCatalogue exchange =
        ExportCatalogue(fileName, file, ReadTemplates(line, std::span(line.Operands).subspan(1)));
    // The source tag comes from the LangId of the header that LanguageHeader gives for
    // --source-lang, or for RUS by default.
    exchange.SourceLanguage = LanguageTag(
        LanguageHeader(*Languages(), line.SourceLang.value_or(std::string(kDefaultSourceLanguage))).LangId);
    exchange.TargetLanguage = LanguageTag(exchange.Header.LangId);
    const std::string document = *line.Format == "po" ? WritePo(exchange) : WriteXliff(exchange);
    if (!line.Output)
        return document;
    TFileStream(*line.Output, os::FileMode::Create)
        .WriteBuffer(document.data(), static_cast<std::int64_t>(document.size()));
    // When the document is written to a file, nothing is returned to print.
    return {};
}
