// The characters XML 1.0 allows, place by place: raw control characters and U+FFFE / U+FFFF in text,
// attribute values, comments, processing instructions, CDATA sections and the DTD's literals; the
// same as character references; the characters of names. Each refusal names the line and column of
// the character at fault. Bytes that are not UTF-8 at all stay the reader's caller's business in
// text and attribute values, and are refused in names.
#include "XmlDocument.h"
#include "XmlSyntaxError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A document with `fault` put where `place` has '@', and where the fault stands: its line and column.
struct Placed {
    std::string xml;
    // Line and column of the fault's first byte, both counted from 1; columns count bytes.
    int line = 1;
    int column = 1;
};

Placed Put(std::string_view place, std::string_view fault) {
    const std::size_t at = place.find('@');
    Placed p{std::string(place.substr(0, at)).append(fault).append(place.substr(at + 1))};
    const std::size_t lineStart = place.rfind('\n', at);
    p.line = 1 + static_cast<int>(std::count(place.begin(), place.begin() + static_cast<long>(at), '\n'));
    p.column = static_cast<int>(lineStart == std::string_view::npos ? at + 1 : at - lineStart);
    return p;
}

// The document as it is (a compact tree) and, unless it has a DOCTYPE of its own, behind one that
// declares an entity (a stored tree, whose scans of character data differ), one line further down.
std::vector<Placed> BothTrees(const Placed& p) {
    // A document can have only one DOCTYPE, so one that has its own goes in only as it stands.
    if (p.xml.find("<!DOCTYPE") != std::string::npos)
        return {p};
    // The prefix ends in a line feed, so the fault moves down one line and keeps its column.
    return {p, {"<!DOCTYPE any [<!ENTITY unused ''>]>\n" + p.xml, p.line + 1, p.column}};
}

// %04X pads to four hex digits and widens past them: 0x1 gives U+0001, and 0xF0000 gives U+F0000.
std::string CharacterName(unsigned code) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", code);
    return name;
}

// Fails when the load succeeds or when the message differs; an exception of another type leaves
// the function and fails the test.
void ExpectRefused(const Placed& p, const std::string& detail) {
    xml::TXmlDocument doc;
    try {
        doc.LoadXml(p.xml);
        ADD_FAILURE() << "accepted: " << testing::PrintToString(p.xml);
    } catch (const EXmlSyntaxError& e) {
        EXPECT_EQ(e.Message(), "XML syntax error at line " + std::to_string(p.line) + ", column " +
                                   std::to_string(p.column) + ": " + detail)
            << testing::PrintToString(p.xml);
    }
    // A refused load must leave the document without a root, whatever it had read before the
    // fault.
    EXPECT_EQ(doc.DocumentElement(), nullptr);
}

// Where characters stand in a document; '@' marks the place.
struct Place {
    // Used as the test-name suffix, so it holds only letters and digits.
    const char* name;
    const char* xml;
};

// Each place puts '@' where a different scan reads. Runs longer than sixteen bytes move it past a
// block, the "\r\n\t" places check that columns restart after each line end, and the DOCTYPE
// places put it inside declarations, which BothTrees leaves as they are.
const Place kPlaces[] = {
    {"Text", "<r>ab@cd</r>"},
    {"TextAfterSixteenBytes", "<r>0123456789abcdefghij@</r>"},
    {"TextOnTheSecondLine", "<r>\n  x@</r>"},
    {"TextAfterLineEndsAndTabs", "<r>\t\r\n\t0123456789abc\r\n\t@</r>"},
    {"TextAfterAReference", "<r>&amp;@</r>"},
    {"TextAfterABracket", "<r>]@</r>"},
    {"TextOfAChild", "<r><s a='1'>@</s></r>"},
    {"TextFromAnEntity", "<!DOCTYPE r [<!ENTITY e 'x@'>]><r>&e;</r>"},
    {"AttributeInDoubleQuotes", "<r a=\"x@\"/>"},
    {"AttributeInSingleQuotes", "<r a='@'/>"},
    {"AttributeAfterSixteenBytes", "<r a='0123456789abcdefghij@'/>"},
    {"AttributeAfterLineEndsAndTabs", "<r a='\t\r\n\t0123456789abc\r\n\t@'/>"},
    {"AttributeAfterAReference", "<r a='&lt;@'/>"},
    {"SecondAttribute", "<r a='1'\n   b='2@'/>"},
    {"AttributeDefault", "<!DOCTYPE r [<!ATTLIST r a CDATA 'x@'>]><r/>"},
    {"Comment", "<r><!-- x@ --></r>"},
    {"CommentBeforeTheRoot", "<!--@--><r/>"},
    {"CommentAfterTheRoot", "<r/><!--@-->"},
    {"CommentInTheDtd", "<!DOCTYPE r [<!--@-->]><r/>"},
    {"CommentAfterLineEndsAndTabs", "<r><!--\t\r\n\t0123456789ab\r\n\t@--></r>"},
    {"ProcessingInstruction", "<r><?pi x@?></r>"},
    {"ProcessingInstructionBeforeTheRoot", "<?pi @?><r/>"},
    {"ProcessingInstructionInTheDtd", "<!DOCTYPE r [<?pi @?>]><r/>"},
    {"CData", "<r><![CDATA[x@]]></r>"},
    {"CDataAfterSixteenBytes", "<r><![CDATA[0123456789abcdefghij@]]></r>"},
    {"SystemLiteral", "<!DOCTYPE r SYSTEM 'x@'><r/>"},
};

