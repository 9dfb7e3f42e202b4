// Reading well-formed documents: the tree, the text rules, attribute values, references, DOCTYPE and
// entities, the document's properties and loading from a file.
#include "XmlDocument.h"
#include "Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using xml::TXmlDocument;
using xml::TXmlElement;

// A loaded document whose root element must exist.
class Loaded {
public:
    // Loading in the constructor lets a syntax error leave the test as an exception, which fails
    // it.
    explicit Loaded(std::string_view bytes) { doc_.LoadXml(bytes); }
    // Throws rather than returning null, so a document without a root fails its test with a
    // message.
    const TXmlElement& Root() const {
        const TXmlElement* root = doc_.DocumentElement();
        if (!root)
            throw std::runtime_error("no root element");
        return *root;
    }
    const TXmlDocument& Doc() const { return doc_; }

private:
    TXmlDocument doc_;
};

// A document is read into one of two kinds of tree: a compact one, whose elements read their
// attributes and text again from the document's bytes, and, for a document whose DTD declares
// general entities or attribute defaults, one that stores them. The same document with such a
// declaration in front must read the same in both.
std::vector<std::string> BothTrees(const std::string& xml) {
    // No line break follows the prefix, since these cases check values, not positions.
    return {xml, "<!DOCTYPE any [<!ENTITY unused ''>]>" + xml};
}

struct TextCase {
    const char* name;
    std::string xml;
    std::string text; // of the root element
};

class TextRules : public testing::TestWithParam<TextCase> {};

// The three readers of the root's text must agree, in both trees. The scratch string is shared: a
// reader that has to resolve something writes there and returns a view of it.
TEST_P(TextRules, RootText) {
    for (const std::string& xml : BothTrees(GetParam().xml)) {
        const Loaded doc(xml);
        EXPECT_EQ(doc.Root().Text(), GetParam().text) << xml;
        std::string scratch;
        EXPECT_EQ(doc.Root().TextView(scratch), GetParam().text) << xml;
        // With an empty list of attribute views, this reads only the text.
        EXPECT_EQ(doc.Root().AttrAndTextViews({}, scratch), GetParam().text) << xml;
    }
}

// Character data between markup is cut into pieces, which are dropped when all blank and otherwise
// joined with one space. A CDATA section is a piece of its own and is kept even when blank, so
// "BlankCDataIsKept" gives "x" + " " + "  " + " " + "z", four spaces. Each reference is resolved
// once, so "&amp;amp;" gives "&amp;".
INSTANTIATE_TEST_SUITE_P(
    Xml, TextRules,
    testing::Values(
        TextCase{"PiecesJoinedWithOneSpace", "<a>x<b>y</b>z</a>", "x y z"},
        TextCase{"BlankRunsDropped", "<a>  <b>y</b>  </a>", "y"},
        TextCase{"SpaceKeptAroundText", "<a> x </a>", " x "}, TextCase{"EmptyElement", "<a/>", ""},
        TextCase{"EmptyPair", "<a></a>", ""}, TextCase{"EmptyChildAddsNothing", "<a>x<b/>y</a>", "x y"},
        TextCase{"NestedChildren", "<a><b>1<c>2</c></b><d>3</d></a>", "1 2 3"},
        TextCase{"WhiteSpaceIsBlank", "<a>\t\r\n <b>y</b>\t\r\n</a>", "y"},
        TextCase{"LineBreaksKeptAsTheyStand", "<a>one\r\ntwo</a>", "one\r\ntwo"},
        TextCase{"PredefinedEntities", "<a>&lt;&gt;&amp;&apos;&quot;</a>", "<>&'\""},
        TextCase{"ReferenceJoinsItsRun", "<a>x&amp;y</a>", "x&y"},
        TextCase{"ReferencesAmongTheirOwnNames",
                 "<a>&amp;amp;&lt;lt;&gt;&#38;&apos;s &quot;q&quot;&#x26;gt;</a>", "&amp;<lt;>&'s \"q\"&gt;"},
        TextCase{"BlankCharacterReferenceIsBlank", "<a>&#32;&#x9;<b>y</b></a>", "y"},
        TextCase{"ReferenceMakesRunNonBlank", "<a> &amp; </a>", " & "},
        TextCase{"CDataAsItStands", "<a><![CDATA[<x> &amp; ]]]></a>", "<x> &amp; ]"},
        TextCase{"CDataIsItsOwnPiece", "<a>x<![CDATA[y]]>z</a>", "x y z"},
        TextCase{"BlankCDataIsKept", "<a>x<![CDATA[  ]]>z</a>", "x    z"},
        TextCase{"EmptyCDataAddsNothing", "<a>x<![CDATA[]]>z</a>", "x z"},
        TextCase{"CommentSplitsRuns", "<a>x<!-- c -->y</a>", "x y"},
        TextCase{"ProcessingInstructionSplitsRuns", "<a>x<?pi data?>y</a>", "x y"},
        TextCase{"CommentBetweenBlanks", "<a>  <!-- c -->  </a>", ""},
        TextCase{"SingleBracketsInText", "<a>]] ]>a]</a>", "]] ]>a]"},
        TextCase{"Utf8BytesUntouched", "<a>\xD0\xA2\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82</a>",
                 "\xD0\xA2\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82"},
        TextCase{"GreaterThanInText", "<a>a > b</a>", "a > b"},
        TextCase{"TagsInsideAttributeValues", "<a x='>'>1<b y=\"/>\">2</b>3</a>", "1 2 3"},
        TextCase{"EmptyChildWithAttributes", "<a>1<b y='/'/>2</a>", "1 2"},
        TextCase{"EndTagWithSpace", "<a>1<b>2</b >3</a >", "1 2 3"},
        TextCase{"MarkupInsideComment", "<a>1<!-- <b> -->2</a>", "1 2"},
        TextCase{"MarkupInsideProcessingInstruction", "<a>1<?pi <b> ?>2</a>", "1 2"},
        TextCase{"ReferencesInAChildsText", "<a><b>&lt;&#x41;</b>&amp;</a>", "<A &"},
        TextCase{"BlankCDataInAChild", "<a><b><![CDATA[ ]]></b>x</a>", "  x"},
        TextCase{"BlankReferencesOnly", "<a>&#32; &#x9;</a>", ""},
        TextCase{"ReferencesThenAChild", "<a>x&amp;y<b>z</b></a>", "x&y z"},
        TextCase{"ReferencesThenAComment", "<a>&lt;x<!-- c -->y&gt;</a>", "<x y>"},
        TextCase{"ReferencesThenCData", "<a>x&amp;<![CDATA[y]]></a>", "x& y"},
        // stretches longer than the scans' sixteen bytes, stops on either side of a block
        TextCase{"LongRun", "<a>0123456789abcdef0123456789abcdef!</a>", "0123456789abcdef0123456789abcdef!"},
        TextCase{"LongRunWithLateStops",
                 "<a>0123456789abcde]0123456789abcdef]]x&amp;0123456789abcdef&lt;</a>",
                 "0123456789abcde]0123456789abcdef]]x&0123456789abcdef<"},
        TextCase{"LongRunThenAChild", "<a>0123456789abcdef0<b>0123456789abcdef0</b></a>",
                 "0123456789abcdef0 0123456789abcdef0"},
        TextCase{"LongStartTag", "<a x='0123456789abcdef&gt;' y=\"0123456789abcdef'\">t</a>", "t"}),
    [](const auto& info) { return info.param.name; });

