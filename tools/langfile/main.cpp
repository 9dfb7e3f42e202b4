// langfile: the language-file tool for translators.
#include "CodePage.h"
#include "LangFileCheck.h"
#include "LangFileExport.h"
#include "LangFileExtract.h"
#include "LangFileImport.h"
#include "LangFileInit.h"
#include "LangFileList.h"
#include "LangFilePseudo.h"
#include "LangFileShow.h"
#include "LangFileStats.h"
#include "LangFileTemplate.h"
#include "LangFileUpdate.h"

#include "Exceptions.h"
#include "Os.h"
#include "TextOutput.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// The synopsis of every command: Usage prints it on standard error for a wrong command line, and
// --help prints it on standard output before kHelp.
constexpr const char* kUsage =
    "usage: langfile show [--json] [--progress] FILE\n"
    "       langfile list [--json] [--program NAME] DIR\n"
    "       langfile template [--json] FILE\n"
    "       langfile init --lang ABBR [--code-page N] [-o FILE [--force]] TEMPLATE...\n"
    "       langfile update [--json] [--code-page N] FILE TEMPLATE...\n"
    "       langfile stats [--json] [--code-page N] FILE TEMPLATE...\n"
    "       langfile check [--json] [--code-page N] FILE [TEMPLATE...]\n"
    "       langfile export --format po|xliff [--source-lang ABBR] [--code-page N] [-o OUT] FILE\n"
    "                       TEMPLATE...\n"
    "       langfile import [-o FILE] IN\n"
    "       langfile extract [--code-page N] [-o DIR] PROGRAM.exe\n"
    "       langfile pseudo [--code-page N] [--lang ABBR] [-o FILE] TEMPLATE...\n";

// Printed only after kUsage, and only when --help or -h is the sole argument; it describes each
// option as its parser accepts it, so a change to an option belongs here too.
constexpr const char* kHelp =
    "\n"
    "langfile reads language files as the program reads them.\n"
    "\n"
    "  show FILE        loads FILE and prints the header and what the two stores then hold:\n"
    "                   resource strings in store order, form entries with their property items\n"
    "    --json         the same as one JSON object (texts in UTF-8)\n"
    "    --progress     every progress report of the load as a line 'progress TOTAL CURRENT' on\n"
    "                   standard error\n"
    "  list DIR         the installed languages in the catalogue folder DIR (the folder that holds\n"
    "                   one folder per language abbreviation): abbreviation, language identifier,\n"
    "                   the system's name for the language, file\n"
    "    --program NAME the program file name whose language files to look for (default: langfile's\n"
    "                   own)\n"
    "    --json         the same as one JSON object\n"
    "  template FILE    the records of a translation template that the program wrote in\n"
    "                   extraction mode, in file order: for FILE.lrc the form key, the property\n"
    "                   path and the text; for FILE.lrs the identifier and the text\n"
    "    --json         the same as one JSON object, with each record's offset in the file\n"
    "  init TEMPLATE... a new language file with one untranslated entry per record of the templates\n"
    "                   (.lrc, .lrs), each with the record's text as its source\n"
    "    --lang ABBR    the language, by its abbreviation in the system's locale table (ENU)\n"
    "    -o FILE        write FILE instead of printing the file; --force replaces an existing one\n"
    "  update FILE TEMPLATE...\n"
    "                   brings FILE in line with the templates: translations kept, those whose\n"
    "                   source changed marked for review, new records added untranslated, entries\n"
    "                   no record has kept as obsolete; FILE~ keeps the file as it was\n"
    "    --json         the counts as one JSON object\n"
    "  stats FILE TEMPLATE...\n"
    "                   translated, untranslated, needing review and obsolete, per section and in\n"
    "                   total, with shares of the records\n"
    "    --json         the same as one JSON object\n"
    "  check FILE [TEMPLATE...]\n"
    "                   what the program makes of FILE: a line 'FILE:LINE:COLUMN: error|warning|note:\n"
    "                   message' per finding; with the templates, also how FILE stands to them.\n"
    "                   Exits with 1 when it finds an error\n"
    "    --json         the findings and their counts as one JSON object\n"
    "  export FILE TEMPLATE...\n"
    "                   FILE with the templates as a document for translators' tools, one message\n"
    "                   per record (as update would bring FILE in line) and the obsolete entries\n"
    "    --format po    a GNU gettext PO file\n"
    "    --format xliff an XLIFF 1.2 document\n"
    "    --source-lang ABBR\n"
    "                   the language of the program's own texts (default: RUS)\n"
    "    -o OUT         write OUT instead of printing the document\n"
    "  import IN        the language file of a PO or XLIFF document that export wrote (the format\n"
    "                   by IN's extension .po/.pot or .xlf/.xliff, else by its content)\n"
    "    -o FILE        write FILE, replacing it, instead of printing the language file\n"
    "  extract PROGRAM.exe\n"
    "                   writes PROGRAM.lrc and PROGRAM.lrs, the two templates that the program\n"
    "                   writes of itself with -EXTRACT_LANG, read from the program file without\n"
    "                   running it\n"
    "    -o DIR         the folder to write them into (default: the current folder)\n"
    "  pseudo TEMPLATE...\n"
    "                   a language file with a pseudo-translation of every record: bracketed,\n"
    "                   about a third longer, letters replaced by accented look-alikes of the code\n"
    "                   page, format specifiers, accelerators and line breaks kept\n"
    "    --lang ABBR    the language it stands as (default: RUS in code page 1251, ENU otherwise)\n"
    "    -o FILE        write FILE, replacing one there, instead of printing the file\n"
    "  --code-page N    the ANSI code page of the .lrc templates, of the form texts that extract\n"
    "                   writes and of pseudo's look-alikes (default: the system's); an unsupported\n"
    "                   one exits with 1\n"
    "\n"
    "A refused file prints the program's message on standard error and exits with 1; a wrong\n"
    "command line exits with 2.\n";

