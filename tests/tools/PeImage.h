// Small PE images made by the tests: one section holding a resource directory built from a list of
// resources, laid out as a resource compiler lays it out, with the offsets of the structures that a
// test damages.
#pragma once

#include "PeResources.h"

#include <cstddef>
#include <string>
#include <vector>

struct TestResource {
    TPeResourceKey Type;
    TPeResourceKey Name;
    std::uint16_t Language;
    std::string Bytes;
};

// A numbered key, and a named one.
TPeResourceKey Id(std::uint16_t id);
TPeResourceKey Named(std::u16string name);

struct PeImage {
    std::string Bytes;
    std::size_t OptionalHeader = 0;
    std::size_t SectionHeader = 0;     // the one section's header
    std::size_t ResourceDirectory = 0; // the data directory's resource entry (RVA, size)
    std::size_t Root = 0;              // the root of the resource tree, in the file
    // Per resource in the order given: the entry of its name (in its type's directory), its language
    // entry (in its name's directory) and its data entry.
    std::vector<std::size_t> NameEntries;
    std::vector<std::size_t> LanguageEntries;
    std::vector<std::size_t> DataEntries;
    std::size_t SectionRva = 0;
};

// Types in the order of their first resource, names within a type likewise, languages as given:
// give them in ascending order for the tree a resource compiler writes.
PeImage MakePeImage(const std::vector<TestResource>& resources, bool pe32Plus = true);

// Little-endian fields of bytes.
void Put16(std::string& bytes, std::size_t at, std::uint32_t value);
void Put32(std::string& bytes, std::size_t at, std::uint32_t value);
std::uint32_t Get32(const std::string& bytes, std::size_t at);
