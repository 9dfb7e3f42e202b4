// The parser of the XML reader: reads one document into a tree and checks that it is well-formed.
// Its member functions are defined in two files: XmlParser.cpp (the prolog, the content, attributes
// and references) and XmlDtd.cpp (the document type declaration).
#pragma once

#include "ResString.h"
#include "RtlStrings.h"
#include "XmlArena.h"
#include "XmlDocument.h"
#include "XmlScanning.h"
#include "XmlStoredElement.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace xml::detail {

// How far the reader goes before it calls a document hostile.
inline constexpr std::size_t kMaxElementDepth = 1000;
inline constexpr int kMaxEntityDepth = 32;
inline constexpr std::size_t kMinExpansionBudget = std::size_t{1} << 20;
inline constexpr std::size_t kExpansionBudgetPerInputByte = 8;
inline constexpr std::size_t kMaxContentModelDepth = 1000;

// The text of a message that names something in quotes: before 'name' after.
std::string Quoted(std::string_view before, std::string_view name, std::string_view after = {});

// Reads one document into a tree. Positions are pointers into the buffer being scanned: the document
// or the replacement text of an entity. While an entity's text is read, errors are reported at the
// reference in the document that led there.
class Parser {
public:
    using Element = TXmlElement;
    using Attribute = TXmlElement::Attribute;
    using Piece = TXmlElement::Piece;
    using Stored = TXmlElement::Stored;

    Parser(const char* begin, const char* end, Arena& arena)
        : base_(begin), docEnd_(end), p_(begin), end_(end), arena_(arena),
          expansionBudget_(std::max(kMinExpansionBudget,
                                    kExpansionBudgetPerInputByte * static_cast<std::size_t>(end - begin))) {}

    const Element* Parse(AnsiString& version, AnsiString& encoding);

private:
    enum class EntityKind { Internal, External, Unparsed };
    struct Entity {
        std::string_view value; // the replacement text, followed by the sentinel
        EntityKind kind = EntityKind::Internal;
        bool inUse = false;
    };
    struct DefaultAttribute {
        std::string_view name;
        std::string_view value;
    };
    // An open element.
    struct Frame {
        Element* element;
        const Piece** pieceTail;
        const Element** childTail;
        const char* start;
        const Element* lastChild;
    };
    // Reads an entity's replacement text for as long as it lives, then returns to where it was.
    class EntityScope {
    public:
        EntityScope(Parser& parser, const char* reference, Entity& entity)
            : parser_(parser), entity_(entity), p_(parser.p_), end_(parser.end_), anchor_(parser.anchor_) {
            if (!parser.anchor_)
                parser.anchor_ = reference;
            entity.inUse = true;
            parser.p_ = entity.value.data();
            parser.end_ = parser.p_ + entity.value.size();
        }
        ~EntityScope() {
            entity_.inUse = false;
            parser_.p_ = p_;
            parser_.end_ = end_;
            parser_.anchor_ = anchor_;
        }
        EntityScope(const EntityScope&) = delete;
        EntityScope& operator=(const EntityScope&) = delete;

    private:
        Parser& parser_;
        Entity& entity_;
        const char* p_;
        const char* end_;
        const char* anchor_;
    };
    // The place to return to when an entity's replacement text in content is read to its end.
    struct EntityFrame {
        const char* p;
        const char* end;
        const char* anchor;
        Entity* entity;
        std::string_view name;
        std::size_t depth;
    };

    [[noreturn]] void Fail(const char* at, std::string_view detail) const;

    bool AtEnd() const { return p_ >= end_; }
    bool Starts(std::string_view s) const {
        return static_cast<std::size_t>(end_ - p_) >= s.size() && std::memcmp(p_, s.data(), s.size()) == 0;
    }
    bool SkipSpace() {
        const char* const s = p_;
        p_ = SkipWhile(s, kSpace);
        return p_ != s;
    }
    void RequireSpace(std::string_view what) {
        if (!SkipSpace())
            Fail(p_, std::string("white space expected ").append(what));
    }
    void Expect(char c, std::string_view what) {
        if (AtEnd() || *p_ != c)
            Fail(p_, what);
        ++p_;
    }
    std::string_view ScanName(std::string_view what) {
        const char* s = p_;
        if (AtEnd() || !Is(*p_, kNameStart))
            Fail(p_, what);
        // A first byte beyond ASCII stops the scan where it starts, and is read with the rest.
        p_ = SkipNameChars<true>(s);
        if (Beyond(*p_)) [[unlikely]]
            p_ = SkipNameBeyondAscii(s, true);
        return {s, static_cast<std::size_t>(p_ - s)};
    }
    std::string_view ScanNmtoken() {
        const char* s = p_;
        p_ = SkipNameChars<true>(s);
        if (Beyond(*p_)) [[unlikely]]
            p_ = SkipNameBeyondAscii(s, false);
        if (p_ == s)
            Fail(p_, "name token expected");
        return {s, static_cast<std::size_t>(p_ - s)};
    }
    static bool Beyond(char c) { return static_cast<signed char>(c) < 0; } // beyond ASCII
    // The end of the name (or, without `name`, the name token) that starts at s and holds bytes beyond
    // ASCII, read a character at a time: each must be a name character in well-formed UTF-8, and the
    // first of a name a name start character.
    const char* SkipNameBeyondAscii(const char* s, bool name) const;
    // At a byte where a checked scan (Find<true>) stopped, other than those it looked for: fails at a
    // character that XML does not allow, else gives the position after the byte.
    const char* PassSuspect(const char* at) const;
    // The first c from p_ on, the characters before it checked; fails at start with `unterminated`
    // where the end comes first. c is not '<'.
    const char* FindCheckingCharacters(char c, const char* start, std::string_view unterminated) const;
    [[noreturn]] void FailChar(const char* at, const TResStringRec& message, std::uint32_t c) const;
    bool Keyword(std::string_view word) {
        if (!Starts(word) || Is(p_[word.size()], kNameChar))
            return false;
        p_ += word.size();
        return true;
    }

