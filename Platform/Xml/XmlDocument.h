// The XML document reader through which language files are read.
//
// A document is read whole into a tree of elements. Names are compared exactly. The reader does not
// transcode: texts and attribute values come out as the bytes of the file, with entity and character
// references resolved. See docs/xml-reader.md for the text rules and the well-formedness checks.
#pragma once

#include "RtlStrings.h"
#include "Streams.h"
#include "XmlEncodingError.h"
#include "XmlSyntaxError.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace xml {

class TXmlElement;

// One attribute that TXmlElement::AttrAndTextViews reads: Value comes out as AttrView gives it, a
// value with references resolved into Scratch, or Absent where the element has no such attribute.
struct TXmlAttrView {
    std::string_view Name;
    std::string* Scratch = nullptr;
    std::string_view Absent = {};
    std::string_view Value = {};
};

// An attribute value as IntAttr converts it: a 32-bit signed integer (rtl::StrToInt); a value that
// is not an integer raises EConvertError "'%s' is not a valid integer value".
std::int32_t IntValue(std::string_view value);

// Whether a document's first bytes are those of UTF-16 text: a byte-order mark (FF FE or FE FF), or
// two bytes of which one is zero, as the first character of a document in UTF-16 without a mark
// gives them. An empty document, and one of a single byte, is not.
bool IsUtf16Document(std::string_view bytes);

namespace detail {
class Parser;
struct RawAttr;
} // namespace detail

// Direct child elements of one name, in document order. The list holds its first element and its
// count; Item walks the siblings from the last item it gave, so that reading the items in order
// costs one step each.
class TXmlElementList {
public:
    int Count() const { return count_; }
    // Raises EListError "List index out of bounds (%d)" outside 0 .. Count() - 1.
    const TXmlElement& Item(int index) const;

private:
    friend class TXmlElement;
    const TXmlElement* first_ = nullptr;
    int count_ = 0;
    mutable const TXmlElement* cursor_ = nullptr;
    mutable int cursorIndex_ = 0;
};

class TXmlElement {
public:
    std::string_view Name() const { return {name_, nameSize_}; }

    // The first direct child element with this name, or none.
    const TXmlElement* FirstChild(std::string_view name) const;
    // All direct child elements with this name, in document order.
    TXmlElementList Children(std::string_view name) const;

    // An attribute's value with its references resolved and no white-space normalisation, or
    // `absent` when the element has no attribute of that name.
    AnsiString Attr(std::string_view name, std::string_view absent = {}) const;
    // The same without a copy where none is needed: a view of the value in the document, or in
    // scratch when references had to be resolved (or of `absent`). Valid while the document lives
    // and scratch is not changed.
    std::string_view AttrView(std::string_view name, std::string& scratch,
                              std::string_view absent = {}) const;
    // An attribute's value as a 32-bit signed integer, or `absent`; a value that is not an integer
    // raises EConvertError "'%s' is not a valid integer value".
    std::int32_t IntAttr(std::string_view name, std::int32_t absent) const;

    // The element's text: its character data with references resolved, runs of character data made
    // only of bytes 0 to 32 dropped, CDATA sections as they stand, comments and processing
    // instructions ignored, child elements contributing their own text; the non-empty pieces joined
    // with one space between them.
    AnsiString Text() const;
    // The same as a view: of the document when the text is one run without references, else of
    // scratch. Valid while the document lives and scratch is not changed.
    std::string_view TextView(std::string& scratch) const;

    // AttrView of each of attrs and then TextView, with the start tag read once. Each attribute
    // needs a scratch string of its own, and the text another.
    std::string_view AttrAndTextViews(std::span<TXmlAttrView> attrs, std::string& scratch) const;

private:
    friend class detail::Parser;
    friend class TXmlElementList;
    struct Attribute;
    struct Piece;
    struct Stored;
    TXmlElement() = default;

    // Where the element's attributes and text are: most documents keep only the element's place, and
    // the start tag and content are read again from the checked bytes when asked for; a document
    // whose DTD declares general entities or attribute defaults stores them (Stored).
    const Stored* StoredPart() const;
    bool FindAttr(std::string_view name, std::string& scratch, std::string_view& value) const;
    struct AttrPlace;
    // The attribute at place in a compact element's start tag.
    detail::RawAttr Raw(const AttrPlace& place) const;
    // Calls visit with each attribute of a compact element's start tag, in order, while it returns
    // true; returns where the tag ends ('>' or "/>") when every attribute was visited.
    template <class Visit> const char* ForEachRawAttr(Visit visit) const;

    // Where an attribute of a compact element stands in its start tag, as offsets from the element's
    // name, found while the tag was checked.
    struct AttrPlace {
        std::uint16_t name = 0;
        std::uint16_t value = 0; // just after the opening quote
        std::uint16_t valueSize = 0;
        std::uint8_t nameSize = 0; // 0: no attribute here
        bool references = false;
    };
    // The attributes a compact element keeps the places of; most elements have no more.
    static constexpr int kPlacedAttrs = 2;

    const char* name_ = nullptr; // the start tag's name, in the document's bytes or an entity's text
    std::uint32_t nameSize_ = 0;
    bool stored_ = false;
    bool sameNameAsPrevious_ = false; // the name of the sibling before it
    // The offset from the name of the start tag's closing '>' or "/>" in a compact element whose
    // attributes are all in attrPlaces_; 0 when they are not (more of them, or too far from the name):
    // then the start tag is read again.
    std::uint16_t tagEnd_ = 0;
    const TXmlElement* firstChild_ = nullptr;
    const TXmlElement* nextSibling_ = nullptr;
    AttrPlace attrPlaces_[kPlacedAttrs];
};

class TXmlDocument {
public:
    // An empty document: no element, declared version "1.0", declared encoding "windows-1251".
    TXmlDocument();
    ~TXmlDocument();
    TXmlDocument(const TXmlDocument&) = delete;
    TXmlDocument& operator=(const TXmlDocument&) = delete;

    // Reads a file, opened for reading with writing by others denied. Raises the stream's errors
    // when the file cannot be read, EXmlEncodingError when it is in UTF-16 (IsUtf16Document) and
    // EXmlSyntaxError, naming line and column, when it is not well-formed. A failed load leaves the
    // document empty.
    void LoadFromFile(const AnsiString& fileName);
    // The same for a document in memory.
    void LoadXml(std::string_view bytes);
    // The same for bytes that the caller has read, which the document takes over: read with
    // kSpareBytes of spare capacity (rtl::ReadWholeFile(name, kSpareBytes)), they are not copied.
    void LoadBytes(rtl::TByteBuffer bytes);
    static constexpr std::size_t kSpareBytes = 16;

    // The document's bytes as read, empty when nothing is loaded. They are followed by at least 15
    // more readable bytes: sixteen bytes may be read from any byte of a view that lies in them.
    std::string_view Bytes() const;

    // The first element among the document's top-level nodes, or none.
    const TXmlElement* DocumentElement() const;

    // From the XML declaration when the document has one, else "1.0" and "windows-1251". Informative
    // only: the declared encoding is never applied.
    const AnsiString& Version() const;
    const AnsiString& Encoding() const;

private:
    struct Tree;
    std::unique_ptr<Tree> tree_;
};

} // namespace xml
