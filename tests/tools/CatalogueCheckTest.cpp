// The checks of a language file, on catalogues made here: the header rules, the entries the loader
// skips, the templates, the duplicates and which of them the program uses, the texts against their
// sources.
#include "CatalogueCheck.h"

#include "CatalogueFile.h"
#include "ElementContent.h"
#include "sxLocalizer.h"

#include "TempDirTest.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

TCatalogueHeader GoodHeader() {
    TCatalogueHeader header;
    header.Version = "1";
    header.LangId = "1033";
    header.LangName = "English";
    header.LangExt = "ENU";
    header.Position = {2, 3};
    return header;
}

TCatalogueEntry String(std::string id, std::string rawText) {
    TCatalogueEntry entry;
    entry.Section = TEntrySection::Strings;
    entry.Id = std::move(id);
    entry.RawText = std::move(rawText);
    return entry;
}

TCatalogueEntry Property(std::string form, std::string path, std::string rawText) {
    TCatalogueEntry entry = String({}, std::move(rawText));
    entry.Section = TEntrySection::Forms;
    entry.Form = std::move(form);
    entry.Property = std::move(path);
    return entry;
}

TCatalogueEntry WithSource(TCatalogueEntry entry, std::string source) {
    entry.Source = std::move(source);
    return entry;
}

// One line per finding: "line:column severity key: message".
std::string Render(const std::vector<TDiagnostic>& found) {
    std::string out;
    for (const TDiagnostic& d : found)
        out += std::to_string(d.Position.Line) + ":" + std::to_string(d.Position.Column) + " " +
               (d.Severity == TSeverity::Error     ? "E"
                : d.Severity == TSeverity::Warning ? "W"
                                                   : "N") +
               " " + d.Key + ": " + d.Message + "\n";
    return out;
}

// Entries without a place are given lines from 10 on, in order, at column 5.
std::string Check(TCatalogueHeader header, std::vector<TCatalogueEntry> entries,
                  const std::vector<TSourceRecord>* templates = nullptr, std::string_view document = {}) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Position.Line == 0)
            entries[i].Position = {10 + i, 5};
    TCatalogue catalogue{std::move(header), std::move(entries)};
    return Render(CheckCatalogue(catalogue, document, templates));
}

// Each expected piece is found in the lines in order, and there are as many lines as pieces.
void ExpectFindings(const std::string& found, std::initializer_list<std::string_view> pieces) {
    std::size_t from = 0;
    for (std::string_view piece : pieces) {
        const std::size_t at = found.find(piece, from);
        ASSERT_NE(at, std::string::npos) << "'" << piece << "' not found after offset " << from << " in:\n"
                                         << found;
        from = found.find('\n', at);
    }
    EXPECT_EQ(static_cast<std::size_t>(std::count(found.begin(), found.end(), '\n')), pieces.size()) << found;
}

// ---- The header ------------------------------------------------------------------------------------

struct HeaderCase {
    const char* name;
    void (*change)(TCatalogueHeader&);
    const char* expected; // empty: no finding
};

