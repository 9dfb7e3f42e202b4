#include "LangFileExtract.h"

#include "FilePaths.h"
#include "ProgramTemplates.h"
#include "Streams.h"

namespace {

// The name part of a path; on Windows "/" ends a folder too, as the system takes it.
std::string FileNameOf(std::string_view path) {
#ifdef _WIN32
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

std::optional<TExtractOptions> ParseExtractOptions(const std::vector<std::string_view>& args) {
    TExtractOptions options;
    bool folder = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && !folder && i + 1 < args.size()) {
            options.Folder = std::string(args[++i]);
            folder = true;
        } else if (options.Program.empty() && !args[i].empty() && !args[i].starts_with("-")) {
            options.Program = std::string(args[i]);
        } else {
            return std::nullopt;
        }
    }
    if (options.Program.empty() || (folder && options.Folder.empty()))
        return std::nullopt;
    return options;
}

void ExtractTemplates(const TExtractOptions& options) {
    const TProgramTemplates templates = ExtractProgramTemplates(options.Program);
    std::string folder = options.Folder;
    if (!folder.empty() && os::FolderDelimiters.find(folder.back()) == std::string_view::npos &&
        folder.back() != '/')
        folder += os::PathDelim;
    const std::string name = FileNameOf(options.Program);
    WriteWhole(folder + rtl::ChangeFileExt(name, ".lrc"), templates.Forms);
    WriteWhole(folder + rtl::ChangeFileExt(name, ".lrs"), templates.Strings);
}
