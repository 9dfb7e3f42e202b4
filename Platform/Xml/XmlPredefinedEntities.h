// The five entities that every XML document has, in one table: the parser looks names up in it, and
// both the parser and the re-reader of a compact element match references to them in place.
#pragma once

#include "XmlScanning.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace xml::detail {

struct PredefinedEntity {
    std::string_view name;
    char character;
};

inline constexpr std::array<PredefinedEntity, 5> kPredefinedEntities{
    {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};

// The entity of this name, or none.
inline const PredefinedEntity* FindPredefinedEntity(std::string_view name) {
    for (const PredefinedEntity& entity : kPredefinedEntities)
        if (entity.name == name)
            return &entity;
    return nullptr;
}

// A reference to a predefined entity: its size from the '&' to the ';', and the character; size 0
// where there is none.
struct PredefinedReference {
    std::size_t size = 0;
    char character = 0;
};

// Each reference as the eight bytes after its '&' are compared with it: the name and the ';' in the
// low bytes, and the mask of those bytes.
struct SpelledReference {
    std::uint64_t bytes = 0;
    std::uint64_t mask = 0;
};

inline constexpr std::array<SpelledReference, kPredefinedEntities.size()> kSpelledReferences = [] {
    std::array<SpelledReference, kPredefinedEntities.size()> spelled{};
    for (std::size_t i = 0; i < kPredefinedEntities.size(); ++i) {
        const std::string_view name = kPredefinedEntities[i].name;
        for (std::size_t k = 0; k <= name.size(); ++k) {
            const auto byte = static_cast<unsigned char>(k < name.size() ? name[k] : ';');
            spelled[i].bytes |= std::uint64_t{byte} << (8 * k);
            spelled[i].mask |= std::uint64_t{0xFF} << (8 * k);
        }
    }
    return spelled;
}();

// The reference to a predefined entity at amp, if there is one there. Reads eight bytes after amp,
// within the buffer's padding; unrolled, it is a handful of compares without a look for the ';'.
[[gnu::always_inline]] inline PredefinedReference MatchPredefinedReference(const char* amp) {
    const std::uint64_t after = Eight(amp + 1);
    for (std::size_t i = 0; i < kPredefinedEntities.size(); ++i)
        if ((after & kSpelledReferences[i].mask) == kSpelledReferences[i].bytes)
            return {kPredefinedEntities[i].name.size() + 2, kPredefinedEntities[i].character};
    return {};
}

} // namespace xml::detail
