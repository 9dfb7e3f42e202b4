// The records of templates as the translation tools take them, and the keys that match them with
// a language file's entries.
#include "SourceTemplates.h"
#include "CatalogueKey.h"

#include "Exceptions.h"
#include "Os.h"
#include "TempDirTest.h"

#include <gtest/gtest.h>

namespace {

// A ".lrs" record: UTF-16 little-endian, as the program writes it.
std::string StringRecord(std::u16string_view id, std::u16string_view text) {
    // The layout is id, tab, the length in UTF-16 units, tab, the text, then CR LF. The length's
    // digits are converted to UTF-16 too.
    const std::u16string record = std::u16string(id) + u"\t" + rtl::Utf8ToWide(std::to_string(text.size())) +
                                  u"\t" + std::u16string(text) + u"\r\n";
    // The UTF-16 units' bytes are copied as they lie in memory, two per unit.
    return std::string(reinterpret_cast<const char*>(record.data()), record.size() * 2);
}

class SourceTemplatesTest : public TempDirTest {
protected:
    std::vector<TSourceRecord> Read(const std::vector<std::string>& paths) {
        // Reading uses the process's own code page, the only one ReadSourceTemplates accepts, as
        // the code page test below shows.
        return ReadSourceTemplates(paths, os::AnsiCodePage());
    }

    // The message of the error that reading raises.
    std::string ErrorOf(const std::vector<std::string>& paths) {
        try {
            Read(paths);
        } catch (const Exception& e) {
            return e.Message();
        }
        // This is returned when nothing is thrown, so a missing refusal shows up as a wrong
        // message.
        return "no error";
    }
};

TEST_F(SourceTemplatesTest, FormTextsInUtf8AndStringsKeptOnceAsFirstListed) {
    // The ANSI bytes of the first form record are expected back as the UTF-8 text in the table,
    // which depends on this code page.
    ASSERT_EQ(os::AnsiCodePage(), 1251u) << "the test runs with LANG=ru_RU.UTF-8";
    const std::string lrc = WriteFile("P.LRC", "TMAINFORM\tCaption\t4\t\xDF\xE7\xFB\xEA\r\n"
                                               "TMAINFORM\tMemo.Lines.Strings[0]\t0\t\r\n"
                                               "tmainform\t Caption \t1\tx\r\n");
    const std::string lrs =
        WriteFile("P.lrs", StringRecord(u"15", u"пятнадцать") + StringRecord(u"0", u"a\r\nb") +
                               StringRecord(u"15", u"fifteen"));
    // Its '0' is already taken by P.lrs, which is listed first, so only '65535' survives.
    const std::string lrs2 =
        WriteFile("Q.lrs", StringRecord(u"0", u"again") + StringRecord(u"65535", u"last"));
    const std::vector<TSourceRecord> records = Read({lrs, lrc, lrs2});
    struct Expected {
        const char* key;
        const char* text;
        const std::string* file;
        std::size_t offset;
    };
    // Records follow the order of the paths, and offsets are byte positions in each file. '0' in
    // P.lrs starts at 36: the first record is 2+1+2+1+10+2 = 18 UTF-16 units, or 36 bytes. The
    // Memo record starts at 26: 20 bytes up to the text, 4 text bytes and CR LF. '65535' starts at
    // 22, after the 11 units of the 'again' record.
    const Expected expected[] = {
        {"15", "пятнадцать", &lrs, 0},          {"0", "a\r\nb", &lrs, 36},
        {"TMAINFORM.Caption", "Язык", &lrc, 0}, {"TMAINFORM.Memo.Lines.Strings[0]", "", &lrc, 26},
        {"65535", "last", &lrs2, 22},
    };
    ASSERT_EQ(records.size(), std::size(expected));
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(KeyText(records[i]), expected[i].key);
        EXPECT_EQ(records[i].Text, expected[i].text);
        EXPECT_EQ(records[i].File, *expected[i].file);
        EXPECT_EQ(records[i].Offset, expected[i].offset);
    }
    EXPECT_EQ(records[2].Section, TEntrySection::Forms);
    EXPECT_EQ(records[2].Form, "TMAINFORM");
    EXPECT_EQ(records[2].Path, "Caption");
    EXPECT_EQ(records[4].Identifier, 65535u);
}

