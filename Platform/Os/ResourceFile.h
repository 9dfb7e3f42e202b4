// Windows only: the resources of a program file read through the system, without running it.
#pragma once

#include "Os.h"

#include <string>

namespace os {

// The file mapped as a data file and resource image (LoadLibraryExA with LOAD_LIBRARY_AS_DATAFILE
// and LOAD_LIBRARY_AS_IMAGE_RESOURCE): no code of it runs and nothing it imports is loaded, but the
// resource functions of this interface read its resources as they read the program's own. Null
// when the file cannot be loaded (LastError). Each module is given back with FreeResourceFile.
ModuleHandle LoadResourceFile(const std::string& path);
void FreeResourceFile(ModuleHandle module);

} // namespace os
