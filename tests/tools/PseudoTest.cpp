// The pseudo-translation of one text in each code page, and the command on Quorlin's templates.
#include "LangFilePseudo.h"
#include "PseudoTranslation.h"
#include "SourceTemplates.h"

#include "Os.h"
#include "TempDirTest.h"
#include "TextOutput.h"
#include "sxLocalizer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct PseudoCase {
    unsigned CodePage;
    const char* Text;
    const char* Expected;
};

const PseudoCase kCases[] = {
    {1251, "", "[]"},
    {1251, "Язык", "[Языќ~~]"},
    {1251, "ГЕІИКУ геіику", "[ЃЁЇЙЌЎ ѓёїйќў~~~~~]"},
    // Latin letters have no look-alike in 1251; the padding grows with the text.
    {1251, "File", "[File~~]"},
    {1251, "Файл \"%s\" не найден: %d%%", "[Файл \"%s\" нё найдён: %d%%~~~~~~~~~]"},
    // An accelerator's letter stays, "&&" is a plain ampersand.
    {1251, "&Выйти && уйти", "[&Выйтй && ўйтй~~~~~]"},
    {1251, "Строка\r\nвторая\tещё", "[Строќа\r\nвторая\tёщё~~~~~~]"},
    // A "%" at the end, or before another character, is kept with it as the program sees it.
    {1251, "100% и %x", "[100% й %x~~~]"},
    {1252, "Save &As... %s", "[Šåvé &Aš... %s~~~~~]"},
    {1252, "CASE dozen fuzzy", "[ÇÅŠÉ döžéñ ƒüžžý~~~~~~]"},
    // Letters whose look-alike the code page lacks stay, here Cyrillic in 1252.
    {1252, "Язык", "[Язык~~]"},
};

class PseudoTranslation : public ::testing::TestWithParam<PseudoCase> {
protected:
    void TearDown() override { os::SetAnsiCodePage(1251); }
};

TEST_P(PseudoTranslation, ChangesTheLettersAndKeepsWhatTheProgramReads) {
    ASSERT_TRUE(os::SetAnsiCodePage(GetParam().CodePage));
    EXPECT_EQ(TPseudoTranslator().Translate(GetParam().Text), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PseudoTranslation, ::testing::ValuesIn(kCases));

// The format specifiers of a text, in order: each "%" with the character after it.
std::vector<std::string> Specifiers(const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t at = text.find('%'); at != std::string::npos && at + 1 < text.size();
         at = text.find('%', at + 2))
        found.push_back(text.substr(at, 2));
    return found;
}

// The text that a load gave a form's property; none when it gave none.
std::optional<std::string> FormText(const TsxLocalizer& localizer, const std::string& form,
                                    const std::string& path) {
    if (const TsxRCDataFormItem* item = localizer.Forms().Find(form))
        for (int i = 0; i < item->Properties().Count(); ++i)
            if (item->Properties().Items(i)->PropPath() == path)
                return std::string(item->Properties().Items(i)->Value());
    return std::nullopt;
}

std::size_t FormTextCount(const TsxLocalizer& localizer) {
    std::size_t count = 0;
    for (int i = 0; i < localizer.Forms().Count(); ++i)
        count += static_cast<std::size_t>(localizer.Forms().Items(i)->Properties().Count());
    return count;
}

using PseudoCommand = TempDirTest;

TEST_F(PseudoCommand, GivesQuorlinALoadableFileWithEveryRecordInTheCodePage) {
    ASSERT_TRUE(os::SetAnsiCodePage(1251));
    const std::string templates = QRL_QUORLIN_TEMPLATES;
    const std::vector<std::string> paths = {templates + "/Quorlin.lrc", templates + "/Quorlin.lrs"};
    const std::string file = Path("Quorlin.RUS");
    const std::string_view args[] = {paths[0], paths[1], "-o", file};
    const std::optional<TCommandLine> line = ParsePseudo(args);
    ASSERT_TRUE(line);
    EXPECT_EQ(RunPseudo(*line), "");

    TsxLocalizer& localizer = *Localizer();
    localizer.LoadFromFile(file);
    EXPECT_EQ(localizer.LangID(), 1049);
    std::size_t strings = 0;
    std::size_t forms = 0;
    for (const TSourceRecord& record : ReadSourceTemplates(paths, 1251)) {
        SCOPED_TRACE(record.Form + "." + record.Path + " " + std::to_string(record.Identifier));
        std::string shown;
        if (record.Section == TEntrySection::Strings) {
            const TsxResourceStringsItem* item =
                localizer.ResourceStrings().Find(static_cast<std::int32_t>(record.Identifier));
            ASSERT_NE(item, nullptr);
            // Every look-alike is in the code page: the text the program shows keeps all of them.
            EXPECT_EQ(os::AnsiToWide(item->AnsiText()), item->Text());
            shown = rtl::WideToUtf8(item->Text());
            ++strings;
        } else {
            const std::optional<std::string> value = FormText(localizer, record.Form, record.Path);
            ASSERT_TRUE(value);
            shown = AnsiToUtf8(*value);
            ++forms;
        }
        EXPECT_EQ(shown.front(), '[');
        EXPECT_EQ(shown.back(), ']');
        EXPECT_GT(shown.size(), record.Text.size());
        EXPECT_EQ(Specifiers(shown), Specifiers(record.Text));
    }
    EXPECT_EQ(static_cast<std::size_t>(localizer.ResourceStrings().Count()), strings);
    EXPECT_EQ(FormTextCount(localizer), forms);
    EXPECT_GT(forms, 0u);
}

} // namespace
