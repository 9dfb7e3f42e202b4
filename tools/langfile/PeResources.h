// The resources of a program file, read from its bytes: a portable reader of the resource
// directory of a PE image (PE32 and PE32+), for machines that cannot load the program.
#pragma once

#include "Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A file that is no PE image, or whose resource directory is damaged; Offset is the file offset of
// the structure at fault.
class EPeError : public Exception {
public:
    EPeError(std::size_t offset, std::string_view what);
    // The same error, its message led by the file's name.
    EPeError(const std::string& fileName, const EPeError& error);
    std::size_t Offset() const { return offset_; }
    const char* ClassName() const override { return "EPeError"; }

private:
    std::size_t offset_;
};

// A type, name or language of the resource tree: a UTF-16 name, or a number when Name is empty.
// Numbers are the low 16 bits of the entry, as the system's resource functions take them.
struct TPeResourceKey {
    std::u16string Name;
    std::uint16_t Id = 0;
    bool IsName = false;
};

struct TPeResource {
    TPeResourceKey Type;
    TPeResourceKey Name;
    std::uint16_t Language = 0;
    // The resource's bytes, a view into the image given to ReadPeResources.
    std::string_view Data;
    std::size_t DataOffset = 0; // in the file
};

// Every resource of the image, in the order of its resource directory: types, then names within a
// type, then languages within a name, each level in the order its entries stand. An image without a
// resource directory has none. Every offset and size is checked against the image; a directory
// that is reached a second time (a loop, or two parents sharing it) is refused, so that the walk
// reads each byte of the tree at most once. Raises EPeError.
std::vector<TPeResource> ReadPeResources(std::string_view image);

// A program file read whole, and its resources, whose Data views into the bytes held here.
class TPeFile {
public:
    // Raises the stream's error for a file that cannot be read, and EPeError naming the file.
    explicit TPeFile(const std::string& fileName);
    TPeFile(const TPeFile&) = delete;
    TPeFile& operator=(const TPeFile&) = delete;

    const std::vector<TPeResource>& Resources() const { return resources_; }

private:
    std::string image_;
    std::vector<TPeResource> resources_;
};
