// Depot: a small stock-keeping program localised with Quorlin. Started with -EXTRACT_LANG (or
// /EXTRACT_LANG, any letter case) it writes the translation templates of its user interface into
// the current directory and ends; otherwise it opens its main window.
#include "MainForm.h"

#include "FilePaths.h"
#include "Forms.h"
#include "Os.h"
#include "SaveRCDataStrings.h"
#include "SaveResourceStrings.h"

#include <string_view>

namespace {

bool ExtractSwitch(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.size() > 1 && (arg[0] == '-' || arg[0] == '/') &&
            rtl::SameText(arg.substr(1), "EXTRACT_LANG"))
            return true;
    }
    return false;
}

int Run(int argc, char** argv) {
    if (ExtractSwitch(argc, argv)) {
        const AnsiString program = rtl::ExtractFileName(os::ProgramPath());
        ExtractRCDataStrings(rtl::ChangeFileExt(program, ".lrc"));
        ExtractResourceStrings(rtl::ChangeFileExt(program, ".lrs"));
        return 0;
    }
    ui::Application().CreateForm<TDepotMainForm>();
    ui::Application().Run();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        return ui::HandleUncaught(error);
    }
}
