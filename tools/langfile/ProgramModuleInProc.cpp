#include "ProgramModule.h"

#include "InProcModule.h"
#include "PeResources.h"

#include <deque>
#include <vector>

// The file's string tables and RCDATA resources, in the order of its resource directory, which the
// module keeps: the enumerations then give what the system's give for the file. Names are converted
// to the ANSI code page, as the system's 8-bit enumeration hands them out.
struct TProgramModule::Impl {
    explicit Impl(const std::string& fileName) : file(fileName) {
        for (const TPeResource& r : file.Resources()) {
            if (r.Type.IsName || (r.Type.Id != os::ResourceTypeString && r.Type.Id != os::ResourceTypeRCData))
                continue;
            const char* name =
                r.Name.IsName ? names.emplace_back(os::WideToAnsi(r.Name.Name)).c_str() : nullptr;
            table.push_back({name, r.Data.data(), r.Data.size(), r.Type.Id, r.Name.Id, r.Language});
        }
        module.Resources = table.data();
        module.ResourceCount = table.size();
        module.KeepOrder = true;
    }

    TPeFile file;
    std::deque<std::string> names; // a deque keeps each name where it is as more are added
    std::vector<os::InProcResource> table;
    os::InProcModule module{nullptr, 0};
};

TProgramModule::TProgramModule(const std::string& fileName) : impl_(std::make_unique<Impl>(fileName)) {}

TProgramModule::~TProgramModule() = default;

os::ModuleHandle TProgramModule::Handle() const {
    return &impl_->module;
}