struct CharRefCase {
    const char* name;
    const char* xml;
    std::string text;
};

class CharacterReferences : public testing::TestWithParam<CharRefCase> {};

// Each reference becomes the UTF-8 bytes of its code: 0x422 takes two bytes, 0x20AC three and
// 0x1F600 four. "&#0000065;" is 65, which is "A".
TEST_P(CharacterReferences, DecodeToUtf8) {
    for (const std::string& xml : BothTrees(GetParam().xml))
        EXPECT_EQ(Loaded(xml).Root().Text(), GetParam().text) << xml;
}

INSTANTIATE_TEST_SUITE_P(
    Xml, CharacterReferences,
    testing::Values(CharRefCase{"AsciiDecimal", "<a>&#65;</a>", "A"},
                    CharRefCase{"AsciiHex", "<a>&#x41;&#x6a;&#x6A;</a>", "Ajj"},
                    CharRefCase{"LeadingZeros", "<a>&#0000065;</a>", "A"},
                    CharRefCase{"TwoBytes", "<a>&#x422;</a>", "\xD0\xA2"},
                    CharRefCase{"ThreeBytes", "<a>&#x20AC;</a>", "\xE2\x82\xAC"},
                    CharRefCase{"FourBytes", "<a>&#x1F600;</a>", "\xF0\x9F\x98\x80"},
                    CharRefCase{"Highest", "<a>&#x10FFFF;</a>", "\xF4\x8F\xBF\xBF"},
                    CharRefCase{"LastBeforeSurrogates", "<a>&#xD7FF;</a>", "\xED\x9F\xBF"},
                    CharRefCase{"FirstAfterSurrogates", "<a>&#xE000;</a>", "\xEE\x80\x80"},
                    CharRefCase{"FFFD", "<a>&#65533;</a>", "\xEF\xBF\xBD"},
                    CharRefCase{"LineFeedInText", "<a>x&#10;y</a>", "x\ny"}),
    [](const auto& info) { return info.param.name; });

struct AttrCase {
    const char* name;
    const char* xml;
    const char* attr;
    std::string value;
};

class AttributeValues : public testing::TestWithParam<AttrCase> {};

// Attr, AttrView and a view given to AttrAndTextViews must agree; each gets "<absent>" as the
// value for a missing attribute.
TEST_P(AttributeValues, Value) {
    for (const std::string& xml : BothTrees(GetParam().xml)) {
        const Loaded doc(xml);
        EXPECT_EQ(doc.Root().Attr(GetParam().attr, "<absent>"), GetParam().value) << xml;
        std::string scratch;
        EXPECT_EQ(doc.Root().AttrView(GetParam().attr, scratch, "<absent>"), GetParam().value) << xml;
        std::string text;
        // The name, the string a resolved value goes into, and the default. The text gets a string
        // of its own, so it cannot overwrite a value made in scratch.
        xml::TXmlAttrView view{GetParam().attr, &scratch, "<absent>"};
        doc.Root().AttrAndTextViews({&view, 1}, text);
        EXPECT_EQ(view.Value, GetParam().value) << xml;
    }
}

