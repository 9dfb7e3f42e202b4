// The public classes of the XML reader: the document, its elements and the lists of them.
#include "XmlDocument.h"

#include "Exceptions.h"
#include "RuntimeStrings.h"
#include "Streams.h"
#include "XmlArena.h"
#include "XmlCompactReader.h"
#include "XmlParser.h"
#include "XmlScanning.h"
#include "XmlStoredElement.h"
#include "XmlStrings.h"

#include <string>
#include <vector>

namespace xml {

using detail::ContentTextView;
using detail::kScanPadding;
using detail::kSentinel;
using detail::RawAttr;
using detail::SameName;
using detail::SkipStartTag;

namespace {

constexpr std::string_view kBinarySignature = "< binary-xml >";

// A buffer read with kSpareBytes to spare takes the sentinel and the padding without growing.
static_assert(TXmlDocument::kSpareBytes == 1 + kScanPadding);

} // namespace

// True for a byte order mark in either order, or when exactly one of the first two bytes is zero,
// as with ASCII in UTF-16: '<' in UTF-16LE is 3C 00. Fewer than two bytes give false.
bool IsUtf16Document(std::string_view bytes) {
    if (bytes.size() < 2)
        return false;
    const auto first = static_cast<unsigned char>(bytes[0]), second = static_cast<unsigned char>(bytes[1]);
    if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF))
        return true;
    return (first == 0) != (second == 0);
}

// Everything one loaded document owns. Elements point into buffer and arena, so replacing tree_
// frees them all together. version and encoding start with these values and are passed to Parse by
// reference.
struct TXmlDocument::Tree {
    rtl::TByteBuffer buffer; // the document's bytes followed by the scan sentinel and the padding
    detail::Arena arena;
    const TXmlElement* root = nullptr;
    AnsiString version = "1.0";
    AnsiString encoding = "windows-1251";
};

// Walking upward from the cursor makes ascending indices cost linear time in total; an index below
// the cursor restarts from first_.
const TXmlElement& TXmlElementList::Item(int index) const {
    if (index < 0 || index >= Count())
        throw EListError(SListIndexError, {index});
    if (cursor_ == nullptr || index < cursorIndex_) {
        cursor_ = first_;
        cursorIndex_ = 0;
    }
    // The cursor stands on an element of the list's name; a sibling that has the name of the one
    // before it is known to match without reading its name.
    for (; cursorIndex_ < index; ++cursorIndex_) {
        // A sibling flagged sameNameAsPrevious_ keeps the previous sibling's result. For siblings
        // a, b, b, a and the name a, index 1 compares the first b (no match), carries that result
        // over the second b, and compares the last a (match).
        bool match = true;
        do {
            cursor_ = cursor_->nextSibling_;
            match = cursor_->sameNameAsPrevious_ ? match : SameName(cursor_->Name(), first_->Name());
        } while (!match);
    }
    return *cursor_;
}

const TXmlElement::Stored* TXmlElement::StoredPart() const {
    return stored_ ? static_cast<const Stored*>(this) : nullptr;
}

const TXmlElement* TXmlElement::FirstChild(std::string_view name) const {
    for (const TXmlElement* c = firstChild_; c; c = c->nextSibling_)
        if (SameName(c->Name(), name))
            return c;
    return nullptr;
}

// first_ is always compared, because its flag relates to a sibling outside the list. With no
// match, first_ stays null and count_ stays 0.
TXmlElementList TXmlElement::Children(std::string_view name) const {
    TXmlElementList list;
    list.first_ = FirstChild(name);
    bool match = false;
    for (const TXmlElement* c = list.first_; c; c = c->nextSibling_) {
        match = c->sameNameAsPrevious_ && c != list.first_ ? match : SameName(c->Name(), name);
        list.count_ += match ? 1 : 0;
    }
    return list;
}

