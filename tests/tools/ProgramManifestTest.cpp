// The code page a program file declares in its manifest, and the one the tools read its resources in.
#include "ProgramManifest.h"

#include "CodePage.h"
#include "Os.h"
#include "PeImage.h"
#include "ProgramTemplates.h"
#include "TempDirTest.h"
#include "TestModule.h"

#include <gtest/gtest.h>

namespace {

// The manifest that the package's functions embed, with the settings given.
std::string Manifest(std::string_view settings) {
    // The settings are inserted after the compatibility element, inside the assembly root.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
           "  <compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">\n"
           "    <application><supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/></application>\n"
           "  </compatibility>" +
           std::string(settings) + "\n</assembly>\n";
}

std::string Settings(std::string_view codePage) {
    // The code page name is inserted exactly as given, so the cases can vary its letter case and
    // the blanks around it.
    return "\n  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\"><windowsSettings>"
           "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">" +
           std::string(codePage) + "</activeCodePage></windowsSettings></application>";
}

std::string Program(const std::vector<TestResource>& resources) {
    // A string table always comes first, so the image has a resource besides those a case adds.
    std::vector<TestResource> all = {{Id(6), Id(1), 0x409, StringBlock({{0, u"zero"}})}};
    all.insert(all.end(), resources.begin(), resources.end());
    return MakePeImage(all).Bytes;
}

struct DeclaredCase {
    const char* what;
    std::vector<TestResource> resources;
    // This is empty where no code page is found declared.
    std::optional<unsigned> codePage;
};

using ProgramManifest = TempDirTest;

TEST_F(ProgramManifest, GivesUtf8WhereTheProcessManifestDeclaresIt) {
    // 'UTF-8' in any letter case and with blanks around it gives 65001. 'Legacy', a missing
    // setting or manifest, a manifest under resource name 2 rather than 1, text that is not XML,
    // and a root other than assembly all give none instead of an error.
    const DeclaredCase cases[] = {
        {"as the package writes it", {{Id(24), Id(1), 0x409, Manifest(Settings("UTF-8"))}}, 65001},
        {"in other letters, with blanks", {{Id(24), Id(1), 0x409, Manifest(Settings(" utf-8\n"))}}, 65001},
        {"the system's code page by name", {{Id(24), Id(1), 0x409, Manifest(Settings("Legacy"))}}, {}},
        {"no settings", {{Id(24), Id(1), 0x409, Manifest("")}}, {}},
        {"no manifest", {}, {}},
        {"a library's manifest, not the process's",
         {{Id(24), Id(2), 0x409, Manifest(Settings("UTF-8"))}},
         {}},
        {"a manifest that is no XML", {{Id(24), Id(1), 0x409, "<assembly><application>"}}, {}},
        {"another root", {{Id(24), Id(1), 0x409, "<other>" + Settings("UTF-8") + "</other>"}}, {}},
    };
    for (const DeclaredCase& c : cases)
        EXPECT_EQ(DeclaredCodePage(TPeFile(WriteFile("Program.exe", Program(c.resources)))), c.codePage)
            << c.what;
}

TEST_F(ProgramManifest, ProgramsAmongOperandsGiveTheCommandsCodePage) {
    const std::string utf8 =
        WriteFile("Utf8.exe", Program({{Id(24), Id(1), 0x409, Manifest(Settings("UTF-8"))}}));
    const std::string other =
        WriteFile("OtherUtf8.EXE", Program({{Id(24), Id(1), 0x409, Manifest(Settings("UTF-8"))}}));
    const std::string plain = WriteFile("Plain.exe", Program({}));
    // Program.DEU holds manifest text but is no program image, and it counts for nothing.
    const std::string language = WriteFile("Program.DEU", Manifest(Settings("UTF-8")));
    // Programs that agree on 65001 give it, whatever the letter case of the extension.
    EXPECT_EQ(ProgramsCodePage({language, utf8, other}), 65001u);
    // One program without a declaration is enough to give none.
    EXPECT_EQ(ProgramsCodePage({plain, language}), std::nullopt);
    EXPECT_EQ(ProgramsCodePage({language}), std::nullopt);
    // A file that is no program is the command's to report.
    EXPECT_EQ(ProgramsCodePage({Path("none.exe"), language}), std::nullopt);
    // A UTF-8 program and a plain one disagree, which throws. The message names each file with its
    // code page.
    try {
        ProgramsCodePage({utf8, plain});
        ADD_FAILURE() << "programs in two code pages";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("Utf8.exe runs in code page 65001, "), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("Plain.exe in the system's code page"), std::string::npos) << e.Message();
    }
}

// The form texts of a program that runs in UTF-8 come out in UTF-8, as the program writes them.
TEST_F(ProgramManifest, AUtf8ProgramsFormTemplateIsUtf8) {
    // TRestore restores this value in its destructor, which runs on every exit from the test after
    // it is built, exceptions included.
    const unsigned saved = os::AnsiCodePage();
    const std::string form = FormBytes([](TFormWriter& w) {
        w.WriteSignature();
        w.WriteObjectHeader({}, "TAForm", "AForm");
        w.WriteStr("Caption");
        // The last character lies outside the BMP, so it is a surrogate pair in UTF-16 and four
        // bytes in UTF-8.
        w.WriteWideString(u"\u00DCber \u03B1 \u65E5 \U00020BB7");
        w.WriteListEnd();
        w.WriteListEnd();
    });
    const std::string program =
        WriteFile("Program.exe", Program({{Id(10), Named(u"TAFORM"), 0x409, form},
                                          {Id(24), Id(1), 0x409, Manifest(Settings("UTF-8"))}}));
    const std::optional<unsigned> codePage = ProgramsCodePage({program});
    ASSERT_TRUE(codePage.has_value());
    struct TRestore {
        unsigned codePage;
        ~TRestore() { UseCodePage(codePage); }
    } restore{saved};
    // The extraction runs with the process's code page set to the one the manifest declares.
    UseCodePage(*codePage);
    const std::string forms = ExtractProgramTemplates(program).Forms;
    // The length 17 counts UTF-8 bytes: 2 for Ü, 3 for 'ber', 2 for α, 3 for 日, 4 for the last
    // character and 3 for the blanks. In UTF-16 units it would be 11.
    EXPECT_EQ(forms, "TAFORM\tAForm.Caption\t17\t\xC3\x9C"
                     "ber \xCE\xB1 \xE6\x97\xA5 \xF0\xA0\xAE\xB7\r\n");
}

} // namespace
