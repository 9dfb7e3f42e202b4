/*
 * Gathers the records of a list of templates into one list of TSourceRecord. A path ending in
 * ".exe" has its form and string templates extracted from the program and both are read. A ".lrc"
 * or ".lrs" path is read whole from disk. Each reader turns template records into source records
 * carrying the section, key, UTF-8 text, file and offset. A template error is rethrown with the
 * path in front, and once all paths are read, a record whose key was met before is dropped, so the
 * first listing wins.
 */
#include "SourceTemplates.h"

#include "CatalogueKey.h"
#include "Os.h"
#include "ProgramTemplates.h"
#include "Streams.h"
#include "TemplateFile.h"

#include <set>

namespace {

// Compares the path's tail with the extension, ignoring letter case; a path shorter than the
// extension never matches, so "a" against ".lrc" is false without taking a substring.
bool HasExtension(std::string_view path, std::string_view extension) {
    return path.size() >= extension.size() &&
           rtl::SameText(path.substr(path.size() - extension.size()), extension);
}

// Form texts arrive in the process's ANSI code page and reach UTF-8 by way of wide characters;
// records are appended in template order.
void ReadFormRecords(const std::string& path, std::string_view bytes, std::vector<TSourceRecord>& out) {
    for (const TFormTemplateRecord& r : ReadFormTemplate(bytes)) {
        TSourceRecord record;
        record.Section = TEntrySection::Forms;
        record.Form = r.FormKey;
        record.Path = r.Path;
        record.Text = rtl::WideToUtf8(rtl::AnsiToWide(r.Text));
        record.File = path;
        record.Offset = r.Offset;
        out.push_back(std::move(record));
    }
}

// String records keep the default section, Strings; their text is already wide, so only the UTF-8
// step is needed.
void ReadStringRecords(const std::string& path, std::string_view bytes, std::vector<TSourceRecord>& out) {
    for (const TStringTemplateRecord& r : ReadStringTemplate(bytes)) {
        TSourceRecord record;
        record.Identifier = r.Identifier;
        record.Text = rtl::WideToUtf8(r.Text);
        record.File = path;
        record.Offset = r.Offset;
        out.push_back(std::move(record));
    }
}

} // namespace

std::vector<TSourceRecord> ReadSourceTemplates(const std::vector<std::string>& paths, unsigned codePage) {
    // The form texts are converted by the process's conversion, so the caller chooses the code page
    // for the process first.
    if (codePage != os::AnsiCodePage())
        throw Exception("code page " + std::to_string(codePage) + " is not the one in force (" +
                        std::to_string(os::AnsiCodePage()) + ")");
    // Every record of every path goes here first, duplicates included, so that the pass below
    // keeps the first one listed.
    std::vector<TSourceRecord> all;
    for (const std::string& path : paths) {
        try {
            if (IsProgramFile(path)) {
                // The program's resources give both templates, in the order the program writes them.
                const TProgramTemplates templates = ExtractProgramTemplates(path);
                ReadFormRecords(path, templates.Forms, all);
                ReadStringRecords(path, templates.Strings, all);
                continue;
            }
            const bool forms = HasExtension(path, ".lrc");
            if (!forms && !HasExtension(path, ".lrs"))
                throw Exception(path + ": not a template: its name must end in .lrc (form texts), .lrs "
                                       "(resource strings) or .exe (a program)");
            const rtl::TByteBuffer file = rtl::ReadWholeFile(path);
            const std::string_view bytes(file.data(), file.size());
            if (forms)
                ReadFormRecords(path, bytes, all);
            else
                ReadStringRecords(path, bytes, all);
        } catch (const ETemplateError& e) {
            // Only template errors get the path in front; any other exception leaves unchanged.
            throw Exception(path + ": " + e.Message());
        }
    }
    // A block or a form that the program holds in two languages lists its records twice.
    std::vector<TSourceRecord> records;
    // insert's second is false for a key already in the set, so a string identifier listed by two
    // language blocks keeps only its first record.
    std::set<TEntryKey> seen;
    for (TSourceRecord& record : all)
        if (seen.insert(KeyOf(record)).second)
            records.push_back(std::move(record));
    return records;
}

bool IsProgramFile(std::string_view path) {
    return HasExtension(path, ".exe");
}
