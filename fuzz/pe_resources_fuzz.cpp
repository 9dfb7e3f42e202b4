// Reads the resource directory of arbitrary bytes taken as a PE image.
//
// Refusals must be our own exceptions; anything else (a crash, a sanitizer report, a view outside
// the image, a foreign exception) is a finding, and so is a broken invariant (a trap):
// - the only refusal is EPeError, at an offset within the image (or at its end);
// - every resource's bytes lie inside the image, at the offset it gives, and are read whole here;
// - the walk reads each directory once, so there are no more resources than eight-byte entries fit
//   in the image.
#include "PeResources.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view image(reinterpret_cast<const char*>(data), size);
    try {
        const std::vector<TPeResource> resources = ReadPeResources(image);
        Require(resources.size() <= size / 8);
        for (const TPeResource& r : resources) {
            Require(r.DataOffset <= size && r.Data.size() <= size - r.DataOffset);
            Require(r.Data.data() == image.data() + r.DataOffset);
            Require(image.substr(r.DataOffset, r.Data.size()) == r.Data);
            Require(!r.Type.IsName || r.Type.Id == 0);
            Require(!r.Name.IsName || r.Name.Id == 0);
        }
    } catch (const EPeError& e) {
        Require(e.Offset() <= size);
    }
    return 0;
}
