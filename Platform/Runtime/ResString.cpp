/*
 * Turns a resource-string record into its text. Identifiers below 65536 are string-table entries
 * of the record's module, converted to ANSI. Any larger identifier is the address of a C string. A
 * null record gives an empty string.
 */
#include "ResString.h"

void LoadResString(const TResStringRec* ResStringRec, AnsiString* Result) {
    if (ResStringRec == nullptr) {
        Result->clear();
        return;
    }
    if (ResStringRec->Identifier < 65536) {
        // The entry comes out whole, however long it is.
        const os::ModuleHandle module = os::FindResourceModule(*ResStringRec->Module);
        *Result =
            rtl::WideToAnsi(os::LoadStringWide(module, static_cast<unsigned>(ResStringRec->Identifier)));
    } else {
        *Result = reinterpret_cast<const char*>(ResStringRec->Identifier);
    }
}

#ifndef _WIN32
#include "InProcModule.h"

os::ModuleHandle HInstance = &os::ProgramModule;
#else
#include <windows.h>

extern "C" IMAGE_DOS_HEADER __ImageBase;
// __ImageBase is the linker's symbol for the start of this module's own image, which Windows uses
// as its module handle.
os::ModuleHandle HInstance = &__ImageBase;
#endif