// Lets gtest print a place by its name rather than by its bytes.
void PrintTo(const Place& p, std::ostream* os) {
    *os << p.name;
}

// ---- Raw characters that XML does not allow ----

struct Forbidden {
    // Pointer and length rather than a C string, because U+0000 is one of the characters and would
    // end a C string at once.
    const char* bytes;
    std::size_t size;
    unsigned code;
};

// Every C0 control but TAB, LF and CR, and the UTF-8 bytes of U+FFFE and U+FFFF.
std::vector<Forbidden> ForbiddenCharacters() {
    // The loop stops before the literal's own terminating zero but keeps the "\x00" written in it,
    // giving 29 single-byte characters.
    static const char kControls[] = "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x0B\x0C\x0E\x0F\x10\x11\x12\x13"
                                    "\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F";
    std::vector<Forbidden> all;
    for (std::size_t i = 0; i + 1 < sizeof kControls; ++i)
        all.push_back({kControls + i, 1, static_cast<unsigned char>(kControls[i])});
    all.push_back({"\xEF\xBF\xBE", 3, 0xFFFE});
    all.push_back({"\xEF\xBF\xBF", 3, 0xFFFF});
    return all;
}

class RawCharacters : public testing::TestWithParam<Place> {};

// Each of the 31 characters goes into the place, in both trees, and must be refused at its own
// line and column.
TEST_P(RawCharacters, RefusedAtTheirPlace) {
    for (const Forbidden& c : ForbiddenCharacters())
        for (const Placed& p : BothTrees(Put(GetParam().xml, std::string_view(c.bytes, c.size))))
            ExpectRefused(p, "character " + CharacterName(c.code) + " is not allowed in XML documents");
}

INSTANTIATE_TEST_SUITE_P(Xml, RawCharacters, testing::ValuesIn(kPlaces),
                         [](const auto& info) { return info.param.name; });

// Their neighbours are allowed, and so are bytes that are not UTF-8 (a text in code page 1251, a
// sequence cut short): the reader passes them on as they stand.
struct Allowed {
    const char* name;
    std::string bytes;
};

void PrintTo(const Allowed& a, std::ostream* os) {
    *os << a.name;
}

class AllowedCharacters : public testing::TestWithParam<Allowed> {};

// Each character is read in text, attribute values, CDATA, an entity, an attribute default, and
// beside a comment and a processing instruction. It must come out as it stands, and nothing may be
// refused.
TEST_P(AllowedCharacters, ReadAsTheyStand) {
    const std::string& c = GetParam().bytes;
    const std::string value = "x" + c + "y";
    struct Reading {
        const char* place;
        bool attribute; // else the root's text
        std::string expected;
    };
    // Where the character ends a long run, nothing follows it, so the expected value is the run
    // plus the character. Beside a comment or a processing instruction the character is not text
    // at all: "x" and "y" are two pieces joined with one space.
    const Reading readings[] = {
        {"<r>x@y</r>", false, value},
        {"<r>0123456789abcdefghij@</r>", false, "0123456789abcdefghij" + c},
        {"<r a='x@y'/>", true, value},
        {"<r a='0123456789abcdefghij@'/>", true, "0123456789abcdefghij" + c},
        {"<r><![CDATA[x@y]]></r>", false, value},
        {"<!DOCTYPE r [<!ENTITY e 'x@y'>]><r>&e;</r>", false, value},
        {"<!DOCTYPE r [<!ATTLIST r a CDATA 'x@y'>]><r/>", true, value},
        {"<r>x<!--@-->y</r>", false, "x y"},
        {"<r>x<?pi @?>y</r>", false, "x y"},
    };
    for (const Reading& r : readings)
        for (const Placed& p : BothTrees(Put(r.place, c))) {
            xml::TXmlDocument doc;
            try {
                doc.LoadXml(p.xml);
            } catch (const EXmlSyntaxError& e) {
                ADD_FAILURE() << testing::PrintToString(p.xml) << ": " << e.Message();
                // A failed load leaves no root, so the dereference below is skipped.
                continue;
            }
            const xml::TXmlElement& root = *doc.DocumentElement();
            EXPECT_EQ(r.attribute ? root.Attr("a") : root.Text(), r.expected)
                << testing::PrintToString(p.xml);
        }
}

