// Reading language files into catalogues and writing catalogues back, checked against the program's
// own loader.
#include "CatalogueFile.h"

#include "TempDirTest.h"
#include "XmlSyntaxError.h"
#include "sxLangFile.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Builds a resource-string entry with Section left at the entry type's default. The round trip
// below expects such an entry to be written as a String element. A Source left as nullopt is
// written with no Source attribute at all.
TCatalogueEntry StringEntry(std::string id, std::string text, std::optional<std::string> source = {}) {
    TCatalogueEntry entry;
    entry.Id = std::move(id);
    entry.Text = std::move(text);
    entry.Source = std::move(source);
    return entry;
}

// Builds a form-property entry, keyed by Form and Property instead of Id. In the written XML it
// becomes a Property element carrying Form and Property attributes.
TCatalogueEntry FormEntry(std::string form, std::string property, std::string text,
                          std::optional<std::string> source = {}) {
    TCatalogueEntry entry;
    entry.Section = TEntrySection::Forms;
    entry.Form = std::move(form);
    entry.Property = std::move(property);
    entry.Text = std::move(text);
    entry.Source = std::move(source);
    return entry;
}

// Everything a catalogue holds but the positions and the raw texts (which are the written form).
void ExpectSameEntries(const TCatalogue& read, const TCatalogue& written) {
    EXPECT_EQ(read.Header.LangId, written.Header.LangId);
    EXPECT_EQ(read.Header.LangName, written.Header.LangName);
    EXPECT_EQ(read.Header.LangExt, written.Header.LangExt);
    EXPECT_EQ(read.Header.Version, written.Header.Version);
    // ASSERT ends the test before the loop when the counts differ, so the loop never indexes past
    // the shorter vector.
    ASSERT_EQ(read.Entries.size(), written.Entries.size());
    for (std::size_t i = 0; i < read.Entries.size(); ++i) {
        // Tags every failure raised in this iteration with the entry's index.
        SCOPED_TRACE("entry " + std::to_string(i));
        const TCatalogueEntry& a = read.Entries[i];
        const TCatalogueEntry& b = written.Entries[i];
        EXPECT_EQ(a.Section, b.Section);
        EXPECT_EQ(a.Id, b.Id);
        EXPECT_EQ(a.Form, b.Form);
        EXPECT_EQ(a.Property, b.Property);
        EXPECT_EQ(a.Text, b.Text);
        EXPECT_EQ(a.Source, b.Source);
        EXPECT_EQ(a.NeedsReview, b.NeedsReview);
        EXPECT_EQ(a.Obsolete, b.Obsolete);
    }
}