// Stored elements compare names with ==, while compact ones rescan the tag using SameName. value
// may point into scratch, so scratch must outlive it.
bool TXmlElement::FindAttr(std::string_view name, std::string& scratch, std::string_view& value) const {
    if (const Stored* stored = StoredPart()) {
        for (std::uint32_t i = 0; i < stored->attrCount; ++i)
            if (stored->attrs[i].name == name) {
                value = stored->attrs[i].value;
                return true;
            }
        return false;
    }
    bool found = false;
    ForEachRawAttr([&](const RawAttr& raw) {
        found = SameName(raw.name, name);
        if (found)
            value = Resolved(raw, scratch);
        // Returning false stops the walk at the first match.
        return !found;
    });
    return found;
}

template <class Visit> const char* TXmlElement::ForEachRawAttr(Visit visit) const {
    // A nonzero tagEnd_ means the attribute places were recorded; a place with nameSize 0 ends
    // them early.
    if (tagEnd_ != 0) {
        for (const AttrPlace& place : attrPlaces_)
            if (place.nameSize == 0 || !visit(Raw(place)))
                break;
        return name_ + tagEnd_;
    }
    const char* p = name_ + nameSize_;
    RawAttr raw;
    while (const char* const next = NextRawAttr(p, raw)) {
        if (!visit(raw))
            break;
        p = next;
    }
    // This is the tag's '>' or '/' only when every attribute was visited; an early stop leaves p
    // at the name of the attribute visited last.
    return p;
}

// Places are offsets from name_.
detail::RawAttr TXmlElement::Raw(const AttrPlace& place) const {
    return {std::string_view(name_ + place.name, place.nameSize),
            std::string_view(name_ + place.value, place.valueSize), place.references};
}

AnsiString TXmlElement::Attr(std::string_view name, std::string_view absent) const {
    std::string scratch;
    return AnsiString(AttrView(name, scratch, absent));
}

std::string_view TXmlElement::AttrView(std::string_view name, std::string& scratch,
                                       std::string_view absent) const {
    std::string_view value;
    return FindAttr(name, scratch, value) ? value : absent;
}

std::int32_t TXmlElement::IntAttr(std::string_view name, std::int32_t absent) const {
    std::string scratch;
    std::string_view value;
    return FindAttr(name, scratch, value) ? IntValue(value) : absent;
}

// "123" gives 123. For "-5", '-' - '0' wraps to a large unsigned digit, which sends the text to
// StrToInt. Nine digits reach at most 999,999,999, below INT32_MAX.
std::int32_t IntValue(std::string_view value) {
    // Up to nine decimal digits cannot overflow: the common case, without the general conversion.
    if (value.empty() || value.size() > 9)
        return rtl::StrToInt(value);
    std::int32_t n = 0;
    for (const char c : value) {
        const auto digit = static_cast<unsigned>(c - '0');
        if (digit > 9)
            return rtl::StrToInt(value);
        n = n * 10 + static_cast<std::int32_t>(digit);
    }
    return n;
}

// One pass over the tag fills every requested attribute and returns the text. Each attribute has
// its own Scratch, since several values may need resolving; a later match overwrites an earlier
// one.
std::string_view TXmlElement::AttrAndTextViews(std::span<TXmlAttrView> attrs, std::string& scratch) const {
    if (StoredPart()) {
        for (TXmlAttrView& attr : attrs)
            attr.Value = AttrView(attr.Name, *attr.Scratch, attr.Absent);
        return TextView(scratch);
    }
    for (TXmlAttrView& attr : attrs)
        attr.Value = attr.Absent;
    __builtin_prefetch(name_ + 512);
    __builtin_prefetch(name_ + 576);
    const char* const p = ForEachRawAttr([&](const RawAttr& raw) {
        for (TXmlAttrView& attr : attrs)
            if (SameName(raw.name, attr.Name))
                attr.Value = Resolved(raw, *attr.Scratch);
        return true;
    });
    // A '/' at the tag's end marks an empty-element tag with no text; otherwise the content starts
    // after the '>'.
    return *p == '/' ? std::string_view() : ContentTextView(p + 1, scratch);
}

AnsiString TXmlElement::Text() const {
    std::string scratch;
    const std::string_view text = TextView(scratch);
    // The text made in scratch goes over as it is.
    if (text.data() == scratch.data() && text.size() == scratch.size())
        return scratch;
    return AnsiString(text);
}

