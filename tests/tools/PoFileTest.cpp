/*
 * Tests WritePo, which turns a translation catalogue into gettext PO text, and ReadPo, which reads
 * PO text back into a catalogue. Writing is compared with an exact expected file. Reading is
 * checked by round trips through ExpectSameCatalogue and against a file that other tools have
 * reshaped. ReadPo's refusals are checked by message, line and column. IsFormatText, which decides
 * which texts are formats, is tested on its own table.
 */
#include "PoFile.h"

#include "ExchangeSamples.h"

#include <gtest/gtest.h>

namespace {

// The exact text expected for SmallCatalogue. The header's X-Lang fields carry the language file's
// header. Each message that follows has its reference as file:offset and its flags, and one has
// its previous source in '#|' lines and an extracted comment on line breaks. There is also an
// untranslated message with an empty msgstr, and an obsolete entry written with '#~' and no
// reference.
constexpr const char* kSmallPo = R"(msgid ""
msgstr ""
"Project-Id-Version: Quorlin\n"
"PO-Revision-Date: \n"
"Last-Translator: \n"
"Language-Team: \n"
"Language: en_US\n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"
"X-Lang-ID: 1033\n"
"X-Lang-Name: English\n"
"X-Lang-Ext: ENU\n"
"X-Lang-Version: 1\n"

#: Quorlin.lrs:0
#, c-format
msgctxt "64978"
msgid "Файл \"%s\" не найден"
msgstr "File \"%s\" not found"

#. line breaks: CR LF
#: Quorlin.lrs:96
#, fuzzy, c-format
#| msgid ""
#| "Ошибка %d.\n"
#| "%s"
msgctxt "65204"
msgid ""
"Системная ошибка. Код: %d.\n"
"%s"
msgstr ""
"System Error.  Code: %d.\n"
"%s"

#: Quorlin.lrc:12
msgctxt "TMAINFORM.Notes.Caption"
msgid "a␍b"
msgstr ""

#: Quorlin.lrc:40
msgctxt "TMAINFORM.Percent.Caption"
msgid "100%"
msgstr "100 %"

# no source text
#~ msgctxt "64992"
#~ msgid ""
#~ msgstr "Old"
)";

TEST(PoFile, WritesOneMessagePerEntryAsGettextLaysThemOut) {
    // The comparison is on whole strings, so any change in order, wrapping or blank lines fails
    // the test.
    EXPECT_EQ(WritePo(SmallCatalogue()), kSmallPo);
}

TEST(PoFile, ReadsWhatItWrites) {
    // Parsing the expected text must give back SmallCatalogue, so writer and reader agree in both
    // directions.
    ExpectSameCatalogue(ReadPo(kSmallPo), SmallCatalogue());
}

TEST(PoFile, EveryAwkwardTextComesBackExactly) {
    const TExchangeCatalogue catalogue = AwkwardCatalogue();
    const std::string po = WritePo(catalogue);
    // Nothing that gettext warns of or refuses: no CR, no control byte but LF, no stray byte.
    for (char c : po) {
        // Bytes of 0x80 and up pass this check; the conversion round trip below tests them as
        // UTF-8.
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 || byte == '\n') << "byte " << int(byte);
        EXPECT_NE(byte, 0x7F);
    }
    // Converting to wide text and back must reproduce every byte of the PO text unchanged.
    EXPECT_EQ(rtl::WideToUtf8(rtl::Utf8ToWide(po)), po);
    ExpectSameCatalogue(ReadPo(po), catalogue);
}

