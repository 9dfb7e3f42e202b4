/*
 * Reads a program's two translation templates into memory, then writes them as a .lrc file (forms)
 * and a .lrs file (strings) named after the program. They go into the -o folder, or the current
 * one when -o is not given. Parsing takes exactly one operand and refuses an empty -o value.
 */
#include "LangFileExtract.h"

#include "FilePaths.h"
#include "ProgramTemplates.h"
#include "Streams.h"

namespace {

// The name part of a path; on Windows "/" ends a folder too, as the system takes it.
std::string FileNameOf(std::string_view path) {
#ifdef _WIN32
    // This runs only on Windows, where a forward slash is cut here before ExtractFileName; for
    // "bin/app.exe" the name is "app.exe" whatever delimiters ExtractFileName itself knows.
    const std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
#endif
    return rtl::ExtractFileName(path);
}

void WriteWhole(const std::string& fileName, const std::string& bytes) {
    TFileStream file(fileName, os::FileMode::Create);
    file.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

} // namespace

std::optional<TCommandLine> ParseExtract(std::span<const std::string_view> args) {
    std::optional<TCommandLine> line = ParseCommandLine(args, {.Output = true});
    if (!line || line->Operands.size() != 1 || (line->Output && line->Output->empty()))
        return std::nullopt;
    return line;
}

std::string RunExtract(const TCommandLine& line) {
    const std::string& program = line.Operands[0];
    const TProgramTemplates templates = ExtractProgramTemplates(program);
    std::string folder = line.Output.value_or("");
    // A delimiter is added only when the folder does not already end in one: "out" gains PathDelim
    // and "out/" stays as it is. An empty folder stays empty, so the files go to the current
    // folder.
    if (!folder.empty() && os::FolderDelimiters.find(folder.back()) == std::string_view::npos &&
        folder.back() != '/')
        folder += os::PathDelim;
    const std::string name = FileNameOf(program);
    WriteWhole(folder + rtl::ChangeFileExt(name, ".lrc"), templates.Forms);
    WriteWhole(folder + rtl::ChangeFileExt(name, ".lrs"), templates.Strings);
    return {};
}