// "LongNamesOfOneSize" and "NamesDifferingInTheMiddle" need the whole name compared, because the
// wanted name shares its length, or its start and end, with the one before it.
INSTANTIATE_TEST_SUITE_P(
    Xml, AttributeValues,
    testing::Values(AttrCase{"DoubleQuoted", "<a x=\"1\"/>", "x", "1"},
                    AttrCase{"SingleQuoted", "<a x='1'/>", "x", "1"},
                    AttrCase{"OtherQuoteInside", "<a x='say \"hi\"' y=\"it's\"/>", "x", "say \"hi\""},
                    AttrCase{"ApostropheInside", "<a x='1' y=\"it's\"/>", "y", "it's"},
                    AttrCase{"SpacesAroundEquals", "<a x \t= \n'1' />", "x", "1"},
                    AttrCase{"Empty", "<a x=''/>", "x", ""},
                    AttrCase{"TabAndLineFeedKept", "<a x='a\tb\nc\r\nd'/>", "x", "a\tb\nc\r\nd"},
                    AttrCase{"References", "<a x='&lt;&amp;&#x41;&#66;&quot;'/>", "x", "<&AB\""},
                    AttrCase{"GreaterThan", "<a x='a>b'/>", "x", "a>b"},
                    AttrCase{"Absent", "<a x='1'/>", "y", "<absent>"},
                    AttrCase{"NamesAreCaseSensitive", "<a X='1'/>", "x", "<absent>"},
                    AttrCase{"SecondOfSeveral", "<a x='1' y='2' z='3'/>", "y", "2"},
                    AttrCase{"NameCharacters", "<a _x.y-z:9='v'/>", "_x.y-z:9", "v"},
                    AttrCase{"Utf8Name", "<a \xD0\xB8\xD0\xBC\xD1\x8F='v'/>", "\xD0\xB8\xD0\xBC\xD1\x8F",
                             "v"},
                    AttrCase{"LongNamesOfOneSize", "<a abcdefghi='1' abcdefghj='2'/>", "abcdefghj", "2"},
                    AttrCase{"NamesDifferingInTheMiddle", "<a abcXefg='1' abcdefg='2'/>", "abcdefg", "2"},
                    AttrCase{"LongValueWithLateReference", "<a x='0123456789abcdef0123&amp;z'/>", "x",
                             "0123456789abcdef0123&z"},
                    AttrCase{"LongValueWithTheOtherQuote", "<a x='0123456789abcdef\"q' y='2'/>", "x",
                             "0123456789abcdef\"q"}),
    [](const auto& info) { return info.param.name; });

// Forty names share the start "n", and "n3" is a prefix of "n39", so a lookup must match the whole
// name. n39 holds 39 * 2 = 78.
TEST(XmlAttributes, ManyAttributesWithTheSameStartAreDistinct) {
    std::string xml = "<a";
    for (int i = 0; i < 40; ++i)
        xml += " n" + std::to_string(i) + "='" + std::to_string(i * 2) + "'";
    xml += "/>";
    const Loaded doc(xml);
    EXPECT_EQ(doc.Root().Attr("n0"), "0");
    EXPECT_EQ(doc.Root().Attr("n39"), "78");
}

// "$1F" reads as hex, 31. "max" is the largest int, and "over", one more, is refused. "ref" is
// converted after its references are resolved: "&#52;" is '4', so the value read is "42".
TEST(XmlAttributes, IntAttr) {
    const Loaded doc(
        "<a id='1033' neg='-5' hex='$1F' big='99999999999' word='abc' empty='' nine='999999999' "
        "max='2147483647' over='2147483648' zeros='0012' plus='+7' digitThenWord='12a' ref='&#52;2'/>");
    const TXmlElement& a = doc.Root();
    EXPECT_EQ(a.IntAttr("id", 0), 1033);
    EXPECT_EQ(a.IntAttr("neg", 0), -5);
    EXPECT_EQ(a.IntAttr("hex", 0), 31);
    EXPECT_EQ(a.IntAttr("missing", 42), 42);
    EXPECT_EQ(a.IntAttr("nine", 0), 999999999);
    EXPECT_EQ(a.IntAttr("max", 0), 2147483647);
    EXPECT_EQ(a.IntAttr("zeros", 0), 12);
    EXPECT_EQ(a.IntAttr("plus", 0), 7);
    EXPECT_EQ(a.IntAttr("ref", 0), 42);
    EXPECT_EQ(xml::IntValue("65535"), 65535);
    // Each refused value raises EConvertError, quoting the attribute's resolved value.
    for (const char* bad : {"big", "word", "empty", "over", "digitThenWord"}) {
        try {
            a.IntAttr(bad, 0);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + a.Attr(bad) + "' is not a valid integer value");
        }
    }
}

// A text of one run without references, and an attribute value without them, are views of the
// document's bytes; others are made in the scratch string.
TEST(XmlTree, ViewsOfTheDocumentWhereNothingIsResolved) {
    const Loaded doc("<r><s v='plain' w='a&amp;b'>text</s><t>a&amp;b</t></r>");
    const TXmlElement& s = *doc.Root().FirstChild("s");
    // A marker: it changes only if a reader writes to scratch.
    std::string scratch = "unchanged";
    EXPECT_EQ(s.TextView(scratch), "text");
    EXPECT_EQ(s.AttrView("v", scratch), "plain");
    EXPECT_EQ(scratch, "unchanged");
    // "w" holds a reference, so its value is built in scratch and the view points there.
    EXPECT_EQ(s.AttrView("w", scratch).data(), scratch.data());
    EXPECT_EQ(scratch, "a&b");
    // The same scratch is reused and overwritten, so a view made in it lasts only until the next
    // reader writes it.
    EXPECT_EQ(doc.Root().FirstChild("t")->TextView(scratch).data(), scratch.data());
    EXPECT_EQ(scratch, "a&b");
    std::string value = "unchanged";
    scratch = "unchanged";
    // No default is given. A plain value stays a view of the document even through
    // AttrAndTextViews, so neither value nor scratch is written.
    xml::TXmlAttrView v{"v", &value};
    EXPECT_EQ(s.AttrAndTextViews({&v, 1}, scratch), "text");
    EXPECT_EQ(v.Value, "plain");
    EXPECT_EQ(value, "unchanged");
    EXPECT_EQ(scratch, "unchanged");
}