class HeaderRules : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderRules, AreTheLoadersWithItsReason) {
    TCatalogueHeader header = GoodHeader();
    GetParam().change(header);
    const std::string found = Check(header, {});
    if (*GetParam().expected == 0)
        EXPECT_EQ(found, "");
    else
        ExpectFindings(found, {GetParam().expected});
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeaderRules,
    ::testing::Values(
        HeaderCase{"Good", [](TCatalogueHeader&) {}, ""},
        HeaderCase{"NegativeLangId", [](TCatalogueHeader& h) { h.LangId = "-5"; }, ""},
        HeaderCase{"NoVersion", [](TCatalogueHeader& h) { h.Version.clear(), h.VersionWritten = false; }, ""},
        HeaderCase{"NoRoot",
                   [](TCatalogueHeader& h) { h.HasRoot = false, h.HasInfo = false, h.Position = {}; },
                   "1:1 E : the document has no element: the program refuses the file as damaged"},
        HeaderCase{"NoInfo", [](TCatalogueHeader& h) { h.HasInfo = false, h.Position = {}; },
                   "1:1 E : the root element has no Info child: the program refuses"},
        HeaderCase{"NoLangId", [](TCatalogueHeader& h) { h.LangId.clear(), h.LangIdWritten = false; },
                   "2:3 E : Info has no Lang_ID, which the program reads as 0: the program refuses"},
        HeaderCase{"LangIdZero", [](TCatalogueHeader& h) { h.LangId = "0"; },
                   "E : Lang_ID is 0: the program refuses"},
        HeaderCase{"LangIdText", [](TCatalogueHeader& h) { h.LangId = "en"; },
                   "E : Lang_ID: 'en' is not a valid integer value: the load fails with this error"},
        HeaderCase{"LangIdEmpty", [](TCatalogueHeader& h) { h.LangId.clear(); },
                   "E : Lang_ID: '' is not a valid integer value"},
        HeaderCase{"LangNameEmpty", [](TCatalogueHeader& h) { h.LangName.clear(); },
                   "E : Lang_Name is empty or missing: the program refuses"},
        // Written in code page 1251 instead of UTF-8.
        HeaderCase{
            "LangNameCp1251", [](TCatalogueHeader& h) { h.LangName = "\xD0\xF3\xF1\xF1\xEA\xE8\xE9"; },
            "E : Lang_Name '\\xD0\\xF3\\xF1\\xF1\\xEA\\xE8\\xE9' is not UTF-8 from byte 1 on (written in an "
            "8-bit code page?): the program refuses"},
        HeaderCase{"LangExtEmpty", [](TCatalogueHeader& h) { h.LangExt.clear(); },
                   "E : Lang_Ext is empty or missing: the program refuses"},
        HeaderCase{"VersionTwo", [](TCatalogueHeader& h) { h.Version = "2"; },
                   "E : Version is 2, not 1: the program refuses"},
        HeaderCase{"VersionEmpty", [](TCatalogueHeader& h) { h.Version.clear(); },
                   "E : Version: '' is not a valid integer value"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeaderRules, EveryBrokenRuleIsReported) {
    TCatalogueHeader header = GoodHeader();
    header.LangId = "0";
    header.LangName.clear();
    header.LangExt.clear();
    header.Version = "0";
    ExpectFindings(Check(header, {}),
                   {"Lang_ID is 0", "Lang_Name is empty", "Lang_Ext is empty", "Version is 0"});
}

// ---- Entries the loader skips ----------------------------------------------------------------------

TEST(SkippedEntries, StringsByTheirIdentifierAndText) {
    TCatalogueEntry noId = String({}, "x");
    noId.IdWritten = false;
    const std::string found =
        Check(GoodHeader(),
              {String("1", "first"), String("65535", "last"), String("0", "zero"), String("65536", "beyond"),
               String("-1", "negative"), String("x1", "text"), noId, String("", "empty"), String("7", ""),
               String("8", "ab\xCF\xF0"), String("9", "ok%D0%D7"), String("12", "%4G")});
    ExpectFindings(found, {"12:5 W 0: ID 0 is outside 1 to 65535: the program skips the entry",
                           "13:5 W 65536: ID 65536 is outside", "14:5 W -1: ID -1 is outside",
                           "15:5 E x1: ID: 'x1' is not a valid integer value: the load fails with this error",
                           "16:5 W : the entry has no ID, which the program reads as 0: the program skips",
                           "17:5 E : ID: '' is not a valid integer value",
                           "19:5 E 8: the text is not UTF-8 from byte 3 (CF) on: the program skips the entry",
                           "20:5 E 9: the text is not UTF-8 from byte 3 (D0, written %D0) on",
                           "21:5 W 12: the escape '%4G' at byte 1 is malformed and dropped",
                           "21:5 W 12: nothing is left of the text once its malformed escapes are dropped"});
}

TEST(SkippedEntries, PropertiesByTheirFormAndPath) {
    const std::string found =
        Check(GoodHeader(),
              {Property("", "Caption", "x"), Property("TMainForm", "", "x"), Property("  ", "Caption", "x"),
               Property("TMainForm", " ", "x"), Property(" TMainForm ", " Caption ", "Quorlin")});
    ExpectFindings(found, {"10:5 W .Caption: Form is empty or missing: the program skips the entry",
                           "11:5 W TMainForm.: Property is empty or missing: the program skips the entry",
                           "12:5 W .Caption: Form is only blanks: the entry never takes effect",
                           "13:5 W TMainForm.: Property is only blanks: the entry never takes effect"});
}

TEST(SkippedEntries, TextsOfBlanksThatTheReaderDrops) {
    const std::string document =
        "<L>\n<Info/>\n<R>\n<String ID=\"5\">   </String>\n<String ID='6' a=\"a>b\"> \t"
        "</String>\n<String ID=\"7\"/>\n<String ID=\"8\"></String>\n</R></L>";
    TCatalogueEntry blanks = String("5", "");
    blanks.Position = {4, 1};
    TCatalogueEntry quoted = String("6", "");
    quoted.Position = {5, 1};
    TCatalogueEntry empty = String("7", "");
    empty.Position = {6, 1};
    TCatalogueEntry closed = String("8", "");
    closed.Position = {7, 1};
    ExpectFindings(Check(GoodHeader(), {blanks, quoted, empty, closed}, nullptr, document),
                   {"4:1 W 5: the text is only blanks, which the XML reader drops: the entry is untranslated",
                    "5:1 W 6: the text is only blanks"});
}

TEST(ElementContent, PositionsCountAsTheReaderCounts) {
    const std::string_view document = "\xEF\xBB\xBF<a>\r\n<b/>\r<c/>\n <d/>";
    EXPECT_EQ(OffsetOfPosition(document, {1, 1}), 3u);
    EXPECT_EQ(OffsetOfPosition(document, {2, 1}), 8u);
    EXPECT_EQ(OffsetOfPosition(document, {3, 1}), 13u);
    EXPECT_EQ(OffsetOfPosition(document, {4, 2}), 19u);
    EXPECT_EQ(OffsetOfPosition(document, {5, 1}), std::nullopt);
    EXPECT_EQ(OffsetOfPosition(document, {}), std::nullopt);
}

// ---- Duplicates ------------------------------------------------------------------------------------

TEST(Duplicates, OfAResourceStringNameTheTextTheStoreFinds) {
    // Two items with one identifier: the halving search meets the second first.
    ExpectFindings(
        Check(GoodHeader(), {String("7", "first"), String("7", "second")}),
        {"11:5 W 7: resource string 7 is translated at line 10 too: the program uses the text at line 11"});
    // With an item before them, the search meets the first.
    ExpectFindings(
        Check(GoodHeader(), {String("5", "five"), String("7", "first"), String("7", "second")}),
        {"12:5 W 7: resource string 7 is translated at line 11 too: the program uses the text at line 11"});
    // Entries the loader skips take no part.
    EXPECT_EQ(Check(GoodHeader(), {String("7", "kept"), String("7", ""), String("7", "\xCF")}),
              "12:5 E 7: the text is not UTF-8 from byte 1 (CF) on: the program skips the entry\n");
}

TEST(Duplicates, OfAFormTextNameTheLastOne) {
    ExpectFindings(
        Check(GoodHeader(),
              {Property("TMainForm", "Caption", "one"), Property("TMAINFORM ", " Caption", "two"),
               Property("TMainForm", "Other.Caption", "x"), Property("tmainform", "Caption", "three")}),
        {"11:5 W TMAINFORM.Caption: the same form text is translated at line 10 too: the program writes both "
         "in file order, so the text at line 13 shows",
         "13:5 W tmainform.Caption: the same form text is translated at line 10 too"});
}

// ---- Texts against their sources -------------------------------------------------------------------

TEST(Sources, FromTheEntriesWithoutTemplates) {
    TCatalogueEntry review = WithSource(String("3", "Done"), "Готово");
    review.NeedsReview = true;
    ExpectFindings(
        Check(GoodHeader(),
              {WithSource(String("1", "File %%s not found"), "Файл %s не найден"),
               WithSource(String("2", "File %s not found"), "Файл %s не найден"), review,
               WithSource(String("4", " Name:"), "Имя: "), WithSource(String("5", "one%0Atwo"), "раз\r\nдва"),
               WithSource(String("6", "a%0D%0Ab"), "а\r\nб"), String("7", "%%d items")}),
        {"11:5 W 2: the escape '%s ' at byte 6 is malformed and dropped",
         "11:5 W 2: the translation has 0 specifiers, its source 1 specifier: an argument is left out",
         "12:5 N 3: marked needs-review",
         "13:5 W 4: the translation begins with a blank, its source does not",
         "13:5 W 4: the source ends with a blank, the translation does not",
         "14:5 W 5: the translation has 1 LF, its source 1 CR LF"});
}

TEST(Sources, FormTextsAreNeverFormatted) {
    EXPECT_EQ(Check(GoodHeader(), {WithSource(Property("TMainForm", "Caption", "100%%"), "Все")}), "");
}

TEST(CodePage, FormTextsNameTheCharactersThatBecomeQuestionMarks) {
    // The tests run in code page 1251, which has Cyrillic and the typographic quotes but no ö or ß.
    ExpectFindings(
        Check(GoodHeader(), {Property("TMainForm", "Caption", "Größe? «Да» ’ öl"),
                             Property("TMainForm", "Hint", "%F0%9F%98%80"), String("1", "Größe")}),
        {"10:5 W TMainForm.Caption: code page 1251 lacks ö (U+00F6), ß (U+00DF): the program shows '?'",
         "11:5 W TMainForm.Hint: code page 1251 lacks 😀 (U+1F600)"});
}

// ---- Templates -------------------------------------------------------------------------------------

std::vector<TSourceRecord> Templates() {
    std::vector<TSourceRecord> records(4);
    records[0].Identifier = 64978;
    records[0].Text = "Файл \"%s\" не найден";
    records[1].Identifier = 64990;
    records[1].Text = "Кворлин";
    records[2].Section = TEntrySection::Forms;
    records[2].Form = "TMAINFORM";
    records[2].Path = "LanguagesBTN.Caption";
    records[2].Text = "Язык";
    records[3] = records[2];
    records[3].Path = "Memo.Lines.Strings[0]";
    records[3].Text = "Строка";
    return records;
}

TEST(Templates, KeysTheProgramDoesNotHave) {
    const std::vector<TSourceRecord> templates = Templates();
    ExpectFindings(
        Check(GoodHeader(),
              {String("64990", "Quorlin"), String("12345", "gone"), String("12346", ""),
               Property(" TMainForm", "languagesbtn.caption ", "Language"),
               Property("TOtherForm", "Caption", "x"), Property("TMAINFORM", "Gone.Caption", "x"),
               // The line that the template names through the list's Strings, named on the list.
               Property("TMAINFORM", "Memo.Lines[0]", "Line"), Property("TMAINFORM", "Memo.Lines[1]", "x")},
              &templates),
        {"11:5 W 12345: the program has no resource string 12345: the entry never takes effect",
         "14:5 W TOtherForm.Caption: the templates have no form TOtherForm",
         "15:5 W TMAINFORM.Gone.Caption: the templates have no text at TMAINFORM.Gone.Caption",
         "17:5 W TMAINFORM.Memo.Lines[1]: the templates have no text at TMAINFORM.Memo.Lines[1]"});
}

TEST(Templates, GiveTheSourcesOverTheEntries) {
    const std::vector<TSourceRecord> templates = Templates();
    ExpectFindings(
        Check(GoodHeader(),
              {WithSource(String("64978", "File \"%%d\" not found"), "Файл \"%s\" не найден"),
               WithSource(String("64990", "Quorlin"), "Старый"),
               WithSource(Property("TMAINFORM", "LanguagesBTN.Caption", "Language "), "Язык")},
              &templates),
        {"10:5 E 64978: the specifiers (%d) differ in kind from the source's (%s) at number 1",
         "11:5 W 64990: the entry's Source is not the program's text",
         "12:5 W TMAINFORM.LanguagesBTN.Caption: the translation ends with a blank, its source does not"});
}

// ---- Documents, read as the command reads them, against the program's loader -----------------------

struct EntryCase {
    const char* name;
    const char* section; // Resource_Strings or RCData
    const char* element;
};

class AgreesWithTheLoader : public TempDirTest, public ::testing::WithParamInterface<EntryCase> {};

// An entry that the check says the program loses is one the loader does not store, and the other
// way round (an entry without text is lost without a word: it is untranslated).
TEST_P(AgreesWithTheLoader, OnWhetherAnEntryIsLost) {
    const std::string document = std::string("<Language>\n<Info Lang_ID=\"1033\" Lang_Name=\"English\" "
                                             "Lang_Ext=\"ENU\"/>\n<") +
                                 GetParam().section + ">\n" + GetParam().element + "\n</" +
                                 GetParam().section + ">\n</Language>\n";
    const TCatalogue catalogue = ReadCatalogueXml(document);
    ASSERT_EQ(catalogue.Entries.size(), 1u);
    const std::string found = Render(CheckCatalogue(catalogue, document, nullptr));
    const bool lost = found.find("skips the entry") != std::string::npos ||
                      found.find("untranslated") != std::string::npos || catalogue.Entries[0].RawText.empty();
    TsxLocalizer localizer;
    localizer.LoadFromFile(WriteFile("x.ENU", document));
    const bool stored = localizer.ResourceStrings().Count() + localizer.Forms().Count() > 0;
    EXPECT_NE(lost, stored) << found;
    // Every finding stands at the entry's element, on line 4.
    for (std::size_t at = 0; at < found.size(); at = found.find('\n', at) + 1)
        EXPECT_EQ(found.substr(at, 4), "4:1 ") << found;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AgreesWithTheLoader,
    ::testing::Values(
        EntryCase{"Kept", "Resource_Strings", "<String ID=\"5\">five</String>"},
        EntryCase{"IdZero", "Resource_Strings", "<String ID=\"0\">zero</String>"},
        EntryCase{"IdBeyond", "Resource_Strings", "<String ID=\"65536\">x</String>"},
        EntryCase{"NoId", "Resource_Strings", "<String>x</String>"},
        EntryCase{"Blanks", "Resource_Strings", "<String ID=\"5\">  \t </String>"},
        EntryCase{"EscapedBlank", "Resource_Strings", "<String ID=\"5\">%20</String>"},
        EntryCase{"CdataBlank", "Resource_Strings", "<String ID=\"5\"><![CDATA[ ]]></String>"},
        EntryCase{"Empty", "Resource_Strings", "<String ID=\"5\"/>"},
        EntryCase{"OnlyMalformedEscapes", "Resource_Strings", "<String ID=\"5\">%4G</String>"},
        EntryCase{"Cp1251", "Resource_Strings", "<String ID=\"5\">\xCF\xF0\xE8</String>"},
        EntryCase{"BrokenByEscape", "Resource_Strings", "<String ID=\"5\">ok %D0x</String>"},
        EntryCase{"WholeByEscapes", "Resource_Strings", "<String ID=\"5\">%D0%94</String>"},
        EntryCase{"Property", "RCData", "<Property Form=\"TMainForm\" Property=\"Caption\">x</Property>"},
        EntryCase{"NoForm", "RCData", "<Property Property=\"Caption\">x</Property>"},
        EntryCase{"EmptyPath", "RCData", "<Property Form=\"TMainForm\" Property=\"\">x</Property>"},
        EntryCase{"BlankForm", "RCData", "<Property Form=\" \" Property=\"Caption\">x</Property>"},
        EntryCase{"PropertyBlanks", "RCData", "<Property Form=\"F\" Property=\"P\">\r\n  </Property>"},
        EntryCase{"PropertyNotUtf8", "RCData", "<Property Form=\"F\" Property=\"P\">%FF</Property>"}),
    [](const auto& info) { return std::string(info.param.name); });

// The header and the entries as the reader gives them to the check: what is not written at all.
TEST(Documents, WhatIsNotWrittenIsToldFromWhatIsEmpty) {
    const auto check = [](std::string_view document) {
        return Render(CheckCatalogue(ReadCatalogueXml(document), document, nullptr));
    };
    EXPECT_EQ(check(""), "1:1 E : the document has no element: the program refuses the file as damaged\n");
    EXPECT_EQ(check("<?xml version=\"1.0\"?>\n<Language>\n<info/>\n</Language>"),
              "1:1 E : the root element has no Info child: the program refuses the file as damaged\n");
    EXPECT_EQ(check("<L>\n  <Info Lang_Name=\"E\" Lang_Ext=\"E\"/>\n</L>"),
              "2:3 E : Info has no Lang_ID, which the program reads as 0: the program refuses the file as "
              "damaged\n");
    EXPECT_EQ(check("<L><Info Lang_ID=\"\" Lang_Name=\"E\" Lang_Ext=\"E\" Version=\"\"/></L>"),
              "1:4 E : Lang_ID: '' is not a valid integer value: the load fails with this error\n"
              "1:4 E : Version: '' is not a valid integer value: the load fails with this error\n");
    EXPECT_EQ(
        check("<L><Info Lang_ID=\"1\" Lang_Name=\"E\" Lang_Ext=\"E\"/><Resource_Strings><String>x</String>"
              "<String ID=\"\">y</String></Resource_Strings></L>"),
        "1:68 W : the entry has no ID, which the program reads as 0: the program skips the entry\n"
        "1:86 E : ID: '' is not a valid integer value: the load fails with this error\n");
}

} // namespace
