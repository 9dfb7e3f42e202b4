// uidriver: drives the project's programs from outside, as a user would, for the end-to-end tests
// and the screenshots (WindowDriver.h says how).
//
//   uidriver picker EXE               Quorlin: choose every installed language in turn; compare the
//                                     window's texts and the title with each language file
//   uidriver damaged EXE ABBR         Quorlin: choose ABBR, whose file is damaged: exactly one error
//                                     box with the load error's message, the texts unchanged
//   uidriver keeps EXE FIRST SECOND PATH...
//                                     Quorlin: choose FIRST, then SECOND, whose file skips the entries
//                                     of the main form's PATHs: SECOND's texts shown, the PATHs keep
//                                     FIRST's
//   uidriver disabled EXE             Quorlin: the language button is disabled
//   uidriver screenshots EXE DIR      Quorlin: one PNG of the window per language (and compiled.png)
//   uidriver depot EXE                Depot: every language from the main menu, with its second
//                                     window and its dialog open; texts, title, formatted messages
//   uidriver depot-soak EXE N         Depot: N language changes with the dialog open; the memory
//                                     and object counts after ten and at the end
//   uidriver depot-screenshots EXE DIR
//                                     Depot: PNGs of the main window and the dialog per language
//   uidriver normal EXE ARGS...       the main window opens; closed by the driver; exit code 0
//   uidriver quiet EXE ARGS...        no window opens; prints the exit code
//   uidriver errorbox EXE ARGS...     one error box opens: prints its text, answers it, prints the
//                                     exit code
//   uidriver list EXE ARGS...         prints the program's windows after three seconds
//
// The current directory is passed on to the program. Output: lines "ok ..." and "FAIL ..."; the
// exit code is 1 when a check failed.
#include "DepotScenarios.h"
#include "ProgramRuns.h"
#include "QuorlinScenarios.h"
#include "WindowDriver.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(
        stderr,
        "usage: uidriver picker|damaged|keeps|disabled|screenshots|depot|depot-soak|depot-screenshots|"
        "normal|quiet|errorbox|list EXE [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    char full[MAX_PATH];
    if (GetFullPathNameA(argv[2], sizeof full, full, nullptr) == 0)
        return Usage();
    const std::string exe = full;
    const std::vector<std::string> args(argv + 3, argv + argc);
    try {
        if (command == "picker" && args.empty())
            Picker(exe);
        else if (command == "damaged" && args.size() == 1)
            Damaged(exe, args[0]);
        else if (command == "keeps" && args.size() >= 3)
            Keeps(exe, args[0], args[1], {args.begin() + 2, args.end()});
        else if (command == "disabled" && args.empty())
            Disabled(exe);
        else if (command == "screenshots" && args.size() == 1)
            Screenshots(exe, args[0]);
        else if (command == "depot" && args.empty())
            DepotLanguages(exe);
        else if (command == "depot-soak" && args.size() == 1)
            DepotSoak(exe, std::stoi(args[0]));
        else if (command == "depot-screenshots" && args.size() == 1)
            DepotScreenshots(exe, args[0]);
        else if (command == "normal")
            Normal(exe, args);
        else if (command == "quiet")
            Quiet(exe, args);
        else if (command == "errorbox")
            ErrorBox(exe, args);
        else if (command == "list")
            List(exe, args);
        else
            return Usage();
    } catch (const std::exception& error) {
        Check(false, error.what());
    }
    return Failures() == 0 ? 0 : 1;
}