// Neighbours of the refused characters, and bytes that are not UTF-8, each under its name. The
// last one mixes line ends and tabs, so a long stretch of them must pass unchanged.
INSTANTIATE_TEST_SUITE_P(
    Xml, AllowedCharacters,
    testing::Values(Allowed{"Tab", "\t"}, Allowed{"LineFeed", "\n"}, Allowed{"CarriageReturn", "\r"},
                    Allowed{"Delete", "\x7F"}, Allowed{"C1Control", "\xC2\x85"},
                    Allowed{"ReplacementCharacter", "\xEF\xBF\xBD"}, Allowed{"ByteOrderMark", "\xEF\xBB\xBF"},
                    Allowed{"PrivateUse", "\xEF\xA3\xBF"}, Allowed{"FullwidthComma", "\xEF\xBC\x8C"},
                    Allowed{"FourBytes", "\xF0\x9F\x98\x80"}, Allowed{"LeadByteOfFFFxAlone", "\xEF"},
                    Allowed{"FFFxCutShort", "\xEF\xBF"}, Allowed{"CodePage1251", "\xCF\xF0\xE8\xE2\xE5\xF2"},
                    Allowed{"StrayContinuation", "\x98"},
                    Allowed{"LineEndsAndTabs", "\r\n\t\t\r\n\t\t\n\n\t\r\r\n\t\t\t\n"}),
    [](const auto& info) { return info.param.name; });

// Columns count bytes. In the first document the fault comes after "<r>ab", at column 6. In the
// second, the three-byte character before U+FFFF takes columns 4 to 6, so the fault stands at 7.
TEST(XmlCharacters, TheFirstForbiddenCharacterOfARunIsReported) {
    ExpectRefused({"<r>ab\x01\x02\x03</r>", 1, 6}, "character U+0001 is not allowed in XML documents");
    ExpectRefused({"<r>\xEF\xBF\xBD\xEF\xBF\xBF</r>", 1, 7},
                  "character U+FFFF is not allowed in XML documents");
}

// The scans that check characters read sixteen bytes at a time up to the end of the document and
// its padding, wherever the end falls among their blocks (the sanitizer build sees an overrun).
TEST(XmlCharacters, UnterminatedAtEveryLength) {
    // Each document ends inside the construct it opens.
    const std::pair<std::string, std::string> cases[] = {
        {"<r><!--", "unterminated comment"},
        {"<r><?pi ", "unterminated processing instruction"},
        {"<r><![CDATA[", "unterminated CDATA section"},
        {"<!DOCTYPE r SYSTEM '", "unterminated 'system literal'"},
        {"<r a='", "unterminated attribute value"},
        {"<r>", "unclosed element 'r'"},
    };
    // Lengths 0 to 48 put the end at every offset of three sixteen-byte blocks. Only the kind of
    // fault is checked, not where it is reported.
    for (const auto& [start, detail] : cases)
        for (std::size_t n = 0; n <= 48; ++n) {
            const std::string xml = start + std::string(n, 'x');
            xml::TXmlDocument doc;
            try {
                doc.LoadXml(xml);
                ADD_FAILURE() << "accepted: " << xml;
            } catch (const EXmlSyntaxError& e) {
                EXPECT_NE(e.Message().find(detail), std::string::npos) << xml << ": " << e.Message();
            }
        }
}

// ---- Character references ----

class ReferencesToWhatIsNoCharacter : public testing::TestWithParam<const char*> {};

