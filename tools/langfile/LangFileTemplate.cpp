/*
 * Lists the records of one template file, choosing the reader by the file name's extension: .lrc
 * goes to ReadFormTemplate and .lrs to ReadStringTemplate. FormatRecords holds the layout shared
 * by both kinds. The two formatters only say how one record becomes a text line or the members of
 * a JSON object. A template that cannot be read is raised again with the file name in front.
 */
#include "LangFileTemplate.h"

#include "Streams.h"
#include "TemplateFile.h"
#include "TextOutput.h"

namespace {

enum class TemplateKind { Forms, Strings };

TemplateKind KindOf(const AnsiString& fileName) {
    std::string_view name = fileName;
    // A name shorter than four characters gets an empty extension and falls through to the error.
    // The comparison ignores case, so "A.LRC" is a form template.
    std::string_view extension = name.size() >= 4 ? name.substr(name.size() - 4) : std::string_view();
    if (rtl::SameText(extension, ".lrc"))
        return TemplateKind::Forms;
    if (rtl::SameText(extension, ".lrs"))
        return TemplateKind::Strings;
    throw Exception(fileName + ": not a template: its name must end in .lrc (form texts) or .lrs "
                               "(resource strings)");
}

// The records one line each, or as one JSON object: line gives a record's line, json the members of
// its object after the offset.
template <typename Record, typename Line, typename Json>
std::string FormatRecords(const std::vector<Record>& records, bool json, Line line, Json members) {
    if (!json) {
        std::string out;
        for (const Record& r : records)
            out += line(r) + "\n";
        return out;
    }
    std::string out = "{\"records\":[";
    const char* separator = "\n  ";
    for (const Record& r : records) {
        out += separator;
        // Every JSON record carries its offset; the text listing leaves the offset out.
        out += "{\"offset\":" + std::to_string(r.Offset) + ", " + members(r) + "}";
        separator = ",\n  ";
    }
    return out + "]}\n";
}

std::string FormatForms(const std::vector<TFormTemplateRecord>& records, bool json) {
    return FormatRecords(
        records, json,
        [](const TFormTemplateRecord& r) {
            return ListingText(AnsiToUtf8(r.FormKey)) + "\t" + ListingText(AnsiToUtf8(r.Path)) + "\t" +
                   ListingText(AnsiToUtf8(r.Text));
        },
        [](const TFormTemplateRecord& r) {
            return "\"form\":" + JsonString(AnsiToUtf8(r.FormKey)) +
                   ", \"path\":" + JsonString(AnsiToUtf8(r.Path)) +
                   ", \"text\":" + JsonString(AnsiToUtf8(r.Text));
        });
}

std::string FormatStrings(const std::vector<TStringTemplateRecord>& records, bool json) {
    return FormatRecords(
        records, json,
        [](const TStringTemplateRecord& r) {
            // String records start with their numeric identifier and have wide texts, hence
            // WideToUtf8. Form records are ANSI throughout and go through AnsiToUtf8.
            return std::to_string(r.Identifier) + "\t" + ListingText(rtl::WideToUtf8(r.Text));
        },
        [](const TStringTemplateRecord& r) {
            return "\"id\":" + std::to_string(r.Identifier) +
                   ", \"text\":" + JsonString(rtl::WideToUtf8(r.Text));
        });
}

} // namespace

std::string FormatTemplate(const AnsiString& fileName, bool json) {
    // The kind is decided before the file is read, so a wrong extension fails without opening the
    // file.
    TemplateKind kind = KindOf(fileName);
    const rtl::TByteBuffer file = rtl::ReadWholeFile(fileName);
    std::string_view bytes(file.data(), file.size());
    try {
        return kind == TemplateKind::Forms ? FormatForms(ReadFormTemplate(bytes), json)
                                           : FormatStrings(ReadStringTemplate(bytes), json);
    } catch (const ETemplateError& e) {
        throw Exception(fileName + ": " + e.Message());
    }
}
