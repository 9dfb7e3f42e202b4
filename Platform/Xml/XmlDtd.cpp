// The parser's reading of the document type declaration: the internal subset's declarations, the
// entities it declares and the attribute defaults.
#include "XmlParser.h"

#include <algorithm>

namespace xml::detail {

// Reads a document type declaration from its '<' and checks its syntax. The type name and any
// external identifier are read and dropped; only the internal subset's declarations reach the
// parser's tables. An external identifier is looked for only after white space.
void Parser::ParseDoctype() {
    const char* const start = p_;
    p_ += 9;
    RequireSpace("after DOCTYPE");
    ScanName("document type name expected");
    const bool space = SkipSpace();
    if (space && ExternalId(false))
        SkipSpace();
    // The internal subset, if present, is read up to its ']', and white space after it is skipped
    // before the '>'.
    if (!AtEnd() && *p_ == '[') {
        ++p_;
        ParseInternalSubset(false);
        SkipSpace();
    }
    // An input that ends here is reported at the declaration's start rather than at the end of the
    // document.
    if (AtEnd())
        Fail(start, "unterminated document type declaration");
    Expect('>', "'>' expected at the end of the document type declaration");
}

// Reads markup declarations until the subset's ']', or, when inParameterEntity, until the end of
// the entity's text; there a ']' is not an end and fails as a misplaced declaration. start is the
// '[' just read, where an unterminated subset is reported.
void Parser::ParseInternalSubset(bool inParameterEntity) {
    const char* const start = p_ - 1;
    for (;;) {
        SkipSpace();
        if (AtEnd()) {
            if (inParameterEntity)
                return;
            Fail(start, "unterminated internal subset");
        }
        if (*p_ == ']' && !inParameterEntity) {
            ++p_;
            return;
        }
        if (*p_ == '%')
            ParameterEntityReference(parameterDepth_);
        else if (Starts("<!--"))
            SkipComment();
        else if (Starts("<?"))
            SkipProcessingInstruction(false);
        else if (Starts("<!ELEMENT"))
            ElementDecl();
        else if (Starts("<!ATTLIST"))
            AttlistDecl();
        else if (Starts("<!ENTITY"))
            EntityDecl();
        else if (Starts("<!NOTATION"))
            NotationDecl();
        else
            Fail(p_, "markup declaration expected");
    }
}

// Expands "%name;" between declarations. An entity that is not internal is not read, and unless
// the document is standalone every later ATTLIST default and ENTITY declaration is then dropped
// through declarationsIgnored_. An internal one is refused when flagged inUse or beyond
// kMaxEntityDepth levels, and its text is read as declarations within an EntityScope.
void Parser::ParameterEntityReference(int depth) {
    const char* const at = p_;
    ++p_;
    const std::string_view name = ScanName("parameter entity name expected");
    Expect(';', Quoted("';' expected after parameter entity name ", name));
    const auto it = parameter_.find(name);
    if (it == parameter_.end())
        Fail(at, Quoted("undefined parameter entity ", name));
    Entity& e = it->second;
    if (e.kind != EntityKind::Internal) {
        // Not read: what it declares is unknown, so later declarations may not be relied on.
        if (!standalone_)
            declarationsIgnored_ = true;
        return;
    }
    if (e.inUse)
        Fail(at, Quoted("recursive reference to parameter entity ", name));
    if (depth >= kMaxEntityDepth)
        Fail(at, "entity references nested deeper than 32 levels");
    // Each use counts its whole text: a 200-byte entity referenced five times adds 1000 bytes to
    // the running total.
    CountExpansion(at, e.value.size());
    const EntityScope scope(*this, at, e);
    ++parameterDepth_;
    ParseInternalSubset(true);
    --parameterDepth_;
}

// Checks "<!ELEMENT name model>" and keeps nothing of it.
void Parser::ElementDecl() {
    const char* const start = p_;
    p_ += 9;
    RequireSpace("after ELEMENT");
    ScanName("element name expected");
    RequireSpace("before the content model");
    if (!Keyword("EMPTY") && !Keyword("ANY"))
        ContentModel();
    SkipSpace();
    if (AtEnd())
        Fail(start, "unterminated element declaration");
    Expect('>', "'>' expected at the end of the element declaration");
}

// Checks a content model from its '('. A mixed model is "(#PCDATA)" with an optional '*', or
// "(#PCDATA|a|b)*", where the '*' is required once names follow. Otherwise groups holds one
// separator per open group, set by the group's first '|' or ',' and required of the rest. For
// "(a,(b|c)*)" the outer group takes ',', the inner one '|' and the suffix '*', and the last ')'
// empties groups and returns.
void Parser::ContentModel() {
    Expect('(', "content model expected");
    SkipSpace();
    if (Starts("#PCDATA")) {
        p_ += 7;
        SkipSpace();
        if (!AtEnd() && *p_ == ')') {
            ++p_;
            if (!AtEnd() && *p_ == '*')
                ++p_;
            return;
        }
        while (!AtEnd() && *p_ == '|') {
            ++p_;
            SkipSpace();
            ScanName("element name expected in mixed content model");
            SkipSpace();
        }
        if (!Starts(")*"))
            Fail(p_, "')*' expected at the end of a mixed content model");
        p_ += 2;
        return;
    }
    const auto suffix = [this] {
        if (!AtEnd() && (*p_ == '?' || *p_ == '*' || *p_ == '+'))
            ++p_;
    };
    // One separator per open group: none yet, '|' or ','.
    std::vector<char> groups{'\0'};
    for (;;) {
        SkipSpace();
        if (!AtEnd() && *p_ == '(') {
            // The count includes the outermost group, so the depth is bounded before the stack
            // grows.
            if (groups.size() >= kMaxContentModelDepth)
                Fail(p_, "content model nested too deeply");
            ++p_;
            groups.push_back('\0');
            continue;
        }
        ScanName("element name expected in content model");
        suffix();
        for (;;) {
            SkipSpace();
            if (AtEnd())
                Fail(p_, "unterminated content model");
            const char c = *p_;
            if (c == ')') {
                ++p_;
                suffix();
                groups.pop_back();
                if (groups.empty())
                    return;
                continue;
            }
            if (c != '|' && c != ',')
                Fail(p_, "'|', ',' or ')' expected in content model");
            if (groups.back() != '\0' && groups.back() != c)
                Fail(p_, "'|' and ',' mixed in one group of a content model");
            groups.back() = c;
            ++p_;
            break;
        }
    }
}

// Reads "(x|y|...)" from its '(' and leaves p_ after the ')': notation names when names is set,
// name tokens otherwise. At least one item is required, and each '|' must be followed by another.
void Parser::Alternatives(bool names) {
    ++p_;
    for (;;) {
        SkipSpace();
        if (names)
            ScanName("notation name expected");
        else
            ScanNmtoken();
        SkipSpace();
        if (!AtEnd() && *p_ == ')')
            break;
        Expect('|', "'|' or ')' expected in an enumerated attribute type");
    }
    ++p_;
}

// Reads "<!ATTLIST element definitions>". A definition with #REQUIRED or #IMPLIED keeps nothing;
// one with a literal, plain or after #FIXED, records it as a default for the element unless
// declarationsIgnored_ is set.
void Parser::AttlistDecl() {
    const char* const start = p_;
    p_ += 9;
    RequireSpace("after ATTLIST");
    const std::string_view element = ScanName("element name expected");
    for (;;) {
        const bool space = SkipSpace();
        if (AtEnd())
            Fail(start, "unterminated attribute-list declaration");
        if (*p_ == '>') {
            ++p_;
            return;
        }
        // Each definition needs white space before it, while the closing '>' may follow the last
        // one directly.
        if (!space)
            Fail(p_, "white space expected before an attribute definition");
        const std::string_view name = ScanName("attribute name expected");
        RequireSpace("after the attribute name");
        if (!AtEnd() && *p_ == '(') {
            Alternatives(false);
        } else if (Keyword("NOTATION")) {
            RequireSpace("after NOTATION");
            if (AtEnd() || *p_ != '(')
                Fail(p_, "'(' expected after NOTATION");
            Alternatives(true);
        } else if (!Keyword("CDATA") && !Keyword("IDREFS") && !Keyword("IDREF") && !Keyword("ID") &&
                   !Keyword("ENTITY") && !Keyword("ENTITIES") && !Keyword("NMTOKENS") &&
                   !Keyword("NMTOKEN")) {
            // No type keyword matched; where one keyword begins another (IDREFS, IDREF, ID;
            // NMTOKENS, NMTOKEN) the longer was tried first.
            Fail(p_, "attribute type expected");
        }
        RequireSpace("before the default declaration");
        if (!AtEnd() && *p_ == '#') {
            ++p_;
            if (Keyword("REQUIRED") || Keyword("IMPLIED"))
                continue;
            if (!Keyword("FIXED"))
                Fail(p_, "#REQUIRED, #IMPLIED or #FIXED expected");
            RequireSpace("after #FIXED");
        }
        const std::string_view value = AttributeValue();
        if (declarationsIgnored_)
            continue;
        // When an attribute is defined again for the same element, the first default is kept.
        std::vector<DefaultAttribute>& list = defaults_[element];
        if (std::none_of(list.begin(), list.end(), [&](const DefaultAttribute& d) { return d.name == name; }))
            list.push_back({name, value});
    }
}

// Reads "<!ENTITY [%] name definition>". A quoted definition gives an internal entity with
// EntityValue's text; an external identifier gives an external entity, or an unparsed one when a
// general entity has NDATA and a notation name after white space. Nothing is recorded while
// declarationsIgnored_ is set.
void Parser::EntityDecl() {
    const char* const start = p_;
    p_ += 8;
    RequireSpace("after ENTITY");
    bool parameter = false;
    if (!AtEnd() && *p_ == '%') {
        ++p_;
        parameter = true;
        RequireSpace("after '%'");
    }
    const std::string_view name = ScanName("entity name expected");
    RequireSpace("after the entity name");
    Entity entity;
    if (!AtEnd() && (*p_ == '"' || *p_ == '\'')) {
        entity.value = EntityValue();
    } else {
        if (!ExternalId(false))
            Fail(p_, "entity value or external identifier expected");
        entity.kind = EntityKind::External;
        const bool space = SkipSpace();
        if (space && !parameter && Keyword("NDATA")) {
            RequireSpace("after NDATA");
            ScanName("notation name expected");
            entity.kind = EntityKind::Unparsed;
        }
    }
    SkipSpace();
    if (AtEnd())
        Fail(start, "unterminated entity declaration");
    Expect('>', "'>' expected at the end of the entity declaration");
    if (declarationsIgnored_)
        return;
    // The first declaration of a name counts.
    (parameter ? parameter_ : general_).emplace(name, entity);
}

// Checks "<!NOTATION name id>"; ExternalId(true) lets a public identifier stand without a system
// literal.
void Parser::NotationDecl() {
    const char* const start = p_;
    p_ += 10;
    RequireSpace("after NOTATION");
    ScanName("notation name expected");
    RequireSpace("after the notation name");
    if (!ExternalId(true))
        Fail(p_, "external or public identifier expected");
    SkipSpace();
    if (AtEnd())
        Fail(start, "unterminated notation declaration");
    Expect('>', "'>' expected at the end of the notation declaration");
}

// Returns the text between matching quotes, undecoded, and leaves p_ after the closing one;
// FindCheckingCharacters checks each byte on the way, so a forbidden character fails there.
std::string_view Parser::QuotedLiteral(std::string_view what) {
    if (AtEnd() || (*p_ != '"' && *p_ != '\''))
        Fail(p_, Quoted("quoted ", what, " expected"));
    const char quote = *p_;
    const char* const open = p_++;
    const char* const close = FindCheckingCharacters(quote, open, Quoted("unterminated ", what));
    const std::string_view literal(p_, static_cast<std::size_t>(close - p_));
    p_ = close + 1;
    return literal;
}

// Reads SYSTEM with its literal, or PUBLIC with an identifier and a system literal, and returns
// true; false when neither keyword stands at p_. With publicIdAlone the system literal may be left
// out.
bool Parser::ExternalId(bool publicIdAlone) {
    if (Keyword("SYSTEM")) {
        RequireSpace("after SYSTEM");
        QuotedLiteral("system literal");
        return true;
    }
    if (!Keyword("PUBLIC"))
        return false;
    RequireSpace("after PUBLIC");
    const char* const at = p_;
    const std::string_view pubid = QuotedLiteral("public identifier");
    for (const char c : pubid)
        if (!Is(c, kPubidChar))
            Fail(at, "invalid character in public identifier");
    // Kept so that a public identifier standing alone can put p_ back just after its closing
    // quote, leaving the white space to the caller.
    const char* const afterPubid = p_;
    const bool space = SkipSpace();
    if (space && !AtEnd() && (*p_ == '"' || *p_ == '\''))
        QuotedLiteral("system literal");
    else if (publicIdAlone)
        p_ = afterPubid;
    else
        Fail(p_, "system literal expected after the public identifier");
    return true;
}

// The replacement text of an internal entity: character references are replaced, entity references
// are kept for when the entity is used, parameter-entity references are refused (the internal subset
// does not allow them inside declarations).
std::string_view Parser::EntityValue() {
    // For "a&#65;&b;" with p_ at the opening quote the result is "aA&b;": the character reference
    // is decoded and "&b;" is kept as written, to be looked up only when the entity is used.
    const char quote = *p_;
    const char* const open = p_++;
    std::string value;
    for (;;) {
        if (AtEnd())
            Fail(open, "unterminated entity value");
        const char c = *p_;
        if (c == quote) {
            ++p_;
            break;
        }
        if (c == '%')
            Fail(p_, "parameter-entity reference inside a declaration of the internal subset");
        // Bytes flagged by IsSuspect go through PassSuspect, which fails on forbidden ones, before
        // being copied.
        if (c != '&') {
            if (IsSuspect(c))
                PassSuspect(p_);
            value.push_back(c);
            ++p_;
            continue;
        }
        const char* const at = p_;
        char bytes[4];
        std::string_view name;
        if (const int n = ScanReference(bytes, name))
            value.append(bytes, static_cast<std::size_t>(n));
        else
            value.append(at, static_cast<std::size_t>(p_ - at));
    }
    return arena_.Copy(value, true);
}

} // namespace xml::detail
