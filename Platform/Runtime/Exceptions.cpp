/*
 * Raises EOSError for an error code, using the SOSError format filled with the code and the
 * system's text.
 */
#include "Exceptions.h"

#include "RuntimeStrings.h"

namespace rtl {

void RaiseOSError(std::uint32_t code) {
    throw EOSError(code, Format(ResStr(SOSError), {code, os::SysErrorMessage(code)}));
}

void RaiseLastOSError() {
    RaiseOSError(os::LastError());
}

} // namespace rtl