TEST_F(SourceTemplatesTest, RefusedFilesNameThemselvesAndTheFault) {
    // The length 9 asks for more text than the five characters of 'short'.
    const std::string truncated = WriteFile("t.lrc", "TMAINFORM\tCaption\t9\tshort\r\n");
    EXPECT_EQ(ErrorOf({truncated}),
              truncated + ": record at offset 0: truncated: the text is shorter than its length says");
    const std::string other = WriteFile("Quorlin.ENU", "");
    // .ENU is not a template extension, while P.LRC above is accepted in capitals.
    EXPECT_EQ(ErrorOf({other}), other + ": not a template: its name must end in .lrc (form texts), .lrs "
                                        "(resource strings) or .exe (a program)");
    EXPECT_THROW(Read({Path("none.lrs")}), Exception);
}

TEST_F(SourceTemplatesTest, TheCodePageMustBeTheProcesssOwn) {
    const std::string lrc = WriteFile("P.lrc", "");
    // This picks whichever of 1251 and 1252 is not in force. The file is empty, so the refusal can
    // come only from the code page.
    const unsigned other = os::AnsiCodePage() == 1252 ? 1251 : 1252;
    try {
        ReadSourceTemplates({lrc}, other);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "code page " + std::to_string(other) + " is not the one in force (" +
                                   std::to_string(os::AnsiCodePage()) + ")");
    }
}

TEST(CatalogueKey, EntriesAndRecordsMatchAsTheProgramsStoresDo) {
    TCatalogueEntry string;
    // '0x10' is read as the number 16, so it matches identifier 16, and KeyText shows it in
    // decimal.
    string.Id = "0x10";
    TSourceRecord record;
    record.Identifier = 16;
    EXPECT_EQ(KeyOf(string), KeyOf(record));
    EXPECT_EQ(KeyText(string), "16");
    // A non-numeric Id stays as written and matches no number.
    string.Id = "abc";
    EXPECT_EQ(KeyText(string), "abc");
    EXPECT_NE(KeyOf(string), KeyOf(record));

    TCatalogueEntry form;
    form.Section = TEntrySection::Forms;
    // The form name compares without letter case and both fields without the blanks around them.
    // KeyText shows each side as written, trimmed.
    form.Form = " TMainForm ";
    form.Property = "Label.Caption\t";
    TSourceRecord formRecord;
    formRecord.Section = TEntrySection::Forms;
    formRecord.Form = "TMAINFORM";
    formRecord.Path = "Label.Caption";
    EXPECT_EQ(KeyOf(form), KeyOf(formRecord));
    EXPECT_EQ(KeyText(form), "TMainForm.Label.Caption");
    EXPECT_EQ(KeyText(formRecord), "TMAINFORM.Label.Caption");
    formRecord.Path = "label.caption";
    EXPECT_NE(KeyOf(form), KeyOf(formRecord)) << "paths keep their letter case";

    // A list's line, named through its Strings as the templates do, or on the list.
    const struct {
        const char* entryPath;
        const char* recordPath;
        bool same;
    } lines[] = {
        {"ItemsLB.Items[2]", "ItemsLB.Items.Strings[2]", true},
        {" Memo.Lines.Strings[10] ", "Memo.Lines.Strings[10]", true},
        {"ItemsLB.Items[2]", "ItemsLB.Items.Strings[1]", false},
        {"ItemsLB.Items", "ItemsLB.Items.Strings[x]", false},
        {"Grid.Columns[0].Caption", "Grid.Columns.Strings[0].Caption", false},
    };
    // A line named on the list as 'Items[2]' matches the record's 'Items.Strings[2]' only when the
    // indices are equal and numeric and the index ends the path. An index followed by more, as in
    // the Grid case, does not match.
    for (const auto& line : lines) {
        form.Property = line.entryPath;
        formRecord.Path = line.recordPath;
        EXPECT_EQ(KeyOf(form) == KeyOf(formRecord), line.same) << line.entryPath << " ~ " << line.recordPath;
    }
    EXPECT_EQ(KeyText(formRecord), "TMAINFORM.Grid.Columns.Strings[0].Caption") << "the text as written";

    // A string and a form text never share a key.
    TCatalogueEntry numbered;
    numbered.Id = "16";
    TCatalogueEntry formLike;
    formLike.Section = TEntrySection::Forms;
    // The section takes part in the key, so a string's key and a form's key differ even when their
    // other fields are empty.
    EXPECT_NE(KeyOf(numbered), KeyOf(formLike));
}

} // namespace
