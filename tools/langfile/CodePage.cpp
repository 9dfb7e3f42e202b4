/*
 * Sets the process's ANSI code page for a command, or finds the one its program operands declare.
 * ProgramsCodePage reads each program's declared code page and requires that they all agree,
 * leaving the choice to --code-page when they do not.
 */
#include "CodePage.h"

#include "Exceptions.h"
#include "Os.h"
#include "PeResources.h"
#include "ProgramManifest.h"
#include "SourceTemplates.h"

#include <string>

void UseCodePage(unsigned codePage) {
    if (!os::SetAnsiCodePage(codePage))
#ifdef _WIN32
        throw Exception("code page " + std::to_string(codePage) +
                        " is not supported: the system does not have it");
#else
        throw Exception("code page " + std::to_string(codePage) +
                        " is not supported: this build converts 1251, 1252 and 65001");
#endif
}

std::optional<unsigned> ProgramsCodePage(const std::vector<std::string>& operands) {
    struct TDeclared {
        const std::string* program;
        std::optional<unsigned> codePage;
    };
    std::vector<TDeclared> programs;
    for (const std::string& operand : operands) {
        if (!IsProgramFile(operand))
            continue;
        try {
            programs.push_back({&operand, DeclaredCodePage(TPeFile(operand))});
        } catch (const Exception&) {
        }
    }
    for (const TDeclared& other : programs)
        if (other.codePage != programs.front().codePage) {
            const auto name = [](const std::optional<unsigned>& codePage) {
                return codePage ? "code page " + std::to_string(*codePage)
                                : std::string("the system's code page");
            };
            throw Exception(*programs.front().program + " runs in " + name(programs.front().codePage) + ", " +
                            *other.program + " in " + name(other.codePage) +
                            ": give the code page of their templates with --code-page");
        }
    // With no readable program the result is none, the same as when the programs declare none.
    return programs.empty() ? std::nullopt : programs.front().codePage;
}
