/*
 * Brings a language file in line with the templates, in place. The old bytes are read once, parsed
 * and merged with the templates by UpdateCatalogue. They are then saved unchanged as FILE~, and
 * only after that is FILE rewritten. The counts the merge returns are formatted for printing.
 */
#include "LangFileUpdate.h"

#include "CatalogueFile.h"
#include "Streams.h"
#include "TextOutput.h"

std::string RunUpdate(const TCommandLine& line) {
    const std::string& file = line.Operands[0];
    const rtl::TByteBuffer old = rtl::ReadWholeFile(file);
    const std::string_view oldBytes(old.data(), old.size());
    // Parsing uses the bytes already in memory, so the backup holds exactly the bytes the merge
    // started from.
    const TCatalogue catalogue = ReadLanguageFile(file, oldBytes);
    const TUpdateResult result =
        UpdateCatalogue(catalogue, ReadTemplates(line, std::span(line.Operands).subspan(1)));
    // The old file is kept before the new one is written over it, so that a failed write loses nothing.
    TFileStream(file + "~", os::FileMode::Create)
        .WriteBuffer(oldBytes.data(), static_cast<std::int64_t>(oldBytes.size()));
    WriteCatalogue(file, result.Catalogue);
    return FormatUpdateCounts(file, result.Counts, line.Json);
}

std::string FormatUpdateCounts(const std::string& file, const TUpdateCounts& counts, bool json) {
    const std::string name = AnsiToUtf8(file);
    if (json)
        return "{\"file\":" + JsonString(name) + ", \"backup\":" + JsonString(name + "~") +
               ", \"kept\":" + std::to_string(counts.Kept) +
               ", \"changed\":" + std::to_string(counts.Changed) + ", \"new\":" + std::to_string(counts.New) +
               ", \"revived\":" + std::to_string(counts.Revived) +
               ", \"obsolete\":" + std::to_string(counts.Obsoleted) + "}\n";
    // The text form reads, for example, "fr.xml: 10 kept, 2 changed (marked for review), ...", and
    // ends with the backup's name.
    return name + ": " + std::to_string(counts.Kept) + " kept, " + std::to_string(counts.Changed) +
           " changed (marked for review), " + std::to_string(counts.New) + " new, " +
           std::to_string(counts.Revived) + " revived, " + std::to_string(counts.Obsoleted) +
           " made obsolete; the file as it was: " + name + "~\n";
}