std::string_view TXmlElement::TextView(std::string& scratch) const {
    if (const Stored* stored = StoredPart()) {
        // Most elements hold one run of text or none: no walk needed.
        const Piece* const first = stored->firstPiece;
        if (first == nullptr)
            return {};
        if (first->next == nullptr && first->child == nullptr)
            return first->text;
        // The text pieces of the whole subtree in document order, without recursion.
        scratch.clear();
        // Each stack entry is the next piece at one level, and null marks a level as finished. A
        // child pushes its element's first piece, so its text comes before the parent's remaining
        // pieces: "a", a child holding "b", then "c" gives "a b c".
        std::vector<const Piece*> pending{first};
        while (!pending.empty()) {
            const Piece* piece = pending.back();
            if (!piece) {
                pending.pop_back();
                continue;
            }
            pending.back() = piece->next;
            if (piece->child) {
                pending.push_back(piece->child->StoredPart()->firstPiece);
            } else if (!piece->text.empty()) {
                if (!scratch.empty())
                    scratch.push_back(' ');
                scratch.append(piece->text);
            }
        }
        return scratch;
    }
    if (tagEnd_ != 0) {
        const char* const end = name_ + tagEnd_;
        return *end == '/' ? std::string_view() : ContentTextView(end + 1, scratch);
    }
    // Without a recorded end, the tag is skipped to find where the content starts.
    bool empty = false;
    const char* const content = SkipStartTag(name_ + nameSize_, empty);
    return empty ? std::string_view() : ContentTextView(content, scratch);
}

TXmlDocument::TXmlDocument() : tree_(std::make_unique<Tree>()) {}

TXmlDocument::~TXmlDocument() = default;

void TXmlDocument::LoadFromFile(const AnsiString& fileName) {
    tree_ = std::make_unique<Tree>();
    // The file is read with kSpareBytes spare, so the sentinel and the padding fit.
    LoadBytes(rtl::ReadWholeFile(fileName, kSpareBytes));
}

void TXmlDocument::LoadXml(std::string_view bytes) {
    tree_ = std::make_unique<Tree>();
    rtl::TByteBuffer buffer;
    buffer.reserve(bytes.size() + kSpareBytes);
    buffer.assign(bytes.begin(), bytes.end());
    LoadBytes(std::move(buffer));
}

void TXmlDocument::LoadBytes(rtl::TByteBuffer bytes) {
    // A fresh tree is installed first, so a load that throws leaves an empty document rather than
    // the previous one.
    tree_ = std::make_unique<Tree>();
    if (IsUtf16Document({bytes.data(), bytes.size()}))
        throw EXmlEncodingError();
    bytes.push_back(kSentinel); // within the spare capacity, if the caller left it: held once
    bytes.insert(bytes.end(), kScanPadding, '\0');
    auto tree = std::make_unique<Tree>();
    tree->buffer = std::move(bytes);
    const char* begin = tree->buffer.data();
    // end stops before the sentinel and the padding, just after the document's last byte.
    const char* end = begin + tree->buffer.size() - 1 - kScanPadding;
    if (static_cast<std::size_t>(end - begin) > kBinarySignature.size() &&
        std::string_view(begin, kBinarySignature.size()) == kBinarySignature)
        throw EXmlSyntaxError(1, 1, ResStr(SXmlBinaryForm));
    detail::Parser parser(begin, end, tree->arena);
    tree->root = parser.Parse(tree->version, tree->encoding);
    // The parsed tree replaces the empty one only after Parse succeeds.
    tree_ = std::move(tree);
}

std::string_view TXmlDocument::Bytes() const {
    // The buffer ends with the sentinel and the padding.
    const rtl::TByteBuffer& buffer = tree_->buffer;
    // An empty buffer, as in a document never loaded, gives an empty view.
    return buffer.empty() ? std::string_view()
                          : std::string_view(buffer.data(), buffer.size() - 1 - kScanPadding);
}

const TXmlElement* TXmlDocument::DocumentElement() const {
    return tree_->root;
}

const AnsiString& TXmlDocument::Version() const {
    return tree_->version;
}

const AnsiString& TXmlDocument::Encoding() const {
    return tree_->encoding;
}

} // namespace xml