// Exit code 2 marks a wrong command line, apart from the 1 of a refused file or of a check that
// finds an error.
int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Writes exactly size bytes, with no terminator needed and zero bytes kept, where fputs would stop
// at the first zero.
void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// What a command prints on standard output, and its exit code.
struct Outcome {
    // The whole text a command produces; main writes it only after the command returns, so a
    // command that throws prints nothing on standard output.
    std::string output;
    int exitCode = 0;
};

// Adapts a runner that returns only its text into an Outcome with exit code 0; the runner is a
// template argument, so each instantiation is a plain function whose address fits the table's run
// pointer.
template <std::string (*Run)(const TCommandLine&)> Outcome Printed(const TCommandLine& line) {
    return {Run(line)};
}

// A check that finds an error fails.
Outcome Checked(const TCommandLine& line) {
    TCheckReport report = RunCheck(line);
    return {std::move(report.Output), report.HasErrors ? 1 : 0};
}

// The translation commands, each parsing its own options.
struct TranslationCommand {
    std::string_view name;
    // Parses the arguments after the command name; a nullopt result makes main print the usage and
    // exit with 2.
    std::optional<TCommandLine> (*parse)(std::span<const std::string_view>);
    // Called after main has set the code page; an Exception it throws is reported by main.
    Outcome (*run)(const TCommandLine&);
};

// Matched by exact name in main before show, list and template are tried; update and stats share
// one parser, so they take the same options.
constexpr TranslationCommand kTranslationCommands[] = {
    {"init", ParseInit, Printed<RunInit>},
    {"update", ParseFileAndTemplates, Printed<RunUpdate>},
    {"stats", ParseFileAndTemplates, Printed<RunStats>},
    {"check", ParseCheck, Checked},
    {"export", ParseExport, Printed<RunExport>},
    {"import", ParseImport, Printed<RunImport>},
    {"extract", ParseExtract, Printed<RunExtract>},
    {"pseudo", ParsePseudo, Printed<RunPseudo>},
};

// The parsed command line of show, list and template, the commands that Parse handles instead of
// the table.
struct CommandLine {
    std::string_view command;
    bool json = false;
    bool progress = false;
    // Set only by list's --program; without it, list looks for langfile's own language files.
    std::optional<std::string> program;
    // The one FILE or DIR argument; Parse refuses a command line without it.
    std::optional<std::string> operand;
};

