// A program file's resources as a module of the operating-system interface, so that the program's
// own template writers read them as they read the running program's: natively a module made in
// memory from the file's resource directory, on Windows the file loaded by the system as a resource
// image. Both refuse a file that is no PE image or whose resource directory is damaged, with the
// same message (EPeError).
#pragma once

#include "Os.h"

#include <memory>
#include <string>

class TProgramModule {
public:
    explicit TProgramModule(const std::string& fileName);
    ~TProgramModule();
    TProgramModule(const TProgramModule&) = delete;
    TProgramModule& operator=(const TProgramModule&) = delete;

    // Valid as long as this object lives.
    os::ModuleHandle Handle() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
