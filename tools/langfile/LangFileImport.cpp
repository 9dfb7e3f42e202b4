/*
 * Turns a PO or XLIFF document back into a language file. The whole file is read, IsXliff picks
 * the reader, ToCatalogue converts what it returns, and the catalogue is written to -o or returned
 * as XML to print. The exchange errors and XML syntax errors of either reader are raised again as
 * one Exception that carries the document's name, line and column.
 */
#include "LangFileImport.h"

#include "CatalogueFile.h"
#include "ExchangeCatalogue.h"
#include "PoFile.h"
#include "Streams.h"
#include "XliffFile.h"
#include "XmlSyntaxError.h"

namespace {

bool EndsWith(std::string_view name, std::string_view extension) {
    return name.size() >= extension.size() &&
           rtl::SameText(name.substr(name.size() - extension.size()), extension);
}

// The extension wins over the content, so "a.po" is read as PO even when it starts with "<".
// Otherwise a UTF-8 byte order mark and leading whitespace are skipped, and a first '<' means
// XLIFF. An empty or blank document is therefore read as PO.
bool IsXliff(std::string_view name, std::string_view bytes) {
    if (EndsWith(name, ".po") || EndsWith(name, ".pot"))
        return false;
    if (EndsWith(name, ".xlf") || EndsWith(name, ".xliff"))
        return true;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '<';
}

[[noreturn]] void Refuse(const std::string& name, std::size_t line, std::size_t column,
                         std::string_view what) {
    throw Exception(name + ":" + std::to_string(line) + ":" + std::to_string(column) +
                    ": error: " + std::string(what));
}

} // namespace

std::optional<TCommandLine> ParseImport(std::span<const std::string_view> args) {
    std::optional<TCommandLine> line = ParseCommandLine(args, {.Output = true});
    // --code-page is refused here, and so is any number of operands other than one.
    if (!line || line->Operands.size() != 1 || line->CodePage)
        return std::nullopt;
    return line;
}

std::string RunImport(const TCommandLine& line) {
    const std::string& name = line.Operands[0];
    const rtl::TByteBuffer file = rtl::ReadWholeFile(name);
    const std::string_view bytes(file.data(), file.size());
    TCatalogue catalogue;
    try {
        catalogue = ToCatalogue(IsXliff(name, bytes) ? ReadXliff(bytes) : ReadPo(bytes));
    } catch (const EExchangeError& e) {
        Refuse(name, e.Line(), e.Column(), e.Message());
    } catch (const EXmlSyntaxError& e) {
        Refuse(name, static_cast<std::size_t>(e.Line()), static_cast<std::size_t>(e.Column()), e.Message());
    }
    if (!line.Output)
        return WriteCatalogueXml(catalogue);
    WriteCatalogue(*line.Output, catalogue);
    return {};
}
