/*
 * Checks a byte document for well-formedness while building its element tree in an arena, and
 * throws EXmlSyntaxError with a line and column at the first fault. Parse skips a UTF-8 byte-order
 * mark, then reads the prolog, whose DTD fills the entity and default tables, then the content
 * from the root's start tag, then the epilog. In content, p_ runs up to end_; an entity reference
 * moves both into the entity's text until EndOfEntity restores them. Open elements are kept on
 * stack_ and open references on entities_. Only when the DTD declares general entities or
 * attribute defaults does store_ make the tree keep attributes and text; otherwise elements keep
 * their name and attribute places, and their values are read again from the document.
 */
#include "XmlParser.h"

#include "PaddedBytes.h"
#include "XmlCharacters.h"
#include "XmlPredefinedEntities.h"
#include "XmlStrings.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unordered_set>

namespace xml::detail {

// Puts name in single quotes between two texts: Quoted("quoted ", "system literal", " expected")
// gives "quoted 'system literal' expected"; the 2 reserved bytes are the quotes.
std::string Quoted(std::string_view before, std::string_view name, std::string_view after) {
    std::string s;
    s.reserve(before.size() + name.size() + after.size() + 2);
    s.append(before).append("'").append(name).append("'").append(after);
    return s;
}

void Parser::Fail(const char* at, std::string_view detail) const {
    const char* where = anchor_ ? anchor_ : at;
    // std::less gives a total order even for pointers into different objects, such as entity texts
    // in the arena.
    if (std::less<>()(where, base_) || std::less<>()(docEnd_, where))
        where = docEnd_;
    const char* lineStart = base_;
    if (docEnd_ - base_ >= 3 && std::memcmp(base_, "\xEF\xBB\xBF", 3) == 0 && where >= base_ + 3)
        lineStart = base_ + 3;
    long long line = 1;
    for (const char* q = lineStart; q < where; ++q) {
        if (*q == '\n' || (*q == '\r' && (q + 1 >= docEnd_ || q[1] != '\n'))) {
            ++line;
            lineStart = q + 1;
        }
    }
    // Both numbers are capped at the largest int before they are passed on as ints.
    const long long column = where - lineStart + 1;
    constexpr long long kIntMax = 0x7FFFFFFF;
    throw EXmlSyntaxError(static_cast<int>(std::min(line, kIntMax)),
                          static_cast<int>(std::min(column, kIntMax)), detail);
}

// Names the character as "U+" and at least four upper-case hex digits, e.g. 7 gives "U+0007" and
// 0xFFFE gives "U+FFFE".
void Parser::FailChar(const char* at, const TResStringRec& message, std::uint32_t c) const {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    Fail(at, rtl::Format(ResStr(message), {name}));
}

// Passes the byte a scan stopped at, or fails: only 0xEF passes, unless it starts U+FFFE or
// U+FFFF, and any other byte is reported with its byte value. The result is the next byte, so the
// rest of a multi-byte sequence is scanned as usual.
const char* Parser::PassSuspect(const char* at) const {
    const auto byte = static_cast<unsigned char>(*at);
    if (byte != 0xEF)
        FailChar(at, SXmlForbiddenChar, byte);
    // EF BF BE and EF BF BF are U+FFFE and U+FFFF; the byte after a lead byte at the end is the sentinel.
    if (at[1] == '\xBF' && (at[2] == '\xBE' || at[2] == '\xBF'))
        FailChar(at, SXmlForbiddenChar, at[2] == '\xBE' ? 0xFFFE : 0xFFFF);
    return at + 1;
}

// Returns the first c from p_ without moving p_, failing with unterminated at start when the input
// ends first. FindChecked stops at c, at '<', which is stepped over, or at a byte the loop hands
// to PassSuspect.
const char* Parser::FindCheckingCharacters(char c, const char* start, std::string_view unterminated) const {
    // '<' too, so that the scan stops at the sentinel at the latest and reads within the padding.
    const char* q = FindChecked(p_, c, '<', c);
    while (q < end_ && *q != c)
        q = FindChecked(*q == '<' ? q + 1 : PassSuspect(q), c, '<', c);
    if (q >= end_)
        Fail(start, unterminated);
    return q;
}

// Returns where a name, or a name token when name is false, starting at s ends. ASCII bytes are
// tested against the tables; beyond ASCII each character is decoded from UTF-8 and tested by code
// point, the first as a name-start character when name is set. Invalid UTF-8 or a character
// outside the rules fails instead of ending the name.
const char* Parser::SkipNameBeyondAscii(const char* s, bool name) const {
    const char* p = s;
    for (;;) {
        const bool first = name && p == s;
        if (!Beyond(*p)) {
            if (!Is(*p, first ? kNameStart : kNameChar))
                return p;
            ++p;
            continue;
        }
        const Utf8Char c = DecodeUtf8(p);
        if (c.size == 0)
            Fail(p, ResStr(SXmlNameNotUtf8));
        if (first && !IsNameStartChar(c.code))
            FailChar(p, SXmlNameStartChar, c.code);
        if (!IsNameChar(c.code))
            FailChar(p, SXmlNameChar, c.code);
        p += c.size;
    }
}

// Returns the root element, or null when the prolog reaches the end without one. store_ is decided
// only after the prolog, once general_ and defaults_ hold the DTD's declarations: a DOCTYPE with
// only ELEMENT declarations still gives a compact tree.
const TXmlElement* Parser::Parse(AnsiString& version, AnsiString& encoding) {
    if (Starts("\xEF\xBB\xBF"))
        p_ += 3;
    ParseProlog(version, encoding);
    if (AtEnd())
        return nullptr;
    store_ = !general_.empty() || !defaults_.empty();
    ParseContent();
    ParseEpilog();
    return root_;
}

// ---- Prolog and epilog ----

void Parser::ParseProlog(AnsiString& version, AnsiString& encoding) {
    // Reads up to the root's '<' and returns with p_ there. start is the first byte after any
    // byte-order mark, and only a processing instruction there may be the XML declaration.
    const char* const start = p_;
    bool doctypeSeen = false;
    while (!AtEnd()) {
        if (*p_ != '<') {
            // Text before the root element is passed over.
            const void* next = std::memchr(p_, '<', static_cast<std::size_t>(end_ - p_));
            p_ = next ? static_cast<const char*>(next) : end_;
        } else if (Starts("<?")) {
            const bool atStart = p_ == start;
            // SkipProcessingInstruction returns "xml" only for the declaration at start, leaving
            // p_ just after "<?xml"; any other instruction is skipped whole.
            if (SkipProcessingInstruction(atStart) == "xml")
                ParseXmlDeclaration(version, encoding);
        } else if (Starts("<!--")) {
            SkipComment();
        } else if (Starts("<!DOCTYPE")) {
            if (doctypeSeen)
                Fail(p_, "second document type declaration");
            doctypeSeen = true;
            ParseDoctype();
        } else if (Starts("<![CDATA[")) {
            Fail(p_, "CDATA section outside the root element");
        } else if (Starts("</")) {
            Fail(p_, "end tag without a start tag");
        } else if (Starts("<!")) {
            Fail(p_, "invalid markup");
        } else {
            return;
        }
    }
}

// Reads version, then the optional encoding and standalone, in that order and each after white
// space, then "?>". A value stops at its quote, '?' or '>', so an unclosed value fails inside the
// declaration. A version is "1." and at least one digit: "1.0" and "1.10" pass, "1." and "2.0"
// fail.
void Parser::ParseXmlDeclaration(AnsiString& version, AnsiString& encoding) {
    // p_ is just after "<?xml".
    const auto value = [this](std::string_view what, auto valid) {
        SkipSpace();
        Expect('=', Quoted("'=' expected after ", what));
        SkipSpace();
        if (AtEnd() || (*p_ != '"' && *p_ != '\''))
            Fail(p_, Quoted("quoted value expected for ", what));
        const char quote = *p_++;
        const char* s = p_;
        while (!AtEnd() && *p_ != quote && *p_ != '?' && *p_ != '>')
            ++p_;
        if (AtEnd() || *p_ != quote)
            Fail(s - 1, Quoted("unterminated value of ", what));
        const std::string_view v(s, static_cast<std::size_t>(p_ - s));
        if (!valid(v))
            Fail(s, Quoted("invalid value of ", what));
        ++p_;
        return v;
    };
    const char* const declStart = p_ - 5;
    bool space = SkipSpace();
    if (!space || !Keyword("version"))
        Fail(declStart, "XML declaration without version");
    version = value("version", [](std::string_view v) {
        return v.size() > 2 && v.substr(0, 2) == "1." &&
               std::all_of(v.begin() + 2, v.end(), [](char c) { return c >= '0' && c <= '9'; });
    });
    space = SkipSpace();
    if (space && Keyword("encoding")) {
        encoding = value("encoding", [](std::string_view v) {
            const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
            return !v.empty() && letter(v[0]) && std::all_of(v.begin() + 1, v.end(), [&](char c) {
                return letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
            });
        });
        space = SkipSpace();
    }
    if (space && Keyword("standalone")) {
        // standalone="yes" keeps declarations after an unread external parameter entity in effect.
        standalone_ =
            value("standalone", [](std::string_view v) { return v == "yes" || v == "no"; }) == "yes";
        SkipSpace();
    }
    if (!Starts("?>"))
        Fail(p_, "invalid XML declaration");
    p_ += 2;
}

void Parser::ParseEpilog() {
    for (;;) {
        SkipSpace();
        if (AtEnd())
            return;
        if (Starts("<?"))
            SkipProcessingInstruction(false);
        else if (Starts("<!--"))
            SkipComment();
        else if (Starts("<![CDATA["))
            Fail(p_, "CDATA section outside the root element");
        else if (*p_ == '<')
            Fail(p_, "markup after the root element");
        else
            Fail(p_, "text after the root element");
    }
}

// Skips "<!-- ... -->" from its '<', looking at each '-': one followed by another must be followed
// by '>'. In "<!-- a-b -->" the single '-' is passed and "-->" ends it; "<!-- a -- b -->" fails at
// the "--".
void Parser::SkipComment() {
    const char* const start = p_;
    p_ += 4;
    for (;;) {
        const char* const q = FindCheckingCharacters('-', start, "unterminated comment");
        if (q + 1 >= end_)
            Fail(start, "unterminated comment");
        p_ = q;
        if (p_[1] != '-') {
            ++p_;
            continue;
        }
        if (p_ + 2 < end_ && p_[2] == '>') {
            p_ += 3;
            return;
        }
        if (p_ + 2 >= end_)
            Fail(start, "unterminated comment");
        Fail(p_, "'--' in comment");
    }
}

// Skips "<?target ... ?>" from its '<' and returns the target. A target equal to "xml" ignoring
// case is reserved; exactly "xml" returns at once, p_ after it, when declarationAllowed. The
// target needs "?>" or white space after it, and the body runs to the first '?' followed by '>'.
std::string_view Parser::SkipProcessingInstruction(bool declarationAllowed) {
    const char* const start = p_;
    p_ += 2;
    if (AtEnd() || !Is(*p_, kNameStart))
        Fail(p_, "processing instruction without target");
    const std::string_view target = ScanName("processing instruction target expected");
    if (target.size() == 3 && rtl::SameText(target, "xml")) {
        if (target == "xml" && declarationAllowed)
            return target; // the caller reads the declaration
        Fail(start, target == "xml" ? "XML declaration not at the start of the document"
                                    : "reserved processing instruction target");
    }
    if (!Starts("?>") && !SkipSpace()) {
        if (AtEnd())
            Fail(start, "unterminated processing instruction");
        Fail(p_, "white space expected after the processing instruction target");
    }
    for (;;) {
        const char* const q = FindCheckingCharacters('?', start, "unterminated processing instruction");
        if (q + 1 >= end_)
            Fail(start, "unterminated processing instruction");
        p_ = q + 1;
        if (*p_ == '>') {
            ++p_;
            return target;
        }
    }
}

// ---- Content ----

void Parser::ParseContent() {
    // Each turn reads one run of character data, then one reference or piece of markup, until the
    // root's end tag empties the stack.
    StartTag(); // the root element
    while (!stack_.empty()) {
        const char* const s = p_;
        // Character data up to the next markup or reference.
        bool blank = true;
        const char* q = s;
        for (;;) {
            // Only a stored tree keeps the text, and needs to know whether it is blank.
            q = store_ ? ScanCharData(q, blank) : FindChecked(q, '<', '&', ']');
            if (*q == '<' || *q == '&')
                break;
            blank = false;
            if (*q != ']') {
                q = PassSuspect(q);
                continue;
            }
            // Only "]]>" is refused; a lone ']' or "]]" without '>' is text.
            if (end_ - q >= 3 && q[1] == ']' && q[2] == '>')
                Fail(q, "']]>' in character data");
            ++q;
        }
        p_ = q;
        // References do not end the run: FlushText is called only before markup.
        AddText(s, static_cast<std::size_t>(p_ - s), blank);
        // The end of an entity's text returns to the place after its reference; the end of the
        // document with elements open fails in EndOfEntity.
        if (AtEnd()) {
            EndOfEntity();
            continue;
        }
        // e.g. "&amp;" in a compact tree: MatchPredefinedReference gives its 5 bytes and p_ steps
        // over them. Character and declared-entity references, and every reference in a stored
        // tree, go to ContentReference.
        if (*p_ == '&') {
            // A compact tree keeps no text, and its document declares no entity: a predefined one is
            // passed over without a look-up, and without a call.
            if (const PredefinedReference r = store_ ? PredefinedReference{} : MatchPredefinedReference(p_);
                r.size != 0)
                p_ += r.size;
            else
                ContentReference();
            continue;
        }
        // Markup.
        FlushText();
        if (p_[1] == '/')
            EndTag();
        else if (p_[1] == '!') {
            if (Starts("<!--"))
                SkipComment();
            else if (Starts("<![CDATA["))
                CData();
            else
                Fail(p_, "invalid markup");
        } else if (p_[1] == '?')
            SkipProcessingInstruction(false);
        else
            StartTag();
    }
}

// With no entity open the document ended inside an element, reported at the innermost start tag.
// Otherwise the entity's text must close each element it opened, as the frame keeps the stack
// depth at the reference: an entity whose text is "<b>" fails here. Restoring the saved place and
// clearing inUse lets the entity be used again later.
void Parser::EndOfEntity() {
    if (entities_.empty()) {
        const Frame& open = stack_.back();
        Fail(open.start, Quoted("unclosed element ", open.element->Name()));
    }
    const EntityFrame& e = entities_.back();
    if (stack_.size() != e.depth)
        Fail(p_, Quoted("element ", stack_.back().element->Name(),
                        Quoted(" is not closed within entity ", e.name)));
    e.entity->inUse = false;
    p_ = e.p;
    end_ = e.end;
    anchor_ = e.anchor;
    entities_.pop_back();
}

// A blank run is dropped; a run built with decoded references is copied into the arena, and one
// read straight from the input stays a view of it.
void Parser::FlushText() {
    if (!runOpen_)
        return;
    runOpen_ = false;
    if (runBlank_)
        return;
    AddTextPiece(runBuffered_ ? arena_.Copy(runBuffer_) : std::string_view(runText_, runSize_));
}

// Appends through the open element's tail pointer, keeping document order.
void Parser::AddTextPiece(std::string_view text) {
    if (!store_)
        return;
    Frame& f = stack_.back();
    Piece* piece = arena_.New<Piece>();
    piece->text = text;
    piece->child = nullptr;
    *f.pieceTail = piece;
    f.pieceTail = &piece->next;
}

// Reads a start tag from its '<' and links the new element into the tree. Attributes are gathered
// in attrs_, reused by each tag. A stored element copies all of them, defaults included, into the
// arena. An element ended by "/>" is not pushed, so the content that follows belongs to its
// parent.
void Parser::StartTag() {
    const char* const start = p_;
    ++p_;
    if (stack_.size() >= kMaxElementDepth)
        Fail(start, "elements nested deeper than 1000 levels");
    Stored* stored = store_ ? arena_.New<Stored>() : nullptr;
    Element* element =
        stored != nullptr ? stored : new (arena_.Allocate(sizeof(Element), alignof(Element))) Element();
    const std::string_view name = ScanName("element name expected");
    if (name.size() > UINT32_MAX)
        Fail(start, "element name too long");
    element->name_ = name.data();
    element->nameSize_ = static_cast<std::uint32_t>(name.size());
    attrs_.clear();
    // A compact element keeps the places of its attributes while they fit.
    bool placed = stored == nullptr;
    const auto offset = [&](const char* at) { return static_cast<std::size_t>(at - name.data()); };
    for (;;) {
        const bool space = SkipSpace();
        if (AtEnd())
            Fail(start, Quoted("unterminated start tag ", element->Name()));
        if (*p_ == '>' || *p_ == '/')
            break;
        if (!space)
            Fail(p_, "white space expected before an attribute");
        const std::string_view attrName = ScanName("attribute name expected");
        SkipSpace();
        if (AtEnd() || *p_ != '=')
            Fail(p_, Quoted("'=' expected after attribute name ", attrName));
        ++p_;
        SkipSpace();
        const char* const open = p_;
        Attribute& attribute = attrs_.emplace_back();
        attribute.name = attrName;
        attribute.value = AttributeValue();
        if (placed) {
            // The value as it stands between the quotes; AttributeValue gives it so unless it holds
            // a reference.
            const std::size_t valueSize = static_cast<std::size_t>(p_ - open) - 2;
            // For <a x="1">: x stands at offset 2, its value at 5 with size 1, and the '>' at 7
            // becomes tagEnd_.
            placed = attrs_.size() <= TXmlElement::kPlacedAttrs && attrName.size() <= UINT8_MAX &&
                     offset(p_) <= UINT16_MAX;
            if (placed)
                element->attrPlaces_[attrs_.size() - 1] = {
                    static_cast<std::uint16_t>(offset(attrName.data())),
                    static_cast<std::uint16_t>(offset(open + 1)), static_cast<std::uint16_t>(valueSize),
                    static_cast<std::uint8_t>(attrName.size()),
                    attribute.value.data() != open + 1 || attribute.value.size() != valueSize};
        }
    }
    if (placed && offset(p_) <= UINT16_MAX)
        element->tagEnd_ = static_cast<std::uint16_t>(offset(p_));
    // Only the tag's own attributes are compared; ApplyDefaults adds only absent names. defaults_
    // can be non-empty only in a stored tree, since store_ is set from it.
    CheckDuplicates();
    if (!defaults_.empty())
        ApplyDefaults(element->Name());
    if (stored != nullptr && !attrs_.empty()) {
        Attribute* a = arena_.NewArray<Attribute>(attrs_.size());
        std::copy(attrs_.begin(), attrs_.end(), a);
        stored->attrs = a;
        stored->attrCount = static_cast<std::uint32_t>(attrs_.size());
    }
    bool empty = false;
    if (*p_ == '/') {
        if (p_ + 1 >= end_ || p_[1] != '>')
            Fail(p_, "'>' expected after '/'");
        empty = true;
        ++p_;
    }
    ++p_;
    if (stack_.empty()) {
        root_ = element;
    } else {
        // A stored child also enters the parent's piece list, so its text takes its place among
        // the parent's runs.
        Frame& parent = stack_.back();
        *parent.childTail = element;
        parent.childTail = &element->nextSibling_;
        // The bytes of both names are at hand now; a walk over the siblings later need not read them.
        element->sameNameAsPrevious_ =
            parent.lastChild != nullptr && SameName(parent.lastChild->Name(), name);
        parent.lastChild = element;
        if (stored != nullptr) {
            *parent.pieceTail = &stored->asChild;
            parent.pieceTail = &stored->asChild.next;
        }
    }
    // The frame keeps the element, its piece and child tails, its start tag for errors, and no
    // last child yet.
    if (!empty)
        stack_.push_back({element, stored != nullptr ? &stored->firstPiece : nullptr, &element->firstChild_,
                          start, nullptr});
}

// Reads "</name>" and pops the open element. The usual case compares bytes: the open name must
// stand at p_ followed by a byte that is not a name character, so "</item2>" does not pass for an
// open "item". Otherwise the name is scanned and compared after the entity check.
void Parser::EndTag() {
    const char* const start = p_;
    p_ += 2;
    const Frame& open = stack_.back();
    const std::string_view openName = open.element->Name();
    // Most end tags name the open element: its name stands here, and no name character follows.
    const bool same = openName.size() <= static_cast<std::size_t>(end_ - p_) &&
                      rtl::SamePaddedBytes(p_, openName.data(), openName.size()) &&
                      !Is(p_[openName.size()], kNameChar);
    const std::string_view name = same ? openName : ScanName("element name expected in end tag");
    if (same)
        p_ += openName.size();
    SkipSpace();
    if (AtEnd() || *p_ != '>')
        Fail(p_, "'>' expected at the end of the end tag");
    ++p_;
    // An end tag in an entity's text may not close an element opened before the reference.
    if (!entities_.empty() && stack_.size() == entities_.back().depth)
        Fail(start, Quoted("end tag ", name,
                           Quoted(" closes an element opened outside entity ", entities_.back().name)));
    if (!same && name != openName)
        Fail(start, Quoted("end tag ", name, Quoted(" does not match start tag ", open.element->Name())));
    stack_.pop_back();
}

// Adds a CDATA section's bytes, as they stand, as a piece of their own, none when it is empty; its
// end is the first "]]>".
void Parser::CData() {
    const char* const start = p_;
    p_ += 9;
    const char* s = p_;
    for (;;) {
        const char* const q = FindCheckingCharacters(']', start, "unterminated CDATA section");
        if (end_ - q < 3)
            Fail(start, "unterminated CDATA section");
        p_ = q;
        if (p_[1] == ']' && p_[2] == '>')
            break;
        ++p_;
    }
    if (p_ > s)
        AddTextPiece({s, static_cast<std::size_t>(p_ - s)});
    p_ += 3;
}

// Reads a reference from its '&' and leaves p_ after the ';'. A character reference, decimal or
// hexadecimal after a lower-case 'x', is written into out as UTF-8 and its byte count returned:
// "&#x41;" gives 'A' and 1. An entity reference sets name and returns 0.
int Parser::ScanReference(char* out, std::string_view& name) {
    const char* const start = p_;
    ++p_;
    if (!AtEnd() && *p_ == '#') {
        ++p_;
        const bool hex = !AtEnd() && *p_ == 'x';
        if (hex)
            ++p_;
        std::uint32_t value = 0;
        const char* digits = p_;
        for (; !AtEnd(); ++p_) {
            const char c = *p_;
            std::uint32_t d;
            if (c >= '0' && c <= '9')
                d = static_cast<std::uint32_t>(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                d = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (hex && c >= 'A' && c <= 'F')
                d = static_cast<std::uint32_t>(c - 'A' + 10);
            else
                break;
            // Saturating at 0x110000, past every code point, keeps long digit strings from
            // overflowing, and IsXmlChar then refuses them.
            value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + d, 0x110000);
        }
        if (p_ == digits || AtEnd() || *p_ != ';' || !IsXmlChar(value))
            Fail(start, "invalid character reference");
        ++p_;
        return EncodeUtf8(value, out);
    }
    if (AtEnd() || !Is(*p_, kNameStart))
        Fail(start, "invalid reference: '&' must start an entity or character reference");
    name = ScanName("entity name expected");
    if (AtEnd() || *p_ != ';')
        Fail(start, Quoted("';' expected after entity name ", name));
    ++p_;
    return 0;
}

// Character references were decoded when the entity was declared, so a value written "&#60;" holds
// a '<' and is refused in an attribute.
Parser::Entity& Parser::ResolveEntity(const char* at, std::string_view name, bool inAttribute) {
    const auto it = general_.find(name);
    if (it == general_.end())
        Fail(at, Quoted("undefined entity ", name));
    Entity& e = it->second;
    if (e.kind == EntityKind::External)
        Fail(at, Quoted("reference to external entity ", name, ", which is never read"));
    if (e.kind == EntityKind::Unparsed)
        Fail(at, Quoted("reference to unparsed entity ", name));
    if (e.inUse)
        Fail(at, Quoted("recursive reference to entity ", name));
    if (inAttribute && e.value.find('<') != std::string_view::npos)
        Fail(at, Quoted("'<' in attribute value, from entity ", name));
    CountExpansion(at, e.value.size());
    return e;
}

// The total grows with every expansion, so the budget bounds all of them together rather than each
// one.
void Parser::CountExpansion(const char* at, std::size_t bytes) {
    expanded_ += bytes;
    if (expanded_ > expansionBudget_)
        Fail(at, "entity expansion exceeds its limit (" + std::to_string(expansionBudget_) + " bytes)");
}

// A character reference to a byte of 32 or less counts as blank text, so "&#32;" alone leaves a
// run blank. A declared entity is entered: its frame saves the place after the reference, end_,
// anchor_ and the stack depth, and the content loop reads the entity's text, meeting its
// references there.
void Parser::ContentReference() {
    const char* const at = p_;
    char bytes[4];
    std::string_view name;
    if (const int n = ScanReference(bytes, name)) {
        AddDecoded(bytes, static_cast<std::size_t>(n), n == 1 && static_cast<unsigned char>(bytes[0]) <= 32);
        return;
    }
    if (const PredefinedEntity* predefined = FindPredefinedEntity(name)) {
        AddDecoded(&predefined->character, 1, false);
        return;
    }
    Entity& e = ResolveEntity(at, name, false);
    if (entities_.size() >= static_cast<std::size_t>(kMaxEntityDepth))
        Fail(at, "entity references nested deeper than 32 levels");
    entities_.push_back({p_, end_, anchor_, &e, name, stack_.size()});
    e.inUse = true;
    // Only the outermost reference sets anchor_, so errors anywhere in nested entity text are
    // reported at the reference in the document.
    if (!anchor_)
        anchor_ = at;
    p_ = e.value.data();
    end_ = p_ + e.value.size();
}

// ---- Attributes ----

std::string_view Parser::ValueWithReferences(const char* open) {
    // Reads a value that holds references, open being its quote. Text between references goes into
    // valueBuffer_ with each expansion. A stored tree gets the whole decoded value copied to the
    // arena; in a compact tree the result is only the text after the last reference, which
    // StartTag uses only to see that it differs from the raw value.
    const char quote = *open;
    const char* s = open + 1;
    bool decoded = false;
    for (;;) {
        if (AtEnd())
            Fail(open, "unterminated attribute value");
        const char c = *p_;
        if (c == quote)
            break;
        if (c == '<')
            Fail(p_, "'<' in attribute value");
        if (c != '&') {
            p_ = FindChecked(PassSuspect(p_), quote, '&', '<');
            continue;
        }
        if (!decoded) {
            valueBuffer_.clear();
            decoded = true;
        }
        valueBuffer_.append(s, static_cast<std::size_t>(p_ - s));
        AttributeReference(1, valueBuffer_);
        s = p_;
        p_ = FindChecked(p_, quote, '&', '<');
    }
    std::string_view value(s, static_cast<std::size_t>(p_ - s));
    ++p_;
    // A compact tree reads the value again from the document when asked for it.
    if (decoded && store_) {
        valueBuffer_.append(value);
        value = arena_.Copy(valueBuffer_);
    }
    return value;
}

// Appends one reference's expansion to out and leaves p_ after it. An entity's text is copied as
// it stands up to each '&', whose reference is expanded one level deeper; depth starts at 1, so a
// 33rd nested level fails.
void Parser::AttributeReference(int depth, std::string& out) {
    const char* const at = p_;
    char bytes[4];
    std::string_view name;
    if (const int n = ScanReference(bytes, name)) {
        out.append(bytes, static_cast<std::size_t>(n));
        return;
    }
    if (const PredefinedEntity* predefined = FindPredefinedEntity(name)) {
        out.push_back(predefined->character);
        return;
    }
    Entity& entity = ResolveEntity(at, name, true);
    if (depth > kMaxEntityDepth)
        Fail(at, "entity references nested deeper than 32 levels");
    const EntityScope scope(*this, at, entity);
    while (!AtEnd()) {
        const void* amp = std::memchr(p_, '&', static_cast<std::size_t>(end_ - p_));
        const char* stop = amp ? static_cast<const char*>(amp) : end_;
        out.append(p_, static_cast<std::size_t>(stop - p_));
        p_ = stop;
        if (!AtEnd())
            AttributeReference(depth + 1, out);
    }
}

// Up to 16 attributes are compared pair by pair, at most 120 comparisons; more go through a hash
// set. The error points at the later of the two names.
void Parser::CheckDuplicatesOfSeveral() {
    const std::size_t n = attrs_.size();
    if (n <= 16) {
        for (std::size_t i = 1; i < n; ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (SameName(attrs_[i].name, attrs_[j].name))
                    Fail(attrs_[i].name.data(), Quoted("duplicate attribute ", attrs_[i].name));
        return;
    }
    std::unordered_set<std::string_view> seen;
    seen.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        if (!seen.insert(attrs_[i].name).second)
            Fail(attrs_[i].name.data(), Quoted("duplicate attribute ", attrs_[i].name));
}

// Appends, in declaration order, each default for this element whose name the tag does not give,
// comparing names exactly.
void Parser::ApplyDefaults(std::string_view element) {
    const auto it = defaults_.find(element);
    if (it == defaults_.end())
        return;
    for (const DefaultAttribute& d : it->second) {
        const bool present =
            std::any_of(attrs_.begin(), attrs_.end(), [&](const Attribute& a) { return a.name == d.name; });
        if (!present)
            attrs_.push_back({d.name, d.value});
    }
}

} // namespace xml::detail
