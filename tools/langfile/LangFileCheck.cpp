/*
 * Runs `langfile check`: parses its command line, reads the language file and any templates, turns
 * every problem in the file into a finding, then formats the findings and reports whether any is
 * an error.
 */
#include "LangFileCheck.h"

#include "CatalogueCheck.h"
#include "CatalogueFile.h"
#include "DiagnosticOutput.h"
#include "FileEncoding.h"
#include "TextOutput.h"
#include "XmlSyntaxError.h"
#include "sxLangFile.h"

#include "Format.h"
#include "ResString.h"
#include "Streams.h"

#include <algorithm>

namespace {

// The detail of the reader's message, without the place that the finding gives anyway.
std::string SyntaxErrorDetail(const EXmlSyntaxError& e) {
    const std::string message = e.Message();
    // Formats the reader's resource message with the same line and column and an empty detail, so
    // what remains after that prefix is the detail alone; a message that does not start with it
    // keeps its whole text.
    const std::string place = rtl::Format(ResStr(SXmlSyntaxError), {e.Line(), e.Column(), ""});
    return message.starts_with(place) ? message.substr(place.size()) : message;
}

// The findings of a file that cannot be read as a language file at all, or of the catalogue read.
std::vector<TDiagnostic> CheckFile(std::string_view bytes, const std::vector<TSourceRecord>* templates) {
    const TEncodingSniff sniff = SniffEncoding(bytes);
    // A file that is not UTF-8 gets a single finding at 1:1 and is not parsed.
    if (sniff.Encoding != TFileEncoding::Utf8OrAscii)
        return {{{1, 1},
                 TSeverity::Error,
                 "the file is " + EncodingName(sniff.Encoding) + " (" + sniff.Evidence +
                     "): language files are UTF-8, and the program cannot read this one",
                 {}}};
    TCatalogue catalogue;
    try {
        catalogue = ReadCatalogueXml(bytes);
    } catch (const EXmlSyntaxError& e) {
        // A syntax error becomes a single finding at the reader's own place, with its detail
        // converted from ANSI to UTF-8.
        return {{{static_cast<std::size_t>(e.Line()), static_cast<std::size_t>(e.Column())},
                 TSeverity::Error,
                 "the XML reader refuses the file: " + AnsiToUtf8(SyntaxErrorDetail(e)),
                 {}}};
    }
    return CheckCatalogue(catalogue, bytes, templates);
}

} // namespace

std::optional<TCommandLine> ParseCheck(std::span<const std::string_view> args) {
    std::optional<TCommandLine> line = ParseCommandLine(args, {.Json = true});
    // FILE is required, and the templates are optional.
    if (!line || line->Operands.empty())
        return std::nullopt;
    return line;
}

TCheckReport RunCheck(const TCommandLine& line) {
    const std::string& file = line.Operands[0];
    // A missing FILE raises here, before any reading, instead of becoming a finding.
    TsxLangFileReader::RequireFile(file);
    const rtl::TByteBuffer bytes = rtl::ReadWholeFile(file);
    const std::span<const std::string> templatePaths = std::span(line.Operands).subspan(1);
    // Read even without templates: it refuses a code page that is not in force.
    const std::vector<TSourceRecord> records = ReadTemplates(line, templatePaths);
    const std::vector<TDiagnostic> found =
        CheckFile(std::string_view(bytes.data(), bytes.size()), templatePaths.empty() ? nullptr : &records);
    const std::string name = AnsiToUtf8(file);
    // Only errors set HasErrors; warnings and notes do not.
    return {line.Json ? FormatDiagnosticsAsJson(name, found) : FormatDiagnostics(name, found),
            std::any_of(found.begin(), found.end(),
                        [](const TDiagnostic& d) { return d.Severity == TSeverity::Error; })};
}
