#include "CodePage.h"

#include "Exceptions.h"
#include "Os.h"

#include <string>

void UseCodePage(unsigned codePage) {
    if (!os::SetAnsiCodePage(codePage))
#ifdef _WIN32
        throw Exception("code page " + std::to_string(codePage) +
                        " is not supported: the system does not have it");
#else
        throw Exception("code page " + std::to_string(codePage) +
                        " is not supported: this build converts 1251 and 1252");
#endif
}