TEST_P(ReferencesToWhatIsNoCharacter, RefusedAtTheAmpersand) {
    // These are the places where references are resolved: text, attribute values, a second
    // attribute on a new line, an entity value and an attribute default. Put's column falls on the
    // '&', where the fault must be reported.
    for (const char* place :
         {"<r>x@</r>", "<r a='x@'/>", "<r a='1'\n   b='x@'/>", "<!DOCTYPE r [<!ENTITY e 'x@'>]><r/>",
          "<!DOCTYPE r [<!ATTLIST r a CDATA '@'>]><r/>"})
        for (const Placed& p : BothTrees(Put(place, GetParam())))
            ExpectRefused(p, "invalid character reference");
}

// Controls, U+FFFE and U+FFFF, both ends of the surrogate range, the first code past U+10FFFF in
// hex and in decimal, and values too big for any code; the last one has nine hex digits, more than
// 32 bits hold.
INSTANTIATE_TEST_SUITE_P(Xml, ReferencesToWhatIsNoCharacter,
                         testing::Values("&#0;", "&#x0;", "&#1;", "&#8;", "&#x1F;", "&#xB;", "&#12;",
                                         "&#xFFFE;", "&#65535;", "&#xD800;", "&#xDBFF;", "&#xDC00;",
                                         "&#xDFFF;", "&#x110000;", "&#1114112;", "&#x7FFFFFFF;",
                                         "&#xFFFFFFFFF;"));

