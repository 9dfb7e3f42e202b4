/*
 * Renders one file's check findings either as compiler-style text lines or as a JSON object that
 * also counts the findings of each severity; both take the severity word from SeverityName.
 */
#include "DiagnosticOutput.h"

#include "TextOutput.h"

#include <algorithm>

std::string_view SeverityName(TSeverity severity) {
    switch (severity) {
    case TSeverity::Error:
        return "error";
    case TSeverity::Warning:
        return "warning";
    case TSeverity::Note:
        return "note";
    }
    // Reached only for a value outside the enumeration, and gives an empty name.
    return {};
}

std::string FormatDiagnostics(std::string_view file, const std::vector<TDiagnostic>& diagnostics) {
    std::string out;
    // The file name goes in as given, unquoted; an empty list gives an empty string.
    for (const TDiagnostic& d : diagnostics)
        out += std::string(file) + ":" + std::to_string(d.Position.Line) + ":" +
               std::to_string(d.Position.Column) + ": " + std::string(SeverityName(d.Severity)) + ": " +
               d.Message + "\n";
    return out;
}

std::string FormatDiagnosticsAsJson(std::string_view file, const std::vector<TDiagnostic>& diagnostics) {
    std::string out = "{\"diagnostics\":[";
    const std::string quotedFile = JsonString(file);
    for (std::size_t i = 0; i < diagnostics.size(); ++i) {
        const TDiagnostic& d = diagnostics[i];
        // The first object follows the "[" on a new line, later ones a comma and a new line; file,
        // message and key go through JsonString.
        out += std::string(i == 0 ? "\n" : ",\n") + "  {\"file\":" + quotedFile +
               ", \"line\":" + std::to_string(d.Position.Line) +
               ", \"column\":" + std::to_string(d.Position.Column) + ", \"severity\":\"" +
               std::string(SeverityName(d.Severity)) + "\", \"message\":" + JsonString(d.Message);
        if (!d.Key.empty())
            out += ", \"key\":" + JsonString(d.Key);
        out += "}";
    }
    // The counts are taken over the whole list; with no findings the output is an empty array
    // followed by three zeros.
    const auto count = [&](TSeverity severity) {
        return std::to_string(
            std::count_if(diagnostics.begin(), diagnostics.end(),
                          [severity](const TDiagnostic& d) { return d.Severity == severity; }));
    };
    return out + "],\n \"errors\":" + count(TSeverity::Error) +
           ", \"warnings\":" + count(TSeverity::Warning) + ", \"notes\":" + count(TSeverity::Note) + "}\n";
}