// AttrAndTextViews reads what AttrView and TextView read, absent attributes and several at once
// included, in both kinds of tree.
TEST(XmlAttributes, SeveralWithTheTextInOneReading) {
    struct Case {
        std::string xml;
        std::string one, two, three, text;
    };
    // "o&#x6E;e" gives "one", since 0x6E is 'n'. The views below ask in a different order from the
    // document's.
    for (const Case& c :
         {Case{"<a one='1' two='t&amp;o' three=''>text &lt;here&gt;</a>", "1", "t&o", "", "text <here>"},
          Case{"<a three=\"3\" one='1'/>", "1", "none", "3", ""},
          Case{"<a>x<b one='2'/></a>", "none", "none", "none", "x"},
          // one and two attributes, with and without references, with the tag's odd spacing
          Case{"<a two = '&lt;2&gt;'\n\tone=\"o&#x6E;e\" >t</a >", "one", "<2>", "none", "t"},
          Case{"<a one='1'>&amp;</a>", "1", "none", "none", "&"},
          Case{"<a\ttwo='2'/>", "none", "2", "none", ""},
          // an attribute name longer than 255 bytes, and a tag longer than 65 535 bytes
          Case{"<a " + std::string(300, 'n') + "='x' one='1'>t</a>", "1", "none", "none", "t"},
          Case{"<a one='" + std::string(70000, 'v') + "' two='2'>t</a>", std::string(70000, 'v'), "2", "none",
               "t"}})
        for (const std::string& xml : BothTrees(c.xml)) {
            const Loaded doc(xml);
            std::string s1, s2, s3, s4, text;
            // One view asks for an attribute that never occurs and must keep its default.
            xml::TXmlAttrView attrs[] = {
                {"two", &s1, "none"}, {"missing", &s2, "none"}, {"one", &s3, "none"}, {"three", &s4, "none"}};
            // Only the first 80 bytes go into failure messages, because one case is over 70 000
            // bytes long.
            const std::string shown = xml.substr(0, 80);
            EXPECT_EQ(doc.Root().AttrAndTextViews(attrs, text), c.text) << shown;
            EXPECT_EQ(attrs[0].Value, c.two) << shown;
            EXPECT_EQ(attrs[1].Value, "none") << shown;
            EXPECT_EQ(attrs[2].Value, c.one) << shown;
            EXPECT_EQ(attrs[3].Value, c.three) << shown;
            // The same through the readers of one attribute and of the text.
            EXPECT_EQ(doc.Root().Attr("one", "none"), c.one) << shown;
            EXPECT_EQ(doc.Root().Attr("two", "none"), c.two) << shown;
            EXPECT_EQ(doc.Root().Attr("three", "none"), c.three) << shown;
            EXPECT_EQ(doc.Root().Attr("missing", "none"), "none") << shown;
            EXPECT_EQ(doc.Root().Text(), c.text) << shown;
        }
}

// Children and FirstChild see direct children only, matched by exact, case-sensitive name. The
// inner "s" is not in r's list, and "S" is a name of its own.
TEST(XmlTree, Navigation) {
    const Loaded doc("<r><s i='1'/><t/><s i='2'><s i='inner'/></s><S i='upper'/></r>");
    const TXmlElement& r = doc.Root();
    EXPECT_EQ(r.Name(), "r");
    ASSERT_NE(r.FirstChild("s"), nullptr);
    EXPECT_EQ(r.FirstChild("s")->Attr("i"), "1");
    EXPECT_EQ(r.FirstChild("missing"), nullptr);
    EXPECT_EQ(r.FirstChild("S")->Attr("i"), "upper");

    const xml::TXmlElementList list = r.Children("s");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(0).Attr("i"), "1");
    EXPECT_EQ(list.Item(1).Attr("i"), "2");
    EXPECT_EQ(list.Item(0).Attr("i"), "1"); // back again
    EXPECT_EQ(list.Item(1).Attr("i"), "2");
    EXPECT_EQ(list.Item(1).Children("s").Item(0).Attr("i"), "inner");
    EXPECT_EQ(r.Children("none").Count(), 0);
    // Item refuses indexes outside 0 to Count() - 1 with an EListError naming the index; -1 and 2
    // are the first indexes outside a list of 2.
    for (int bad : {-1, 2}) {
        try {
            list.Item(bad);
            ADD_FAILURE() << bad << " was accepted";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
        }
    }
}

