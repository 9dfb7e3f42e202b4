// A program file's templates, made from a PE image written by the test: natively through the
// in-memory module made from the file, on Windows through the system's loader.
#include "ProgramTemplates.h"

#include "PeImage.h"
#include "SourceTemplates.h"
#include "Streams.h"
#include "TempDirTest.h"
#include "TestModule.h"

#include <gtest/gtest.h>

namespace {

using ProgramTemplates = TempDirTest;

TEST_F(ProgramTemplates, AreThoseThatTheProgramsWritersGiveOfItsResources) {
    const std::string path = WriteFile(
        "Program.exe",
        MakePeImage(
            {
                {Id(6), Id(1), 0x409, StringBlock({{0, u"zero"}, {5, u"two\r\nlines"}})},
                {Id(6), Id(1), 0x419, StringBlock({{15, u"\u043D\u043E\u043B\u044C"}})},
                {Id(6), Id(3), 0x409, StringBlock({})},
                {Id(10), Named(u"DVCLAL"), 0x409, "licence"},
                {Id(10), Named(u"TAFORM"), 0x409,
                 SimpleForm("TAForm", "AForm", {{"Caption", Ansi("Главная")}, {"Hint", "ascii"}})},
                {Id(10), Named(u"TBFORM"), 0x409, SimpleForm("TBForm", "BForm", {{"Caption", Ansi("Ещё")}})},
                {Id(10), Id(7), 0x409, "numbered"},
            })
            .Bytes);
    const TProgramTemplates templates = ExtractProgramTemplates(path);
    EXPECT_EQ(templates.Forms,
              Ansi("TAFORM\tAForm.Caption\t7\tГлавная\r\nTBFORM\tBForm.Caption\t3\tЕщё\r\n"));
    EXPECT_EQ(templates.Strings,
              Utf16Bytes(u"0\t4\tzero\r\n5\t10\ttwo\r\nlines\r\n15\t4\t\u043D\u043E\u043B\u044C\r\n"));
}

// The file's directory is in ascending order of the UTF-16 names, where S (U+0405) comes before
// short U (U+040E); in code page 1251 their bytes come the other way round. The forms come in the
// file's order, as the system enumerates them.
TEST_F(ProgramTemplates, FormsComeInTheOrderOfTheFilesDirectory) {
    const std::string path = WriteFile(
        "Order.exe",
        MakePeImage({
                        {Id(6), Id(1), 0x409, StringBlock({{0, u"s"}})},
                        {Id(10), Named(u"T\u0405"), 0x409, SimpleForm("TS", "S", {{"Caption", "\xC0"}})},
                        {Id(10), Named(u"T\u040E"), 0x409, SimpleForm("TU", "U", {{"Caption", "\xC1"}})},
                    })
            .Bytes);
    EXPECT_EQ(ExtractProgramTemplates(path).Forms,
              "T\xBD\tS.Caption\t1\t\xC0\r\nT\xA1\tU.Caption\t1\t\xC1\r\n");
}

// A program named among the templates gives the records of the two templates it would write.
TEST_F(ProgramTemplates, AreReadAsTheRecordsOfBothTemplates) {
    const std::string program = WriteFile(
        "Program.exe",
        MakePeImage({
                        {Id(6), Id(1), 0x409, StringBlock({{1, u"one"}, {2, u"\u0434\u0432\u0430"}})},
                        {Id(10), Named(u"TAFORM"), 0x409,
                         SimpleForm("TAForm", "AForm", {{"Caption", Ansi("Главная")}})},
                    })
            .Bytes);
    const TProgramTemplates templates = ExtractProgramTemplates(program);
    const std::string lrc = WriteFile("Program.lrc", templates.Forms);
    const std::string lrs = WriteFile("Program.lrs", templates.Strings);
    const auto fromProgram = ReadSourceTemplates({program}, os::AnsiCodePage());
    const auto fromFiles = ReadSourceTemplates({lrc, lrs}, os::AnsiCodePage());
    ASSERT_EQ(fromProgram.size(), 3u);
    ASSERT_EQ(fromProgram.size(), fromFiles.size());
    for (std::size_t i = 0; i < fromFiles.size(); ++i) {
        EXPECT_EQ(fromProgram[i].Section, fromFiles[i].Section);
        EXPECT_EQ(fromProgram[i].Identifier, fromFiles[i].Identifier);
        EXPECT_EQ(fromProgram[i].Form, fromFiles[i].Form);
        EXPECT_EQ(fromProgram[i].Path, fromFiles[i].Path);
        EXPECT_EQ(fromProgram[i].Text, fromFiles[i].Text);
        EXPECT_EQ(fromProgram[i].Offset, fromFiles[i].Offset);
        EXPECT_EQ(fromProgram[i].File, program);
    }
    EXPECT_EQ(fromProgram[0].Text, "Главная");
}

TEST_F(ProgramTemplates, RaiseTheWritersErrors) {
    // Without any form resource the form writer's enumeration fails, as it does in the program.
    const std::string path =
        WriteFile("NoForms.exe", MakePeImage({{Id(6), Id(1), 0x409, StringBlock({{0, u"s"}})}}).Bytes);
    EXPECT_THROW(ExtractProgramTemplates(path), EOSError);
}

TEST_F(ProgramTemplates, ADamagedFileIsRefusedWithItsNameAndTheOffset) {
    PeImage image = MakePeImage({{Id(10), Named(u"TAFORM"), 0x409, "x"}});
    Put32(image.Bytes, image.DataEntries[0], 0x50000);
    const std::string path = WriteFile("Damaged.exe", image.Bytes);
    try {
        ExtractProgramTemplates(path);
        FAIL() << "not refused";
    } catch (const EPeError& e) {
        EXPECT_EQ(e.Message().rfind(
                      path + ": offset " + std::to_string(image.DataEntries[0]) + ": the resource data", 0),
                  0u)
            << e.Message();
    }
    EXPECT_THROW(ExtractProgramTemplates(WriteFile("Text.exe", "not a program")), EPeError);
}

TEST_F(ProgramTemplates, AMissingFileRaisesTheOpenError) {
    EXPECT_THROW(ExtractProgramTemplates(Path("none.exe")), EFOpenError);
}

} // namespace