TEST(ReadCatalogue, EntriesOfTheFirstSectionsWithSourceStateAndPositions) {
    const TCatalogue catalogue =
        ReadCatalogueXml("\xEF\xBB\xBF<Language>\n"
                         "  <Info Lang_ID=\"1033\" Lang_Name=\"English\" Lang_Ext=\"ENU\"/>\n"
                         "  <Resource_Strings>\n"
                         "    <String ID=\"64978\" Source=\"100%% &amp; %0D%0A\" State=\"needs-review\">a%%b "
                         "&lt;c&gt;</String>\n"
                         "    <String ID=\"x\"></String><String State=\"other\">  </String>\n"
                         "  </Resource_Strings>\n"
                         "  <Resource_Strings><String ID=\"1\">second section</String></Resource_Strings>\n"
                         "  <RCData>\n"
                         "\t<Property Form=\" TMainForm \" Property=\"Caption\">%D0%94</Property>\n"
                         "  </RCData>\n"
                         "  <Obsolete>\n"
                         "    <Property Form=\"TOld\" Property=\"P\" Source=\"\">old form</Property>\n"
                         "    <String ID=\"7\">old string</String>\n"
                         "  </Obsolete>\n"
                         "  <String ID=\"2\">outside</String>\n"
                         "</Language>\n");
    EXPECT_EQ(catalogue.Header.LangId, "1033");
    EXPECT_EQ(catalogue.Header.LangName, "English");
    EXPECT_EQ(catalogue.Header.LangExt, "ENU");
    // With no Version attribute, Version reads as an empty string.
    EXPECT_EQ(catalogue.Header.Version, "");
    EXPECT_EQ(catalogue.Header.Position.Line, 2u);
    EXPECT_EQ(catalogue.Header.Position.Column, 3u);

    // One row per expected entry. The key is Id for strings and Form|Property for forms, built the
    // same way as in the check below.
    struct Expected {
        TEntrySection section;
        const char* key;
        const char* raw;
        const char* text;
        std::optional<std::string> source;
        bool review;
        bool obsolete;
        std::size_t line, column;
    };
    // RawText keeps the text after XML entities are resolved but before percent escapes are
    // undone, so a%%b becomes a%b only in Text; the Source attribute is unescaped the same way. A
    // State of other leaves NeedsReview false. Form keeps its surrounding blanks, and Source=""
    // stays distinct from no Source. The third entry's column 29 follows the 24 characters of the
    // empty String element that starts at column 5. The tab before Property counts as one column.
    const Expected expected[] = {
        {TEntrySection::Strings, "64978", "a%%b <c>", "a%b <c>", "100% & \r\n", true, false, 4, 5},
        {TEntrySection::Strings, "x", "", "", std::nullopt, false, false, 5, 5},
        {TEntrySection::Strings, "", "", "", std::nullopt, false, false, 5, 29},
        {TEntrySection::Forms, " TMainForm |Caption", "%D0%94", "\xD0\x94", std::nullopt, false, false, 9, 2},
        {TEntrySection::Forms, "TOld|P", "old form", "old form", "", false, true, 12, 5},
        {TEntrySection::Strings, "7", "old string", "old string", std::nullopt, false, true, 13, 5},
    };
    ASSERT_EQ(catalogue.Entries.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const TCatalogueEntry& entry = catalogue.Entries[i];
        const Expected& e = expected[i];
        EXPECT_EQ(entry.Section, e.section);
        EXPECT_EQ(entry.Section == TEntrySection::Strings ? entry.Id : entry.Form + "|" + entry.Property,
                  e.key);
        EXPECT_EQ(entry.RawText, e.raw);
        EXPECT_EQ(entry.Text, e.text);
        EXPECT_EQ(entry.Source, e.source);
        EXPECT_EQ(entry.NeedsReview, e.review);
        EXPECT_EQ(entry.Obsolete, e.obsolete);
        EXPECT_EQ(entry.Position.Line, e.line);
        EXPECT_EQ(entry.Position.Column, e.column);
    }
}

TEST(ReadCatalogue, LinesEndAsTheXmlReaderEndsThem) {
    const TCatalogue catalogue = ReadCatalogueXml(
        "<L>\r\n<Info/>\r<Resource_Strings>\r\n\r\n  <String ID=\"1\">t</String></Resource_Strings></L>");
    EXPECT_EQ(catalogue.Header.Position.Line, 2u);
    ASSERT_EQ(catalogue.Entries.size(), 1u);
    EXPECT_EQ(catalogue.Entries[0].Position.Line, 5u);
    EXPECT_EQ(catalogue.Entries[0].Position.Column, 3u);
}

TEST(ReadCatalogue, ElementsThatAnEntityMadeStandWhereTheirSectionDoes) {
    const TCatalogue catalogue =
        ReadCatalogueXml("<!DOCTYPE L [<!ENTITY two '<String ID=\"2\">two</String>'>]>\n"
                         "<L>\n"
                         "  <Resource_Strings><String ID=\"1\">one</String>\n"
                         "    &two;</Resource_Strings>\n"
                         "</L>");
    ASSERT_EQ(catalogue.Entries.size(), 2u);
    EXPECT_EQ(catalogue.Entries[1].Id, "2");
    EXPECT_EQ(catalogue.Entries[1].Text, "two");
    EXPECT_EQ(catalogue.Entries[1].Position.Line, 3u);
    EXPECT_EQ(catalogue.Entries[1].Position.Column, 3u);
}