// Lists over runs of siblings of one name between others, read forwards, backwards and skipping.
TEST(XmlTree, RunsOfSiblingsWithOneName) {
    // Eight "a" siblings stand in runs broken by "b", "ab", "c" and "A". The "a" elements inside
    // "c" are grandchildren and are not counted.
    for (const std::string& xml :
         BothTrees("<r><a i='0'/><a i='1'/><b i='0'/><a i='2'/><a i='3'/><a i='4'/><b i='1'/><ab/><b i='2'/>"
                   "<a i='5'/><c><a i='inner'/><a/></c><a i='6'/><A/><a i='7'/></r>")) {
        const Loaded doc(xml);
        const xml::TXmlElementList as = doc.Root().Children("a");
        const xml::TXmlElementList bs = doc.Root().Children("b");
        ASSERT_EQ(as.Count(), 8) << xml;
        ASSERT_EQ(bs.Count(), 3) << xml;
        // The indexes jump forwards and backwards, so a list must reach any item from any other.
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 5, 2, 7, 0, 3})
            EXPECT_EQ(as.Item(i).Attr("i"), std::to_string(i)) << xml;
        for (int i : {2, 0, 1, 2})
            EXPECT_EQ(bs.Item(i).Attr("i"), std::to_string(i)) << xml;
    }
}

// Names of every kind of name character, shorter and longer than the sixteen bytes the reader scans at
// a time, as element and attribute names, closed by matching end tags, in both kinds of tree; among
// siblings whose names differ from them only in the first or the last character (in its last byte,
// so that a name in UTF-8 stays well-formed).
TEST(XmlTree, NamesOfEveryKindAndLength) {
    // Changes the character at `at`, so the name differs in exactly that character. A lead byte
    // (0xC0 and up) passes the change on to its next byte. A byte of 0x80 and up has its lowest
    // bit flipped, which keeps a continuation byte a continuation byte. An ASCII byte becomes 'Q',
    // or 'R' when it already is 'Q'. "abcd" gives "Qbcd" at 0 and "abcQ" at 3.
    const auto changed = [](std::string name, std::size_t at) {
        if (static_cast<unsigned char>(name[at]) >= 0xC0)
            ++at;
        name[at] = static_cast<unsigned char>(name[at]) >= 0x80 ? static_cast<char>(name[at] ^ 1)
                   : name[at] == 'Q'                            ? 'R'
                                                                : 'Q';
        return name;
    };
    // The lengths sit around the sixteen-byte scans: 15, 16 and 17 bytes, and a name of 42.
    for (const std::string& name : std::vector<std::string>{
             "a", "_", ":", "abcd", "A-b.c_d:e9", "\xD0\x98\xD0\xBC\xD1\x8F", "abcdefghi", "abcdefghijklmno",
             "abcdefghijklmnop", "abcdefghijklmnopq", std::string(40, 'n') + "-1"}) {
        const std::string first = changed(name, 0), last = changed(name, name.size() - 1);
        // The named element stands twice, first with an attribute and text and then empty, between
        // siblings changed at their first and last characters. The root's end tag has a space.
        for (const std::string& xml : BothTrees("<r><" + first + "/><" + name + " " + name + "='v'>t</" +
                                                name + "><" + last + "/><" + name + "/></r >"))
            try {
                const Loaded doc(xml);
                const xml::TXmlElementList list = doc.Root().Children(name);
                ASSERT_EQ(list.Count(), 2) << xml;
                EXPECT_EQ(list.Item(0).Name(), name) << xml;
                EXPECT_EQ(list.Item(0).Attr(name), "v") << xml;
                EXPECT_EQ(list.Item(0).Text(), "t") << xml;
                EXPECT_EQ(list.Item(1).Name(), name) << xml;
                EXPECT_EQ(list.Item(1).Attr(name, "none"), "none") << xml;
                EXPECT_EQ(doc.Root().FirstChild(name)->Attr(name), "v") << xml;
                const int others = first == last ? 2 : 1; // a name of one byte
                EXPECT_EQ(doc.Root().Children(first).Count(), others) << xml;
                EXPECT_EQ(doc.Root().Children(last).Count(), others) << xml;
            } catch (const EXmlSyntaxError& e) {
                ADD_FAILURE() << xml << ": " << e.Message();
            }
    }
}

struct DocumentCase {
    const char* name;
    std::string xml;
    const char* root; // nullptr: no element
    const char* version;
    const char* encoding;
};

class DocumentProperties : public testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentProperties, RootVersionEncoding) {
    const DocumentCase& c = GetParam();
    TXmlDocument doc;
    // None of these documents may throw; a document without a root is not an error.
    doc.LoadXml(c.xml);
    if (c.root) {
        ASSERT_NE(doc.DocumentElement(), nullptr);
        EXPECT_EQ(doc.DocumentElement()->Name(), c.root);
    } else {
        EXPECT_EQ(doc.DocumentElement(), nullptr);
    }
    EXPECT_EQ(doc.Version(), c.version);
    EXPECT_EQ(doc.Encoding(), c.encoding);
}

