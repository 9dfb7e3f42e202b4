// The resource-string loader and the table it reads: the run-time library's strings are in the
// string table of every program that links it.
#include "RtlStrings.h"
#include "RuntimeStrings.h"

#include <gtest/gtest.h>

namespace {

// Pairs a record with its expected UTF-16 text. The loaded ANSI text is widened before comparing,
// so the check does not depend on the code page.
struct TableCase {
    const TResStringRec* rec;
    const char16_t* text;
};

class CompiledStrings : public ::testing::TestWithParam<TableCase> {};

TEST_P(CompiledStrings, ComeFromTheStringTableOfTheProgram) {
    EXPECT_EQ(rtl::AnsiToWide(ResStr(*GetParam().rec)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, CompiledStrings,
                         ::testing::Values(TableCase{&SListIndexError, u"List index out of bounds (%d)"},
                                           TableCase{&SInvalidInteger, u"'%s' is not a valid integer value"},
                                           TableCase{&SOSError, u"System Error.  Code: %d.\r\n%s"},
                                           TableCase{&SAssertError, u"%s (%s, line %d)"},
                                           TableCase{&SFOpenError, u"Cannot open file \"%s\". %s"}));

// The record points at the program's own module, and its identifier is an entry in that module's
// string table.
TEST(LoadResString, IdentifiersAreStringTableEntries) {
    EXPECT_EQ(SListIndexError.Identifier, 65200);
    EXPECT_EQ(SListIndexError.Module, &HInstance);
}

// An absent entry overwrites the output with empty text rather than leaving "stale".
TEST(LoadResString, AnIdentifierMissingFromTheTableGivesEmptyText) {
    const TResStringRec missing{&HInstance, 12345};
    AnsiString text = "stale";
    LoadResString(&missing, &text);
    EXPECT_EQ(text, "");
}

// From 65536 on, the identifier is read as the address of the text itself. The ASSERT guards that
// the literal's address is that high.
TEST(LoadResString, AnIdentifierFrom65536OnIsTheAddressOfTheText) {
    static const char literal[] = "inline text";
    const TResStringRec rec{&HInstance, reinterpret_cast<std::intptr_t>(literal)};
    ASSERT_GE(rec.Identifier, 65536);
    EXPECT_EQ(ResStr(rec), "inline text");
}

// A null record also clears the output to empty text.
TEST(LoadResString, NoRecordGivesEmptyText) {
    AnsiString text = "stale";
    LoadResString(nullptr, &text);
    EXPECT_EQ(text, "");
}

} // namespace
