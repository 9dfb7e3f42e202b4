/*
 * Tests the XLIFF writer and reader of exchange catalogues. Writing the small sample catalogue
 * must give kSmallXliff byte for byte, and reading that text must give the catalogue back. The
 * awkward catalogue is written, its bytes are checked to be ones XML 1.0 can carry, and it is then
 * read back unchanged. A document reshaped by another tool must still read. Documents that are no
 * language file must be refused with an EExchangeError carrying line, column and message, and
 * broken XML with an EXmlSyntaxError.
 */
#include "XliffFile.h"

#include "ExchangeSamples.h"
#include "XmlDocument.h"

#include <gtest/gtest.h>

namespace {

// The exact text WriteXliff gives for SmallCatalogue(), so every change to the writer's
// indentation, attribute order or escaping must be made here too; CRs in texts appear as &#13;
// because a raw CR would be read back as LF, a unit without a translation has no <target>, and an
// obsolete entry gets an "obsolete:" id, restype x-obsolete and translate="no".
constexpr const char* kSmallXliff = R"(<?xml version="1.0" encoding="utf-8"?>
<xliff version="1.2" xmlns="urn:oasis:names:tc:xliff:document:1.2">
  <file original="Quorlin" source-language="ru-RU" target-language="en-US" datatype="plaintext">
    <header>
      <prop-group name="language-file">
        <prop prop-type="Lang_ID">1033</prop>
        <prop prop-type="Lang_Name">English</prop>
        <prop prop-type="Lang_Ext">ENU</prop>
        <prop prop-type="Version">1</prop>
      </prop-group>
    </header>
    <body>
      <trans-unit id="64978" resname="64978" approved="yes" xml:space="preserve">
        <source>Файл "%s" не найден</source>
        <target state="translated">File "%s" not found</target>
        <context-group purpose="location">
          <context context-type="sourcefile">Quorlin.lrs</context>
          <context context-type="x-offset">0</context>
        </context-group>
      </trans-unit>
      <trans-unit id="65204" resname="65204" xml:space="preserve">
        <source>Системная ошибка. Код: %d.&#13;
%s</source>
        <target state="needs-review-translation">System Error.  Code: %d.&#13;
%s</target>
        <alt-trans alttranstype="previous-version">
          <source>Ошибка %d.&#13;
%s</source>
          <target>System Error.  Code: %d.&#13;
%s</target>
        </alt-trans>
        <context-group purpose="location">
          <context context-type="sourcefile">Quorlin.lrs</context>
          <context context-type="x-offset">96</context>
        </context-group>
      </trans-unit>
      <trans-unit id="TMAINFORM.Notes.Caption" resname="TMAINFORM.Notes.Caption" xml:space="preserve">
        <source>a&#13;b</source>
        <context-group purpose="location">
          <context context-type="sourcefile">Quorlin.lrc</context>
          <context context-type="x-offset">12</context>
        </context-group>
      </trans-unit>
      <trans-unit id="TMAINFORM.Percent.Caption" resname="TMAINFORM.Percent.Caption" approved="yes" xml:space="preserve">
        <source>100%</source>
        <target state="translated">100 %</target>
        <context-group purpose="location">
          <context context-type="sourcefile">Quorlin.lrc</context>
          <context context-type="x-offset">40</context>
        </context-group>
      </trans-unit>
      <trans-unit id="obsolete:64992" resname="64992" approved="yes" restype="x-obsolete" translate="no" xml:space="preserve">
        <source></source>
        <target state="translated">Old</target>
        <note from="langfile">no source text</note>
      </trans-unit>
    </body>
  </file>
</xliff>
)";

// Compares whole documents, so any difference in whitespace fails the test.
TEST(XliffFile, WritesOneUnitPerEntry) {
    EXPECT_EQ(WriteXliff(SmallCatalogue()), kSmallXliff);
}

TEST(XliffFile, ReadsWhatItWrites) {
    const TExchangeCatalogue read = ReadXliff(kSmallXliff);
    EXPECT_EQ(read.SourceLanguage, "ru-RU");
    ExpectSameCatalogue(read, SmallCatalogue());
}

// The awkward texts are what TextSymbols turns into symbols; here they must pass through a
// complete XLIFF document.
TEST(XliffFile, EveryAwkwardTextComesBackExactly) {
    const TExchangeCatalogue catalogue = AwkwardCatalogue();
    const std::string xliff = WriteXliff(catalogue);
    // XML 1.0 characters only, and no raw CR, which a parser would read as LF.
    for (char c : xliff) {
        const auto byte = static_cast<unsigned char>(c);
        // Only TAB and LF are allowed below 0x20: a CR must be written as a reference, or a parser
        // would turn it into LF.
        EXPECT_TRUE(byte >= 0x20 || byte == '\n' || byte == '\t') << "byte " << int(byte);
        EXPECT_NE(byte, 0x7F);
    }
    // Decoding to UTF-16 and encoding again changes every byte sequence that is not well-formed
    // UTF-8.
    EXPECT_EQ(rtl::WideToUtf8(rtl::Utf8ToWide(xliff)), xliff);
    // These three bytes are U+FFFE, which is no XML character and must appear only as a symbol.
    EXPECT_EQ(xliff.find("\xEF\xBF\xBE"), std::string::npos);
    ExpectSameCatalogue(ReadXliff(xliff), catalogue);
}

