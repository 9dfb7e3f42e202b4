// `langfile stats`: how much of the program a language file translates.
#pragma once

#include "CatalogueStats.h"
#include "CommandOptions.h"

#include <string>

std::string RunStats(const TCommandLine& line);

// Per section and in total: records, then translated, untranslated and needing review with their
// shares of the records, and obsolete entries; text or one JSON object.
std::string FormatStats(const TCatalogueStats& stats, bool json);