// With no declaration, a document reports version "1.0" and encoding "windows-1251". A declared
// encoding is reported as written but is not used for reading: "utf-16" is given on bytes that are
// not UTF-16. Text before the root is passed over without a fault, and a document of text alone
// has no root.
INSTANTIATE_TEST_SUITE_P(
    Xml, DocumentProperties,
    testing::Values(
        DocumentCase{"Empty", "", nullptr, "1.0", "windows-1251"},
        DocumentCase{"OnlyBlanks", " \r\n\t", nullptr, "1.0", "windows-1251"},
        DocumentCase{"OnlyDeclaration", "<?xml version='1.0' encoding='utf-8'?>", nullptr, "1.0", "utf-8"},
        DocumentCase{"OnlyComments", "<!-- a --><?pi x?><!-- b -->", nullptr, "1.0", "windows-1251"},
        DocumentCase{"OnlyText", "just text & stuff", nullptr, "1.0", "windows-1251"},
        DocumentCase{"OnlyDoctype", "<!DOCTYPE a [<!ENTITY e 'x'>]>", nullptr, "1.0", "windows-1251"},
        DocumentCase{"OnlyBom", "\xEF\xBB\xBF", nullptr, "1.0", "windows-1251"},
        DocumentCase{"NoDeclaration", "<a/>", "a", "1.0", "windows-1251"},
        DocumentCase{"DeclarationVersionOnly", "<?xml version=\"1.1\"?><a/>", "a", "1.1", "windows-1251"},
        DocumentCase{"DeclarationFull",
                     "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>\n<Language/>", "Language",
                     "1.0", "UTF-8"},
        DocumentCase{"EncodingNotApplied", "<?xml version='1.0' encoding='utf-16'?><a/>", "a", "1.0",
                     "utf-16"},
        DocumentCase{"Bom", "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?><a/>", "a", "1.0", "utf-8"},
        DocumentCase{"TextBeforeRootPassedOver", "garbage ]]> & text\n<a/>", "a", "1.0", "windows-1251"},
        DocumentCase{"MiscAfterRoot", "<a/> <!-- c --> <?pi?>\r\n", "a", "1.0", "windows-1251"},
        DocumentCase{"XmlPrefixedTarget", "<?xml-stylesheet href='x'?><a/>", "a", "1.0", "windows-1251"}),
    [](const auto& info) { return info.param.name; });

// A failed load resets everything: the root is gone, and version and encoding go back to their
// defaults rather than to the previous document's "utf-8".
TEST(XmlDocument, FailedLoadLeavesTheDocumentEmpty) {
    TXmlDocument doc;
    doc.LoadXml("<?xml version='1.0' encoding='utf-8'?><a/>");
    ASSERT_NE(doc.DocumentElement(), nullptr);
    // It is the unclosed "<a>" that fails, after the declaration has been read.
    EXPECT_THROW(doc.LoadXml("<?xml version='1.0' encoding='koi8-r'?><a>"), EXmlSyntaxError);
    EXPECT_EQ(doc.DocumentElement(), nullptr);
    EXPECT_EQ(doc.Version(), "1.0");
    EXPECT_EQ(doc.Encoding(), "windows-1251");
}

TEST(XmlDocument, TreeOutlivesTheLoadedBytes) {
    TXmlDocument doc;
    {
        std::string bytes = "<a x='1'>text<b/></a>";
        doc.LoadXml(bytes);
        // Overwrites the caller's bytes and lets them go out of scope; the tree must still read
        // the same afterwards.
        bytes.assign(bytes.size(), '#');
    }
    EXPECT_EQ(doc.DocumentElement()->Text(), "text");
    EXPECT_EQ(doc.DocumentElement()->Attr("x"), "1");
}

// With a thousand nested elements, the innermost text still reaches the root's Text.
TEST(XmlDocument, DeepNestingUpToTheLimit) {
    std::string xml;
    for (int i = 0; i < 1000; ++i)
        xml += "<e>";
    xml += "x";
    for (int i = 0; i < 1000; ++i)
        xml += "</e>";
    const Loaded doc(xml);
    EXPECT_EQ(doc.Root().Text(), "x");
}

// UTF-16 is told by its first two bytes: a byte-order mark, or one zero byte beside one that is not.
TEST(XmlDocument, Utf16IsToldByTheFirstTwoBytes) {
    using namespace std::string_literals;
    // Byte-order marks alone or with content, and a zero beside a non-zero byte in either order,
    // line ends included. Each must be refused with EXmlEncodingError and leave no root.
    for (const std::string& bytes :
         {"\xFF\xFE"s, "\xFE\xFF"s, "\xFF\xFE<\0a\0/\0>\0"s, "\xFE\xFF\0<\0a\0/\0>"s, "<\0a\0/\0>\0"s,
          "\0<\0a\0/\0>"s, "\r\0\n\0"s, "\0x"s}) {
        EXPECT_TRUE(xml::IsUtf16Document(bytes)) << testing::PrintToString(bytes);
        TXmlDocument doc;
        try {
            doc.LoadXml(bytes);
            ADD_FAILURE() << "accepted: " << testing::PrintToString(bytes);
        } catch (const EXmlEncodingError& e) {
            EXPECT_EQ(e.Message(),
                      "The document is in UTF-16; the XML reader reads UTF-8 and single-byte encodings only");
            // ClassName gives the exception's own class name.
            EXPECT_STREQ(e.ClassName(), "EXmlEncodingError");
        }
        EXPECT_EQ(doc.DocumentElement(), nullptr);
    }
    // None of these is UTF-16: inputs too short, two zero or two non-zero leading bytes, a UTF-8
    // byte-order mark, and FF or FE pairs that form no mark.
    for (const std::string& bytes :
         {""s, "<"s, "\0"s, "\0\0"s, "<a/>"s, "\xEF\xBB\xBF<a/>"s, "\xFF\xFF"s, "\xFE\xFE"s, "\xFF<a/>"s})
        EXPECT_FALSE(xml::IsUtf16Document(bytes)) << testing::PrintToString(bytes);
}