TEST(ReadCatalogue, ADocumentWithoutHeaderOrEntriesGivesAnEmptyCatalogue) {
    const TCatalogue catalogue = ReadCatalogueXml("<?xml version=\"1.0\"?><Language/>");
    EXPECT_TRUE(catalogue.Entries.empty());
    EXPECT_EQ(catalogue.Header.Position.Line, 0u);
    EXPECT_EQ(catalogue.Header.LangId, "");
}

TEST(ReadCatalogue, MalformedXmlRaisesTheReadersError) {
    try {
        ReadCatalogueXml("<Language>\n  <Info>\n</Language>");
        FAIL() << "no error";
    } catch (const EXmlSyntaxError& e) {
        EXPECT_EQ(e.Line(), 3);
    }
}

// An awkward text, how it is written between the tags, and what the program's loader takes from it
// (nothing when it skips the entry).
struct TextCase {
    const char* name;
    std::string text;
    // The exact run between the opening and closing tags, after escaping.
    std::string written;
    std::optional<std::u16string> loaded;
};

// TempDirTest supplies WriteFile, which puts the XML into a file the program's loader can open by
// path.
class TextCases : public TempDirTest, public ::testing::WithParamInterface<TextCase> {};

// Every % is doubled, so a literal %20 cannot read back as a blank. Line breaks, tabs and control
// bytes become %XX. Blanks are escaped only when the text is nothing but blanks, and then only the
// first. <, & and > become entities while quotes stay as they are. Truncated, StrayByte and
// EncodedSurrogate are written as %XX byte by byte; the loader skips the first two and Empty, and
// turns the third into U+FFFD.
const TextCase kTextCases[] = {
    {"Percent", "100% %s", "100%% %%s", u"100% %s"},
    {"BlanksOnly", "   ", "%20  ", u"   "},
    {"OneBlank", " ", "%20", u" "},
    {"BlanksAtTheEnds", "  x  ", "  x  ", u"  x  "},
    {"CrLf", "a\r\nb", "a%0D%0Ab", u"a\r\nb"},
    {"Tab", "\t", "%09", u"\t"},
    {"ControlBytes", "\x01\x1F\x7F", "%01%1F%7F", u"\x01\x1F\x7F"},
    {"Markup", "<&>\"'", "&lt;&amp;&gt;\"'", u"<&>\"'"},
    {"Cyrillic", "Файл", "Файл", u"Файл"},
    {"NonBmp", "\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
    {"Truncated", "ab\xD0", "ab%D0", std::nullopt},
    {"StrayByte",
     "\xFF"
     "a",
     "%FFa", std::nullopt},
    {"EncodedSurrogate", "\xED\xA0\x80", "%ED%A0%80", u"\xFFFD"},
    {"Empty", "", "", std::nullopt},
    {"LooksLikeAnEscape", "%20", "%%20", u"%20"},
};

TEST_P(TextCases, WrittenEscapedReadBackAndLoadedAsTheText) {
    const TextCase& c = GetParam();
    TCatalogue catalogue;
    // Header fields go Version, LangId, LangName, LangExt, Position. The & and < in the name
    // exercise attribute escaping.
    catalogue.Header = {"1", "1033", "English & <more>", "ENU", {}};
    // Giving the same text as both translation and Source puts it through content and attribute
    // escaping alike.
    catalogue.Entries = {StringEntry("1", c.text, c.text), FormEntry("TMainForm", "Caption", c.text, c.text)};
    const std::string xml = WriteCatalogueXml(catalogue);
    // Matching with the surrounding > and </String> pins the whole content of the String element,
    // not a substring of it.
    EXPECT_NE(xml.find(">" + c.written + "</String>"), std::string::npos) << xml;

    const TCatalogue read = ReadCatalogueXml(xml);
    ExpectSameEntries(read, catalogue);
    // RawText is empty exactly when nothing was written. OneBlank reads back from %20, so its
    // RawText is not empty.
    EXPECT_EQ(read.Entries[0].RawText.empty(), c.written.empty());
    // Writing what was read must give the same bytes again.
    EXPECT_EQ(WriteCatalogueXml(read), xml);

    TsxLangFileReader reader(WriteFile("test.ENU", xml));
    EXPECT_EQ(reader.Header().LangID, 1033);
    // Index 0 is the only String and the only Property in the file.
    const std::optional<TsxLangStringEntry> string = reader.ReadString(0);
    const std::optional<TsxLangPropertyEntry> property = reader.ReadProperty(0);
    ASSERT_EQ(string.has_value(), c.loaded.has_value());
    ASSERT_EQ(property.has_value(), c.loaded.has_value());
    if (c.loaded) {
        EXPECT_EQ(string->Text, *c.loaded);
        // The loader gives property texts as a narrow string, so the expected UTF-16 text is
        // converted with rtl::WideToAnsi before comparing.
        EXPECT_EQ(property->Text, rtl::WideToAnsi(*c.loaded));
    }
}

// Names each instance after its case's name field.
INSTANTIATE_TEST_SUITE_P(Awkward, TextCases, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Texts drawn from the bytes that need care, many at once: each comes back from the file as it was
// written, and the loader takes from the file what it takes from the text itself.
class RandomTexts : public TempDirTest {};

TEST_F(RandomTexts, AnyMixOfAwkwardBytesComesBackAsItWas) {
    // Every text is built only from these bytes, so 2000 draws hit the escaped characters and
    // their combinations many times.
    static constexpr char kBytes[] = {' ',    '%',    '&',    '<',    '>',    '"',    '\r',   '\n',
                                      '\t',   '\0',   '\x7F', 'a',    '0',    '\x80', '\xBF', '\xC3',
                                      '\xA9', '\xE2', '\x82', '\xAC', '\xF0', '\x9F', '\xFF'};
    // A fixed seed makes the 2000 texts the same on every run, so a failure can be repeated.
    std::mt19937 random(20261212);
    TCatalogue catalogue;
    catalogue.Header = {"1", "1033", "English", "ENU", {}};
    for (int i = 1; i <= 2000; ++i) {
        // random() % 9 gives lengths 0 to 8, so some texts are empty, and the loader must skip
        // them below.
        std::string text(random() % 9, ' ');
        for (char& c : text)
            c = kBytes[random() % sizeof kBytes];
        catalogue.Entries.push_back(StringEntry(std::to_string(i), text, text));
    }
    const std::string xml = WriteCatalogueXml(catalogue);
    ExpectSameEntries(ReadCatalogueXml(xml), catalogue);

    TsxLangFileReader reader(WriteFile("random.ENU", xml));
    // StringCount counts every written String, empty ones included, so it is 2000 even though
    // ReadString gives nothing for some.
    ASSERT_EQ(reader.StringCount(), 2000);
    for (int i = 0; i < 2000; ++i) {
        // DecodeUtf8Text gives what the loader should produce. The test treats an empty result as
        // an entry the loader skips.
        const WideString expected = DecodeUtf8Text(catalogue.Entries[i].Text);
        const std::optional<TsxLangStringEntry> loaded = reader.ReadString(i);
        ASSERT_EQ(loaded.has_value(), !expected.empty()) << i;
        if (loaded) {
            EXPECT_EQ(loaded->Text, expected) << i;
        }
    }
}

// The writer groups entries by section whatever their input order: live strings in
// Resource_Strings, live forms in RCData, and obsolete entries in Obsolete in their own order. %
// is doubled in Source as in text, and quotes become &quot; only inside attributes. NeedsReview
// shows as State="needs-review", an empty translation still keeps its Source, and Version is
// written last in Info.
TEST(WriteCatalogue, SectionsInTheirPlacesAndTheLoaderPassesOverWhatIsNotATranslation) {
    TCatalogue catalogue;
    catalogue.Header = {"1", "1049", "Русский", "RUS", {}};
    TCatalogueEntry review = StringEntry("64978", "Файл \"%s\" не найден", "File \"%s\" not found");
    review.NeedsReview = true;
    TCatalogueEntry obsoleteForm = FormEntry("TMAINFORM", "Old.Caption", "Старое");
    obsoleteForm.Obsolete = true;
    TCatalogueEntry obsoleteString = StringEntry("5", "пять", "five");
    obsoleteString.Obsolete = true;
    catalogue.Entries = {review, FormEntry("TMAINFORM", "LanguagesBTN.Caption", "Язык", "Language"),
                         obsoleteForm, obsoleteString, StringEntry("64990", "", "Quorlin")};
    const std::string xml = WriteCatalogueXml(catalogue);
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                   "<Language>\n"
                   "  <Info Lang_ID=\"1049\" Lang_Name=\"Русский\" Lang_Ext=\"RUS\" Version=\"1\"/>\n"
                   "  <Resource_Strings>\n"
                   "    <String ID=\"64978\" Source=\"File &quot;%%s&quot; not found\" "
                   "State=\"needs-review\">Файл \"%%s\" не найден</String>\n"
                   "    <String ID=\"64990\" Source=\"Quorlin\"></String>\n"
                   "  </Resource_Strings>\n"
                   "  <RCData>\n"
                   "    <Property Form=\"TMAINFORM\" Property=\"LanguagesBTN.Caption\" "
                   "Source=\"Language\">Язык</Property>\n"
                   "  </RCData>\n"
                   "  <Obsolete>\n"
                   "    <Property Form=\"TMAINFORM\" Property=\"Old.Caption\">Старое</Property>\n"
                   "    <String ID=\"5\" Source=\"five\">пять</String>\n"
                   "  </Obsolete>\n"
                   "</Language>\n");
    // Written live entries go to their sections; the obsolete ones keep their order.
    const TCatalogue read = ReadCatalogueXml(xml);
    // Read order is file order, so 64990, fifth in the input, comes back second, ahead of the
    // form.
    ASSERT_EQ(read.Entries.size(), 5u);
    EXPECT_EQ(read.Entries[1].Id, "64990");
    EXPECT_EQ(read.Entries[3].Property, "Old.Caption");
    EXPECT_EQ(read.Entries[4].Id, "5");
}

class LoaderTest : public TempDirTest {};

// The obsolete entry 3 is not among the strings the loader counts. The untranslated entry 2 is
// counted, but ReadString gives nothing for it. The Version string "1" loads as the number 1.
TEST_F(LoaderTest, TheProgramLoadsExactlyTheLiveTranslations) {
    TCatalogue catalogue;
    catalogue.Header = {"1", "1049", "Русский", "RUS", {}};
    TCatalogueEntry obsolete = StringEntry("3", "устарело");
    obsolete.Obsolete = true;
    catalogue.Entries = {StringEntry("1", "один", "one"), StringEntry("2", "", "two"), obsolete,
                         FormEntry("TMainForm", "Caption", "Кворлин", "Quorlin")};
    TsxLangFileReader reader(WriteFile("test.RUS", WriteCatalogueXml(catalogue)));
    EXPECT_EQ(reader.Header().LangName, u"Русский");
    EXPECT_EQ(reader.Header().LangExt, "RUS");
    EXPECT_EQ(reader.Header().Version, 1);
    ASSERT_EQ(reader.StringCount(), 2);
    EXPECT_EQ(reader.ReadString(0)->Text, u"один");
    EXPECT_FALSE(reader.ReadString(1));
    ASSERT_EQ(reader.PropertyCount(), 1);
    EXPECT_EQ(reader.ReadProperty(0)->Text, rtl::WideToAnsi(u"Кворлин"));
}

// ReadCatalogue takes a path instead of XML text. For a file that does not exist it raises
// Exception rather than returning an empty catalogue.
TEST_F(LoaderTest, ReadCatalogueReadsAFileAndRaisesForAMissingOne) {
    const std::string path = WriteFile("a.ENU", "<L><Info Lang_ID=\"1\"/></L>");
    EXPECT_EQ(ReadCatalogue(path).Header.LangId, "1");
    EXPECT_THROW(ReadCatalogue(Path("none.ENU")), Exception);
}

} // namespace
