#include "ProgramModule.h"

#include "Exceptions.h"
#include "PeResources.h"
#include "ResourceFile.h"

// The system reads the resources, so that the templates are those that the program would write of
// itself; the portable reader checks the file first, so that a damaged one is refused with the
// offset at fault rather than with whatever the loader makes of it.
struct TProgramModule::Impl {
    explicit Impl(const std::string& fileName) {
        TPeFile check(fileName);
        module = os::LoadResourceFile(fileName);
        if (module == nullptr) {
            const std::uint32_t code = os::LastError();
            throw EOSError(code, "Cannot load \"" + fileName +
                                     "\" as a program's resources: " + os::SysErrorMessage(code));
        }
    }
    ~Impl() { os::FreeResourceFile(module); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    os::ModuleHandle module = nullptr;
};

TProgramModule::TProgramModule(const std::string& fileName) : impl_(std::make_unique<Impl>(fileName)) {}

TProgramModule::~TProgramModule() = default;

os::ModuleHandle TProgramModule::Handle() const {
    return impl_->module;
}