TEST(XmlDocument, BinaryFormIsRefused) {
    TXmlDocument doc;
    try {
        doc.LoadXml(std::string("< binary-xml >\x01\x02\x03", 17));
        FAIL() << "binary form accepted";
    } catch (const EXmlSyntaxError& e) {
        // Refused at the document's very first byte.
        EXPECT_EQ(e.Line(), 1);
        EXPECT_EQ(e.Column(), 1);
        EXPECT_EQ(e.Message(),
                  "XML syntax error at line 1, column 1: The binary form of XML documents is not supported");
    }
    EXPECT_EQ(doc.DocumentElement(), nullptr);
}

// ---- DOCTYPE and entities ----

struct EntityCase {
    const char* name;
    std::string xml;
    std::string text;
    std::string attr; // of attribute "v" of the root
};

class Entities : public testing::TestWithParam<EntityCase> {};

// Not run through BothTrees, because each case has a DOCTYPE of its own; Attr("v") gives "" when
// the root has no v.
TEST_P(Entities, Expanded) {
    const Loaded doc(GetParam().xml);
    EXPECT_EQ(doc.Root().Text(), GetParam().text);
    EXPECT_EQ(doc.Root().Attr("v"), GetParam().attr);
}

// The first declaration of an entity wins. "CharacterReferenceDecodedAtDeclaration" stores
// "&#x41;&#38;#66;" as "A&#66;" and resolves "&#66;" when it is used, which gives "AB".
// Declarations after an external parameter entity, which is not read, are dropped unless the
// document is standalone.
INSTANTIATE_TEST_SUITE_P(
    Xml, Entities,
    testing::Values(
        EntityCase{"InContentAndAttribute", "<!DOCTYPE a [<!ENTITY e 'xyz'>]><a v='1&e;2'>1&e;2</a>", "1xyz2",
                   "1xyz2"},
        EntityCase{"FirstDeclarationWins",
                   "<!DOCTYPE a [<!ENTITY e 'one'><!ENTITY e 'two'>]><a v='&e;'>&e;</a>", "one", "one"},
        EntityCase{"Nested", "<!DOCTYPE a [<!ENTITY i 'in'><!ENTITY o '[&i;]'>]><a v='&o;'>&o;</a>", "[in]",
                   "[in]"},
        EntityCase{"DeclaredLaterUsedEarlierInDeclarations",
                   "<!DOCTYPE a [<!ENTITY o '(&i;)'><!ENTITY i 'in'>]><a v='&o;'>&o;</a>", "(in)", "(in)"},
        EntityCase{"CharacterReferenceDecodedAtDeclaration",
                   "<!DOCTYPE a [<!ENTITY e '&#x41;&#38;#66;'>]><a>&e;</a>", "AB", ""},
        EntityCase{"MarkupParsedAsContent",
                   "<!DOCTYPE a [<!ENTITY e 'x<b>y</b><![CDATA[<c>]]><!--n-->z'>]><a>1&e;2</a>",
                   "1x y <c> z2", ""},
        EntityCase{"ElementFromEntityIsAChild", "<!DOCTYPE a [<!ENTITY e '<b v=\"in\"/>'>]><a>&e;</a>", "",
                   ""},
        EntityCase{"QuoteInEntityDoesNotEndAttribute", "<!DOCTYPE a [<!ENTITY q '\"'>]><a v=\"&q;x&q;\"/>",
                   "", "\"x\""},
        EntityCase{"BlankEntityRunDropped", "<!DOCTYPE a [<!ENTITY s '  '>]><a>&s;<b>y</b>&s;</a>", "y", ""},
        EntityCase{"PredefinedMayBeDeclared", "<!DOCTYPE a [<!ENTITY lt '&#38;#60;'>]><a>&lt;</a>", "<", ""},
        EntityCase{"ParameterEntityDeclaresEntity",
                   "<!DOCTYPE a [<!ENTITY % p '<!ENTITY e \"from-pe\">'> %p; ]><a>&e;</a>", "from-pe", ""},
        EntityCase{"AttlistDefaultSupplied",
                   "<!DOCTYPE a [<!ENTITY e 'ent'><!ATTLIST a v CDATA 'd&e;' w CDATA #IMPLIED>]><a/>", "",
                   "dent"},
        EntityCase{"AttlistDefaultDoesNotOverride",
                   "<!DOCTYPE a [<!ATTLIST a v CDATA #FIXED 'd'>]><a v='own'/>", "", "own"},
        EntityCase{"ExternalParameterEntityStopsLaterDeclarations",
                   "<!DOCTYPE a [<!ENTITY e 'first'><!ENTITY % x SYSTEM 'x.ent'> %x; <!ENTITY f 'later'>]>"
                   "<a>&e;</a>",
                   "first", ""},
        EntityCase{"StandaloneKeepsDeclarationsAfterExternalParameterEntity",
                   "<?xml version='1.0' standalone='yes'?><!DOCTYPE a [<!ENTITY % x SYSTEM 'x.ent'> %x; "
                   "<!ENTITY f 'later'>]><a>&f;</a>",
                   "later", ""},
        EntityCase{"UnusedExternalEntitiesAreFine",
                   "<!DOCTYPE a SYSTEM 'a.dtd' [<!ENTITY x SYSTEM 'x.xml'><!NOTATION n PUBLIC 'p'>"
                   "<!ENTITY u SYSTEM 'u.bin' NDATA n>]><a>t</a>",
                   "t", ""}),
    [](const auto& info) { return info.param.name; });

