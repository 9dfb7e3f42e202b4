// `langfile update`: a language file brought in line with the program's records, in place.
#pragma once

#include "CatalogueUpdate.h"
#include "CommandOptions.h"

#include <string>

// Reads FILE and the templates, writes the file as it was to FILE~ and the updated one to FILE, and
// returns the counts to print.
std::string RunUpdate(const TCommandLine& line);

// The counts as printed: one line of text, or one JSON object.
std::string FormatUpdateCounts(const std::string& file, const TUpdateCounts& counts, bool json);