TEST(PoFile, GivesEachMessageAContextAndSourceOfItsOwn) {
    // A second entry of a key, kept as obsolete, with the first one's source: gettext refuses two
    // messages with one context and source.
    TExchangeCatalogue catalogue = SmallCatalogue();
    // Only the first entry is kept, the one with context 64978. Two obsolete copies with its
    // source are then appended, with no template file or offset, so neither gets a '#:' reference.
    catalogue.Entries.resize(1);
    for (int i = 0; i < 2; ++i) {
        TExchangeEntry second = catalogue.Entries[0];
        second.Entry.Id = " 64978 ";
        second.Entry.Obsolete = true;
        second.TemplateFile.clear();
        second.Offset = 0;
        catalogue.Entries.push_back(second);
    }
    // The entries are now [0] live '64978', [1] obsolete '64978' and [2] obsolete ' 64978 '. Only
    // [1] repeats [0]'s context and source exactly.
    catalogue.Entries[1].Entry.Id = "64978";
    const std::string po = WritePo(catalogue);
    // The clashing copy is written with context '64978 (2)' and a '# key:' comment that holds its
    // real Id. The copy with blanks already differs, so its Id stays as its context.
    EXPECT_NE(po.find("# key: 64978\n#, c-format\n#~ msgctxt \"64978 (2)\"\n"), std::string::npos) << po;
    EXPECT_NE(po.find("#~ msgctxt \" 64978 \"\n"), std::string::npos) << po;
    // The round trip requires both copies to come back with their own Ids.
    ExpectSameCatalogue(ReadPo(po), catalogue);
}

TEST(PoFile, ReadsAFileThatGettextsToolsOrAnEditorHaveRewritten) {
    // A byte-order mark, CR LF line ends, strings wrapped anew, a translator's comment, flags in
    // another order, escapes gettext may write, blank lines where a message has none.
    const std::string po = "\xEF\xBB\xBF# Translator: someone\r\n"
                           "msgid \"\"\r\n"
                           "msgstr \"\"\r\n"
                           "\"X-Lang-ID: 1033\\n\"\r\n"
                           "\"X-Lang-Name: English\\n\"\r\n"
                           "\"X-Lang-Ext: ENU\\n\"\r\n"
                           "\"X-Lang-Version: 1\\n\"\r\n"
                           "\r\n"
                           "# checked by the team\r\n"
                           "#. line breaks: CR LF\r\n"
                           "#, c-format, fuzzy\r\n"
                           "msgctxt \"652\"\r\n"
                           "\"04\"\r\n"
                           "msgid \"Код: %d.\\n\"\r\n"
                           "\"%s\"\r\n"
                           "msgstr \"\"\r\n"
                           "\"Code: %d.\\n\"\r\n"
                           "\"%s \\101\\x42\\\"\"\r\n"
                           "#, fuzzy\r\n"
                           "#~ msgctxt \"TOld.Caption\"\r\n"
                           "#~ msgid \"old\"\r\n"
                           "#~ msgstr \"alt\"\r\n";
    const TExchangeCatalogue read = ReadPo(po);
    EXPECT_EQ(read.Header.LangId, "1033");
    EXPECT_EQ(read.Program, "");
    ASSERT_EQ(read.Entries.size(), 2u);
    const TCatalogueEntry& first = read.Entries[0].Entry;
    // The context is wrapped over two lines, '652' and '04', and the pieces join into 65204.
    EXPECT_EQ(first.Id, "65204");
    // The '\n' escape comes back as CR LF because the '#. line breaks: CR LF' comment asks for it.
    EXPECT_EQ(first.Source, "Код: %d.\r\n%s");
    // The octal escape '\101' gives 'A', the hex escape '\x42' gives 'B', and '\"' gives a quote.
    EXPECT_EQ(first.Text, "Code: %d.\r\n%s AB\"");
    // The fuzzy flag counts even when it follows c-format.
    EXPECT_TRUE(first.NeedsReview);
    const TCatalogueEntry& second = read.Entries[1].Entry;
    // The obsolete message's context 'TOld.Caption' is split at the dot into the form and property
    // of a form entry.
    EXPECT_EQ(second.Section, TEntrySection::Forms);
    EXPECT_EQ(second.Form, "TOld");
    EXPECT_EQ(second.Property, "Caption");
    EXPECT_EQ(second.Text, "alt");
    EXPECT_TRUE(second.Obsolete);
    // The '#, fuzzy' line before the '#~' lines still applies to the obsolete message.
    EXPECT_TRUE(second.NeedsReview);
}