    // Prolog, content, epilog.
    void ParseProlog(AnsiString& version, AnsiString& encoding);
    void ParseXmlDeclaration(AnsiString& version, AnsiString& encoding);
    void ParseContent();
    void ParseEpilog();
    void SkipComment();
    // At "<?"; returns the target.
    std::string_view SkipProcessingInstruction(bool declarationAllowed);
    void StartTag();
    void EndTag();
    void CData();
    void ContentReference();
    void EndOfEntity();

    // Character data of the element being read: a run grows until markup ends it. Only a stored
    // tree keeps it.
    void AddText(const char* s, std::size_t n, bool blank) {
        if (n == 0 || !store_)
            return;
        if (!runOpen_) {
            runOpen_ = true;
            runBuffered_ = false;
            runBlank_ = blank;
            runText_ = s;
            runSize_ = n;
            return;
        }
        AddDecoded(s, n, blank);
    }
    void AddDecoded(const char* s, std::size_t n, bool blank) {
        if (!store_)
            return;
        if (!runOpen_) {
            runOpen_ = true;
            runBlank_ = true;
            runBuffer_.clear();
        } else if (!runBuffered_) {
            runBuffer_.assign(runText_, runSize_);
        }
        runBuffered_ = true;
        runBlank_ = runBlank_ && blank;
        runBuffer_.append(s, n);
    }
    void FlushText();
    void AddTextPiece(std::string_view text);

    // References.
    // At '&': the character reference's UTF-8 bytes in out (returns their number), or 0 for an entity
    // reference, whose name is then in name. p_ is moved past the ';'.
    int ScanReference(char* out, std::string_view& name);
    Entity& ResolveEntity(const char* at, std::string_view name, bool inAttribute);
    // At '&' in an attribute value: appends what the reference stands for, entities expanded.
    void AttributeReference(int depth, std::string& out);
    std::string_view AttributeValue();
    // The rest of the value that opens at `open`, from the first '&' or '<' in it, at p_.
    std::string_view ValueWithReferences(const char* open);
    void CheckDuplicates() {
        if (attrs_.size() == 2 && !SameName(attrs_[0].name, attrs_[1].name))
            return;
        if (attrs_.size() >= 2)
            CheckDuplicatesOfSeveral();
    }
    void CheckDuplicatesOfSeveral();
    void ApplyDefaults(std::string_view element);

    // The document type declaration.
    void ParseDoctype();
    void ParseInternalSubset(bool inParameterEntity);
    void ParameterEntityReference(int depth);
    void ElementDecl();
    void ContentModel();
    void AttlistDecl();
    // At '(' of an enumerated attribute type: name tokens, or notation names, separated by '|'.
    void Alternatives(bool names);
    void EntityDecl();
    void NotationDecl();
    std::string_view QuotedLiteral(std::string_view what);
    // ExternalID, or PublicID alone when publicIdAlone; false when neither keyword is here.
    bool ExternalId(bool publicIdAlone);
    std::string_view EntityValue();
    void CountExpansion(const char* at, std::size_t bytes);

    const char* const base_;
    const char* const docEnd_;
    const char* p_;
    const char* end_;
    const char* anchor_ = nullptr; // where the outermost entity reference being read starts
    Arena& arena_;

    std::vector<Frame> stack_;
    std::vector<EntityFrame> entities_;
    const Element* root_ = nullptr;

    // Whether the elements keep their attributes and content pieces: in a document whose DTD
    // declares general entities or attribute defaults, which a reading of the bytes alone cannot
    // resolve. Attribute values read before the root (defaults in the DTD) are always kept.
    bool store_ = true;
    bool runOpen_ = false;
    bool runBuffered_ = false;
    bool runBlank_ = true;
    const char* runText_ = nullptr;
    std::size_t runSize_ = 0;
    std::string runBuffer_;

    std::vector<Attribute> attrs_;
    std::string valueBuffer_;

    std::unordered_map<std::string_view, Entity> general_;
    std::unordered_map<std::string_view, Entity> parameter_;
    std::unordered_map<std::string_view, std::vector<DefaultAttribute>> defaults_;
    bool standalone_ = false;
    bool declarationsIgnored_ = false; // after a reference to a parameter entity that is not read
    int parameterDepth_ = 0;
    std::size_t expanded_ = 0;
    const std::size_t expansionBudget_;
};

// Most values hold no reference: they end at the first quote like the opening one, read here; the
// others are read by ValueWithReferences.
[[gnu::always_inline]] inline std::string_view Parser::AttributeValue() {
    if (AtEnd() || (*p_ != '"' && *p_ != '\''))
        Fail(p_, "attribute value must be quoted");
    const char* const open = p_;
    // Each quote a constant of its own scan, which is then set up once for all values.
    p_ = *open == '"' ? FindChecked(open + 1, '"', '&', '<') : FindChecked(open + 1, '\'', '&', '<');
    if (*p_ != *open)
        return ValueWithReferences(open);
    ++p_;
    return {open + 1, static_cast<std::size_t>(p_ - open - 2)};
}

} // namespace xml::detail