// The characters next to those, in attribute values and entity values (the text rules test them in
// character data).
TEST(XmlCharacters, ReferencesToCharactersNextToTheRefusedOnesAreRead) {
    const std::pair<const char*, std::string> cases[] = {
        {"&#9;", "\t"},
        {"&#xA;", "\n"},
        {"&#13;", "\r"},
        {"&#x20;", " "},
        {"&#xD7FF;", "\xED\x9F\xBF"},
        {"&#xE000;", "\xEE\x80\x80"},
        {"&#xFFFD;", "\xEF\xBF\xBD"},
        {"&#x10000;", "\xF0\x90\x80\x80"},
        {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
    };
    // Each reference is read in an attribute value in both trees, then through an entity used both
    // in an attribute and in text. That second document has a DOCTYPE of its own, so it is loaded
    // only once.
    for (const auto& [reference, bytes] : cases) {
        for (const Placed& p : BothTrees(Put("<r a='@'/>", reference))) {
            xml::TXmlDocument doc;
            doc.LoadXml(p.xml);
            EXPECT_EQ(doc.DocumentElement()->Attr("a"), bytes) << reference;
        }
        xml::TXmlDocument doc;
        doc.LoadXml(Put("<!DOCTYPE r [<!ENTITY e 'x@'>]><r a='&e;'>&e;</r>", reference).xml);
        EXPECT_EQ(doc.DocumentElement()->Attr("a"), "x" + bytes) << reference;
        EXPECT_EQ(doc.DocumentElement()->Text(), "x" + bytes) << reference;
    }
}

// ---- Names ----

// Where names stand; '@' is a name's place.
const Place kNamePlaces[] = {
    {"ElementName", "<@/>"},
    {"ElementNameWithAttributes", "<@ a='1'></@>"},
    {"ChildName", "<r>\n <@>x</@></r>"},
    {"AttributeName", "<r @='1'/>"},
    {"SecondAttributeName", "<r a='1' @='2'/>"},
    {"EndTagName", "<r></@>"},
    {"ProcessingInstructionTarget", "<r><?@ x?></r>"},
    {"DoctypeName", "<!DOCTYPE @><r/>"},
    {"ElementDeclaration", "<!DOCTYPE r [<!ELEMENT @ ANY>]><r/>"},
    {"ContentModel", "<!DOCTYPE r [<!ELEMENT r (s|@)*>]><r/>"},
    {"AttlistElement", "<!DOCTYPE r [<!ATTLIST @ a CDATA #IMPLIED>]><r/>"},
    {"AttlistAttribute", "<!DOCTYPE r [<!ATTLIST r @ CDATA #IMPLIED>]><r/>"},
    {"EntityDeclaration", "<!DOCTYPE r [<!ENTITY @ 'x'>]><r/>"},
    {"ParameterEntityDeclaration", "<!DOCTYPE r [<!ENTITY % @ 'x'>]><r/>"},
    {"EntityReference", "<r>&@;</r>"},
    {"EntityReferenceInAttribute", "<r a='&@;'/>"},
    {"NotationName", "<!DOCTYPE r [<!NOTATION @ SYSTEM 'n'>]><r/>"},
};

struct NameFault {
    const char* name;
    std::string before; // what stands in the name before the fault
    std::string fault;
    // The whole message after the position.
    std::string detail;
};

void PrintTo(const NameFault& f, std::ostream* os) {
    *os << f.name;
}

class BadNames : public testing::TestWithParam<NameFault> {};

TEST_P(BadNames, RefusedAtTheCharacter) {
    const NameFault& c = GetParam();
    for (const Place& place : kNamePlaces) {
        const std::string xml = place.xml;
        // The fault at the first place; later places (an end tag) hold a good name, so that the first
        // one is the one at fault.
        const std::size_t first = xml.find('@');
        // The rest of the document after the first name. Any later '@' becomes the good prefix, or
        // "n" when the prefix is empty, because an empty name would be a fault of its own.
        std::string good = xml.substr(first + 1);
        for (std::size_t at; (at = good.find('@')) != std::string::npos;)
            good.replace(at, 1, c.before.empty() ? "n" : c.before);
        // For "<@ a='1'></@>" with before "ab", the document is "<ab" + fault + " a='1'></ab>".
        // Put gives column 2 for the name, and the shift by two gives column 4, the fault's first
        // byte.
        Placed p = Put(xml.substr(0, first + 1) + good, c.before + c.fault);
        p.column += static_cast<int>(c.before.size());
        for (const Placed& each : BothTrees(p))
            ExpectRefused(each, c.detail);
    }
}

// before is empty, so the fault is the name's first character.
INSTANTIATE_TEST_SUITE_P(
    NameStartChar, BadNames,
    testing::Values(NameFault{"MultiplicationSign", "", "\xC3\x97", "character U+00D7 cannot start a name"},
                    NameFault{"DivisionSign", "", "\xC3\xB7", "character U+00F7 cannot start a name"},
                    NameFault{"MiddleDot", "", "\xC2\xB7", "character U+00B7 cannot start a name"},
                    NameFault{"CombiningGrave", "", "\xCC\x80", "character U+0300 cannot start a name"},
                    NameFault{"GreekQuestionMark", "", "\xCD\xBE", "character U+037E cannot start a name"},
                    NameFault{"Undertie", "", "\xE2\x80\xBF", "character U+203F cannot start a name"},
                    NameFault{"IdeographicSpace", "", "\xE3\x80\x80", "character U+3000 cannot start a name"},
                    NameFault{"NonCharacterFDD0", "", "\xEF\xB7\x90", "character U+FDD0 cannot start a name"},
                    NameFault{"PlaneFifteen", "", "\xF3\xB0\x80\x80",
                              "character U+F0000 cannot start a name"}),
    [](const auto& info) { return info.param.name; });

// A good prefix stands before the fault: ASCII, non-ASCII, or longer than sixteen bytes.
INSTANTIATE_TEST_SUITE_P(
    NameChar, BadNames,
    testing::Values(NameFault{"MultiplicationSign", "ab", "\xC3\x97",
                              "character U+00D7 is not allowed in a name"},
                    NameFault{"NoBreakSpace", "a", "\xC2\xA0", "character U+00A0 is not allowed in a name"},
                    NameFault{"EnQuad", "a", "\xE2\x80\x80", "character U+2000 is not allowed in a name"},
                    NameFault{"AfterCyrillic", "\xD0\x98\xD0\xBC\xD1\x8F", "\xC2\xAB",
                              "character U+00AB is not allowed in a name"},
                    NameFault{"AfterSixteenBytes", "abcdefghijklmnopqrst", "\xC3\x97",
                              "character U+00D7 is not allowed in a name"},
                    NameFault{"FFFE", "a", "\xEF\xBF\xBE", "character U+FFFE is not allowed in a name"},
                    NameFault{"FFFF", "a", "\xEF\xBF\xBF", "character U+FFFF is not allowed in a name"}),
    [](const auto& info) { return info.param.name; });

// Byte sequences that are not UTF-8: overlong forms, a surrogate, codes past U+10FFFF, bytes that
// never start a sequence, and sequences cut short by the next character.
INSTANTIATE_TEST_SUITE_P(
    WellFormedUtf8, BadNames,
    testing::Values(NameFault{"LeadByteThenAscii", "a", "\xD0z", "name is not well-formed UTF-8"},
                    NameFault{"LeadByteFirst", "", "\xD0z", "name is not well-formed UTF-8"},
                    NameFault{"StrayContinuation", "a", "\x98", "name is not well-formed UTF-8"},
                    NameFault{"StrayContinuationFirst", "", "\x98", "name is not well-formed UTF-8"},
                    NameFault{"OverlongTwoBytes", "a", "\xC1\x81", "name is not well-formed UTF-8"},
                    NameFault{"OverlongNul", "a", "\xC0\x80", "name is not well-formed UTF-8"},
                    NameFault{"OverlongThreeBytes", "a", "\xE0\x81\x81", "name is not well-formed UTF-8"},
                    NameFault{"OverlongFourBytes", "a", "\xF0\x80\x81\x81", "name is not well-formed UTF-8"},
                    NameFault{"Surrogate", "a", "\xED\xA0\x80", "name is not well-formed UTF-8"},
                    NameFault{"BeyondUnicode", "a", "\xF4\x90\x80\x80", "name is not well-formed UTF-8"},
                    NameFault{"LeadByteF5", "a", "\xF5\x80\x80\x80", "name is not well-formed UTF-8"},
                    NameFault{"ByteFF", "a", "\xFF", "name is not well-formed UTF-8"},
                    NameFault{"ThreeBytesCutShort", "a", "\xE4\xB8", "name is not well-formed UTF-8"},
                    NameFault{"CodePage1251", "", "\xC8\xEC\xFF", "name is not well-formed UTF-8"}),
    [](const auto& info) { return info.param.name; });

// The document ends inside the name, and column 4 is the cut sequence's lead byte after "<ab". It
// is not among kNamePlaces, because nothing may follow the fault.
TEST(XmlNames, CutShortByTheEndOfTheDocument) {
    ExpectRefused({"<ab\xE4\xB8", 1, 4}, "name is not well-formed UTF-8");
}

// Names made of the characters the classes allow, at their edges, in every place a name stands, in
// both kinds of tree; their name tokens may start with any name character.
TEST(XmlNames, CharactersOfTheClassesAreAccepted) {
    // Each name takes every name place: the DOCTYPE's, the element and content-model declarations,
    // the attribute list (with the name as attribute and as enumeration token), an entity, a
    // notation, then the root, its attribute, an entity reference and a processing-instruction
    // target.
    for (const std::string name :
         {"\xC3\x80", "\xC3\x98\xC3\xB6\xC3\xB8", "a\xC2\xB7", "a\xCC\x80\xCD\xAF",
          "\xCD\xB0\xCD\xBD\xCD\xBF", "a\xE2\x80\xBF\xE2\x81\x80", "\xE2\x80\x8C\xE2\x80\x8D",
          "\xE2\x81\xB0\xE2\x86\x8F", "\xE2\xB0\x80\xE2\xBF\xAF", "\xE3\x80\x81\xED\x9F\xBF",
          "\xEF\xA4\x80\xEF\xB7\x8F", "\xEF\xB7\xB0\xEF\xBF\xBD", "\xF0\x90\x80\x80", "\xF3\xAF\xBF\xBF",
          "\xD0\x98\xD0\xBC\xD1\x8F-1", "\xE4\xB8\xAD\xE6\x96\x87", "abcdefghijklmno\xD0\x98",
          "abcdefghijklmn\xE4\xB8\xAD"}) {
        // The second enumeration token starts with the U+0300 bytes, which cannot start a name but
        // may start a name token.
        const std::string dtd = "<!DOCTYPE " + name + " [<!ELEMENT " + name + " (#PCDATA|" + name +
                                ")*><!ATTLIST " + name + " " + name + " (" + name + "|\xCC\x80" + name +
                                ") #IMPLIED><!ENTITY " + name + " 't'><!NOTATION " + name + " SYSTEM 'n'>]>";
        const std::string body =
            "<" + name + " " + name + "='v'>&" + name + ";<?" + name + " x?></" + name + ">";
        // The first document has a DTD and so builds the stored tree, where the entity reference
        // gives the "t". The second has none and builds the compact tree, with a literal "t". Both
        // must read the same.
        for (const std::string& xml :
             {dtd + body, "<" + name + " " + name + "='v'><?" + name + " x?>t</" + name + ">"}) {
            xml::TXmlDocument doc;
            try {
                doc.LoadXml(xml);
            } catch (const EXmlSyntaxError& e) {
                ADD_FAILURE() << testing::PrintToString(xml) << ": " << e.Message();
                // A failed load leaves no root, so the checks below are skipped.
                continue;
            }
            EXPECT_EQ(doc.DocumentElement()->Name(), name);
            EXPECT_EQ(doc.DocumentElement()->Attr(name), "v");
            EXPECT_EQ(doc.DocumentElement()->Text(), "t");
        }
    }
}

} // namespace
