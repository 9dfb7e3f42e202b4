// The parts of an element of a stored tree, which keeps every attribute and piece of content (a
// document whose DTD declares general entities or attribute defaults).
#pragma once

#include "XmlDocument.h"

#include <cstdint>
#include <string_view>

namespace xml {

struct TXmlElement::Attribute {
    std::string_view name;
    std::string_view value;
};

// One piece of a stored element's content: a run of character data or a CDATA section (text), or a
// child element.
struct TXmlElement::Piece {
    std::string_view text;
    const TXmlElement* child;
    const Piece* next;
};

// An element whose attributes and content pieces are kept in the tree.
struct TXmlElement::Stored : TXmlElement {
    Stored() { stored_ = true; }
    const Attribute* attrs = nullptr;
    std::uint32_t attrCount = 0;
    const Piece* firstPiece = nullptr;
    Piece asChild{{}, this, nullptr}; // this element as a piece of its parent's content
};

} // namespace xml