// The options each command takes; nullopt when the command line is wrong.
std::optional<CommandLine> Parse(const std::vector<std::string_view>& args) {
    // Only show, list and template are accepted here, because main has already matched the
    // translation command names.
    if (args.empty() || (args[0] != "show" && args[0] != "list" && args[0] != "template"))
        return std::nullopt;
    CommandLine line;
    line.command = args[0];
    const bool show = line.command == "show";
    const bool list = line.command == "list";
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Each option may appear only once: a second --json fails the !line.json test and falls
        // through to the refusal.
        if (arg == "--json" && !line.json) {
            line.json = true;
        } else if (show && arg == "--progress" && !line.progress) {
            line.progress = true;
        } else if (list && arg == "--program" && !line.program && i + 1 < args.size()) {
            line.program = std::string(args[++i]);
        } else if (!line.operand && !arg.starts_with("--")) {
            line.operand = std::string(arg);
        } else {
            return std::nullopt;
        }
    }
    if (!line.operand)
        return std::nullopt;
    return line;
}

std::string Run(const CommandLine& line) {
    // template reads the file on its own and needs no localizer.
    if (line.command == "template")
        return FormatTemplate(*line.operand, line.json);
    // The shared localizer that show and list both fill; the pointer returned by Localizer is used
    // without a check.
    TsxLocalizer& localizer = *Localizer();
    if (line.command == "show") {
        // The handler runs during LoadFromFile, so the progress lines reach standard error before
        // the result reaches standard output.
        if (line.progress)
            localizer.OnProgress = [](TsxLocalizer&, std::int32_t total, std::int32_t current) {
                Write(stderr, "progress " + std::to_string(total) + " " + std::to_string(current) + "\n");
            };
        // A refused file throws an Exception here, which main turns into a message and exit code
        // 1.
        localizer.LoadFromFile(*line.operand);
        return line.json ? FormatAsJson(localizer) : FormatAsText(localizer);
    }
    // With a program name, the free FindLangFiles fills the localizer's list for that name;
    // otherwise the localizer's own FindLangFiles is used.
    if (line.program)
        FindLangFiles(localizer.LangFiles(), *line.operand, *line.program);
    else
        localizer.FindLangFiles(*line.operand);
    // Both formats take the language table from Languages to name each file's language.
    return line.json ? FormatLangFilesAsJson(localizer.LangFiles(), *Languages())
                     : FormatLangFilesAsText(localizer.LangFiles(), *Languages());
}

} // namespace

int main(int argc, char** argv) {
    os::SetBinaryStdio();
    // Views into argv, which stays valid until main returns.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    // Help only when it is the sole argument; "--help" among other arguments is not accepted as
    // help.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    std::function<Outcome()> run;
    // The loop does not stop at a match; the names are distinct, so at most one entry sets run.
    for (const TranslationCommand& command : kTranslationCommands)
        if (!args.empty() && args[0] == command.name) {
            // subspan(1) drops the command name, so the parser sees only its options and operands.
            const std::optional<TCommandLine> line = command.parse(std::span(args).subspan(1));
            if (!line)
                return Usage();
            // The lambda keeps its own copy of the parsed line; command refers into the static
            // table, which outlives the lambda.
            run = [&command, line] {
                // An explicit --code-page wins; otherwise ProgramsCodePage may derive one from the
                // operands, and when neither gives one the code page is left as it is. Because
                // this runs inside run, its failure falls under the try below.
                if (const std::optional<unsigned> codePage =
                        line->CodePage ? line->CodePage : ProgramsCodePage(line->Operands))
                    UseCodePage(*codePage);
                return command.run(*line);
            };
        }
    // No table entry matched, so the command is show, list or template, or the command line is
    // wrong.
    if (!run) {
        const std::optional<CommandLine> line = Parse(args);
        if (!line)
            return Usage();
        run = [line] { return Outcome{Run(*line)}; };
    }
    Outcome outcome;
    try {
        // Only Exception is caught; its message is converted from the ANSI code page to UTF-8 for
        // standard error.
        outcome = run();
    } catch (const Exception& e) {
        Write(stderr, "langfile: " + AnsiToUtf8(e.Message()) + "\n");
        return 1;
    }
    Write(stdout, outcome.output);
    return outcome.exitCode;
}