TEST(XliffFile, ReadsADocumentThatATranslationToolHasRewritten) {
    // CR LF line ends (raw CRs are line ends, the reference a CR), units in groups, a unit named by
    // its id alone, states of other tools, notes and attributes added.
    const std::string xliff =
        "<?xml version=\"1.0\"?>\r\n"
        "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\r\n"
        "<file original=\"Quorlin\" source-language=\"ru\" target-language=\"uk-UA\" "
        "datatype=\"plaintext\">\r\n"
        "<header><note>from the team</note><prop-group name=\"other\"/>"
        "<prop-group name=\"language-file\"><prop prop-type=\"Version\">1</prop>"
        "<prop prop-type=\"Lang_Ext\">UKR</prop><prop prop-type=\"Lang_Name\">Українська</prop>"
        "<prop prop-type=\"Lang_ID\">1058</prop></prop-group></header>\r\n"
        "<body>\r\n"
        "<group id=\"g\"><trans-unit id=\"64978\" approved=\"yes\"><source>a</source>"
        "<target "
        "state=\"final\">first\r\nsecond&#13;\nthird</target><note>fine</note></trans-unit></group>\r\n"
        "<trans-unit id=\"x\" resname=\"TMAINFORM.Caption\"><source>s</source>"
        "<target state=\"needs-review-adaptation\">t</target></trans-unit>\r\n"
        "<trans-unit id=\"y\" resname=\"64979\"><source>s</source><target "
        "state=\"new\"></target></trans-unit>\r\n"
        "</body></file></xliff>\r\n";
    // The header props are read in any order, and a prop-group with another name is passed over.
    const TExchangeCatalogue read = ReadXliff(xliff);
    EXPECT_EQ(read.Header.LangId, "1058");
    EXPECT_EQ(read.Header.LangName, "Українська");
    // The source language "ru" has no region, and the read still succeeds.
    EXPECT_EQ(read.TargetLanguage, "uk-UA");
    ASSERT_EQ(read.Entries.size(), 3u);
    // This unit's id is "x", but its resname "TMAINFORM.Caption" names it, so it becomes a form
    // text; the reader puts it first.
    EXPECT_EQ(read.Entries[0].Entry.Form, "TMAINFORM");
    // The state needs-review-adaptation, which the writer does not use, still marks the entry as
    // needing review.
    EXPECT_TRUE(read.Entries[0].Entry.NeedsReview);
    EXPECT_EQ(read.Entries[1].Entry.Id, "64979");
    // An empty <target> gives an empty text.
    EXPECT_EQ(read.Entries[1].Entry.Text, "");
    // This unit has no resname, so its id "64978" names it even though it sits inside a <group>.
    EXPECT_EQ(read.Entries[2].Entry.Id, "64978");
    // The raw CR LF after "first" is a line end, which the XML parser reads as LF; the &#13;
    // before the LF after "second" is a CR the text holds, so the text gets CR LF there.
    EXPECT_EQ(read.Entries[2].Entry.Text, "first\nsecond\r\nthird");
    // The state final, which the writer does not use either, does not mark the entry for review.
    EXPECT_FALSE(read.Entries[2].Entry.NeedsReview);
}

TEST(XliffFile, RefusesWhatIsNoLanguageFileInXliff) {
    const std::string start = "<xliff version=\"1.2\">\n<file original=\"p\">\n";
    const std::string header =
        "<header><prop-group name=\"language-file\"><prop prop-type=\"Lang_ID\">1</prop>"
        "<prop prop-type=\"Lang_Name\">E</prop><prop prop-type=\"Lang_Ext\">E</prop>"
        "<prop prop-type=\"Version\">1</prop></prop-group></header>\n";
    struct Case {
        std::string Xliff;
        std::size_t Line;
        std::size_t Column;
        std::string Message;
    };
    const Case cases[] = {
        {"", 1, 1, "not an XLIFF document: the root element must be <xliff>"},
        {"<?xml version=\"1.0\"?>\n  <Language/>", 2, 3,
         "not an XLIFF document: the root element must be <xliff>"},
        {"<xliff version=\"1.2\"/>", 1, 1, "the document has no <file>"},
        {start + "</file></xliff>", 2, 1,
         "the header has no prop-group \"language-file\" with the language file's header"},
        {start + "<header>\n <prop-group name=\"language-file\"/></header></file></xliff>", 4, 2,
         "the header has no property Lang_ID"},
        {start + header + "</file></xliff>", 2, 1, "the <file> has no <body>"},
        {start + header + "<body>\n<trans-unit id=\"1\"/></body></file></xliff>", 5, 1,
         "the trans-unit has no <source>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Xliff);
        try {
            ReadXliff(c.Xliff);
            // Reached only when ReadXliff accepts the document.
            ADD_FAILURE() << "not refused";
        } catch (const EExchangeError& e) {
            EXPECT_EQ(e.Line(), c.Line);
            EXPECT_EQ(e.Column(), c.Column);
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    // Unclosed elements are an XML fault, not a structure fault, and get the parser's own
    // exception type.
    EXPECT_THROW(ReadXliff("<xliff><file>"), EXmlSyntaxError);
}

} // namespace
