// Reading a language file into a catalogue, and writing a catalogue as a language file.
#pragma once

#include "Catalogue.h"

#include <string>
#include <string_view>

// Reads the file's header and entries, as the loader finds them (the first Info, the String
// children of the first Resource_Strings, the Property children of the first RCData) and the
// obsolete entries, each with its position. Raises the XML reader's syntax error for a document
// that is not well-formed, and the stream's error for a file that cannot be read; a header that
// breaks the loader's rules is read as it stands.
TCatalogue ReadCatalogue(const std::string& fileName);
TCatalogue ReadCatalogueXml(std::string_view bytes);

// The same for the commands: the file's bytes (read here, or as read by the caller) with a document
// that is not well-formed raised as Exception "FILE:LINE:COLUMN: error: " and the reader's message.
TCatalogue ReadLanguageFile(const std::string& fileName);
TCatalogue ReadLanguageFile(const std::string& fileName, std::string_view bytes);

// The language file of a catalogue: UTF-8, texts %-escaped where the loader needs it and no more,
// so that the program loads from it exactly the translations the catalogue holds. Positions are
// not written; reading the result gives the same catalogue but for them.
std::string WriteCatalogueXml(const TCatalogue& catalogue);

// Writes WriteCatalogueXml's document to the file, replacing it; raises the stream's errors.
void WriteCatalogue(const std::string& fileName, const TCatalogue& catalogue);
