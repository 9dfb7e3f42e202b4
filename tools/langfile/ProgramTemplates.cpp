/*
 * Opens the program file as a module, runs the program's form and resource-string writers on it
 * into memory streams, and returns both streams' bytes.
 */
#include "ProgramTemplates.h"

#include "ProgramModule.h"
#include "SaveRCDataStrings.h"
#include "SaveResourceStrings.h"

namespace {

std::string Content(const TMemoryStream& stream) {
    return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

} // namespace

TProgramTemplates ExtractProgramTemplates(const std::string& fileName) {
    // The module lives until the return, which keeps its handle valid for both writers.
    TProgramModule module(fileName);
    TMemoryStream forms;
    // What ExtractRCDataStrings does with its file.
    TRCDataReader(forms, true, module.Handle()).ReadAllForms();
    TMemoryStream strings;
    WriteResourceStrings(strings, module.Handle());
    return {Content(forms), Content(strings)};
}
