// How `langfile check` prints its findings: one GNU-style line each, or one JSON object.
#pragma once

#include "Diagnostic.h"

#include <string>
#include <string_view>
#include <vector>

// "FILE:LINE:COLUMN: error: message", a line each; file is UTF-8.
std::string FormatDiagnostics(std::string_view file, const std::vector<TDiagnostic>& diagnostics);

// {"diagnostics":[{"file", "line", "column", "severity", "message", "key" when there is one}, ...],
//  "errors":N, "warnings":N, "notes":N}
std::string FormatDiagnosticsAsJson(std::string_view file, const std::vector<TDiagnostic>& diagnostics);

std::string_view SeverityName(TSeverity severity);