TEST(PoFile, RefusesWhatIsNoLanguageFileInPo) {
    const std::string header = "msgid \"\"\nmsgstr \"X-Lang-ID: 1\\nX-Lang-Name: E\\nX-Lang-Ext: E\\n"
                               "X-Lang-Version: 1\\n\"\n\n";
    struct Case {
        std::string Po;
        std::size_t Line;
        std::size_t Column;
        std::string Message;
    };
    const Case cases[] = {
        {"", 1, 1, "the file has no header entry (msgid \"\")"},
        {"msgid \"\"\nmsgstr \"X-Lang-ID: 1\\nX-Lang-Name: E\\nX-Lang-Ext: E\\n\"\n", 1, 1,
         "the header has no X-Lang-Version field: it carries the language file's header"},
        {"msgctxt \"1\"\nmsgid \"a\"\nmsgstr \"b\"\n\n" + header, 1, 1,
         "the header entry (msgid \"\") must come first"},
        {header + header, 4, 1, "a second header entry"},
        {header + "msgid \"a\"\nmsgstr \"b\"\n", 4, 1,
         "the message has no msgctxt: every message names its entry there"},
        {header + "msgctxt \"1\"\nmsgid \"a\"\nmsgid_plural \"as\"\n", 6, 1,
         "plural messages are not supported: a language file has no plural forms"},
        {header + "msgctxt \"1\"\nmsgid \"a\"\nmsgstr[0] \"b\"\n", 6, 1,
         "plural messages are not supported: a language file has no plural forms"},
        {header + "msgctxt \"1\"\nmsgid \"a\n", 5, 7, "the string has no closing quote"},
        {header + "msgctxt \"1\"\nmsgid \"a\\q\"\n", 5, 9, "unknown escape sequence"},
        {header + "msgctxt \"1\"\nmsgid \"a\" x\n", 5, 11, "unexpected text after the string"},
        {header + "msgctxt \"1\"\nmsgid a\n", 5, 7, "a quoted string was expected"},
        {header + "\"loose\"\n", 4, 1, "a string that continues nothing"},
        {header + "msgctxt \"1\"\nmsgid \"a\"\n\nmsgstr \"b\"\n", 4, 1, "the message has no msgstr"},
        {header + "msgctxt \"1\"\nmsgstr \"b\"\n", 5, 1, "unexpected 'msgstr'"},
        {header + "#~ msgctxt \"1\"\nmsgid \"a\"\n", 5, 1, "an obsolete message and a live one are mixed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Po);
        try {
            ReadPo(c.Po);
            // This line is reached only if ReadPo returned instead of throwing.
            ADD_FAILURE() << "not refused";
        } catch (const EExchangeError& e) {
            EXPECT_EQ(e.Line(), c.Line);
            EXPECT_EQ(e.Column(), c.Column);
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

TEST(PoFile, TellsFormatsOfTheProgramsFormattingFromOtherTexts) {
    struct Case {
        const char* Text;
        bool Format;
    };
    const Case cases[] = {
        {"%s", true},
        {"%d of %s, 100%%", true},
        {"no specifier", false},
        {"100%%", false},
        {"100% sure", false},
        {"%d%", false},
        {"%x", false},
        {"%5d", false},
        {"%s and %ld", false},
        {"", false},
    };
    // In these cases a text is a format when it has at least one %s or %d and every other '%' is
    // doubled. A width, a length modifier, %x or a lone '%' makes it plain text, and '%%' alone is
    // no format.
    for (const Case& c : cases)
        EXPECT_EQ(IsFormatText(c.Text), c.Format) << c.Text;
}

} // namespace