// An internal subset with every kind of declaration, a comment, a processing instruction and a
// parameter entity; the declared default of Kind must reach the element.
TEST(XmlEntities, InternalSubsetDeclarationsAreAccepted) {
    const char* xml = R"(<?xml version="1.0"?>
<!DOCTYPE Language PUBLIC "-//Q//DTD Lang 1.0//EN" "lang.dtd" [
  <!-- comment -->
  <?pi in subset?>
  <!ELEMENT Language (Info, Resource_Strings?, (RCData | Extra)*)>
  <!ELEMENT Info EMPTY>
  <!ELEMENT Any ANY>
  <!ELEMENT String (#PCDATA)>
  <!ELEMENT Mixed (#PCDATA | b | i)*>
  <!ELEMENT Deep ((a, (b | c)+)?, d*)+>
  <!ATTLIST Info Lang_ID CDATA #REQUIRED
                 Kind (one | two | 3) "one"
                 Ref IDREF #IMPLIED
                 N NOTATION (n) #IMPLIED>
  <!NOTATION n SYSTEM "viewer">
  <!ENTITY % pe "<!ELEMENT Extra EMPTY>">
  %pe;
]>
<Language><Info Lang_ID="1033"/></Language>)";
    const Loaded doc(xml);
    EXPECT_EQ(doc.Root().FirstChild("Info")->Attr("Kind"), "one");
    EXPECT_EQ(doc.Root().FirstChild("Info")->IntAttr("Lang_ID", 0), 1033);
}

// Each use of the entity adds its own "b" child, and their texts join with one space.
TEST(XmlEntities, ElementFromEntityIsAChildWithItsAttributes) {
    const Loaded doc("<!DOCTYPE a [<!ENTITY e '<b v=\"in\">t</b>'>]><a>&e;&e;</a>");
    ASSERT_EQ(doc.Root().Children("b").Count(), 2);
    EXPECT_EQ(doc.Root().Children("b").Item(1).Attr("v"), "in");
    EXPECT_EQ(doc.Root().Text(), "t t");
}

// ---- Files ----

class XmlFile : public testing::Test {
protected:
    // One directory per test name, so the files of different tests never meet; TearDown removes it
    // together with its files.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("qrl_xml_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Writes in binary, so "\r\n" and zero bytes reach the file as given; returns the path as the
    // AnsiString that LoadFromFile takes.
    AnsiString Write(const char* name, std::string_view bytes) {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    std::filesystem::path dir_;
};

TEST_F(XmlFile, LoadsARealFile) {
    TXmlDocument doc;
    doc.LoadFromFile(Write("lang.xml", "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>\r\n"
                                       "<Language><String ID='7'>a &amp; b</String></Language>\r\n"));
    ASSERT_NE(doc.DocumentElement(), nullptr);
    EXPECT_EQ(doc.Encoding(), "utf-8");
    EXPECT_EQ(doc.DocumentElement()->FirstChild("String")->IntAttr("ID", 0), 7);
    EXPECT_EQ(doc.DocumentElement()->Text(), "a & b");
}

TEST_F(XmlFile, ErrorsNameLineAndColumnOfTheFile) {
    TXmlDocument doc;
    try {
        doc.LoadFromFile(Write("bad.xml", "<a>\r\n  <b>\r\n</a>"));
        FAIL() << "accepted";
    } catch (const EXmlSyntaxError& e) {
        EXPECT_EQ(e.Line(), 3);
        EXPECT_EQ(e.Column(), 1);
    }
}

// A failed open also clears what an earlier load left.
TEST_F(XmlFile, MissingFileRaisesEFOpenError) {
    TXmlDocument doc;
    doc.LoadXml("<a/>");
    EXPECT_THROW(doc.LoadFromFile((dir_ / "missing.xml").string()), EFOpenError);
    EXPECT_EQ(doc.DocumentElement(), nullptr);
}

// An empty file loads without error and has no root.
TEST_F(XmlFile, EmptyFileHasNoElement) {
    TXmlDocument doc;
    doc.LoadFromFile(Write("empty.xml", ""));
    EXPECT_EQ(doc.DocumentElement(), nullptr);
}

TEST_F(XmlFile, Utf16FileIsRefused) {
    TXmlDocument doc;
    doc.LoadXml("<a/>");
    // The length is given explicitly because the bytes hold zeros, where a C string would end.
    EXPECT_THROW(doc.LoadFromFile(Write("utf16.xml", std::string("\xFF\xFE<\0a\0/\0>\0", 10))),
                 EXmlEncodingError);
    EXPECT_EQ(doc.DocumentElement(), nullptr);
}

// Bytes the caller read with the spare room are taken over as they are, not copied.
TEST(XmlDocument, LoadBytesKeepsTheBuffer) {
    // The capacity covers the four bytes plus kSpareBytes. The pointer is taken before the move
    // and compared after it, which tells an adopted buffer from a copy.
    rtl::TByteBuffer bytes;
    bytes.reserve(4 + TXmlDocument::kSpareBytes);
    const std::string_view xml = "<a/>";
    bytes.assign(xml.begin(), xml.end());
    const char* const data = bytes.data();
    TXmlDocument doc;
    doc.LoadBytes(std::move(bytes));
    EXPECT_EQ(doc.Bytes().data(), data);
    // Bytes() shows only the document, not the spare room.
    EXPECT_EQ(doc.Bytes(), "<a/>");
    EXPECT_EQ(doc.DocumentElement()->Name(), "a");
}

} // namespace
