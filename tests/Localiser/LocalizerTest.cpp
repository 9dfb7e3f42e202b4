// The localiser: loading a language file into the stores, the header, progress and the state after
// every kind of failure.
#include "sxLocalizer.h"

#include "Exceptions.h"
#include "TempDirTest.h"
#include "sxLangFile.h"
#include "sxLanguages.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

constexpr const char* kEnglish = R"(<Language><Info Lang_ID="1033" Lang_Name="English" Lang_Ext="ENU"/>)";

class LocalizerTest : public TempDirTest {
protected:
    std::string Lang(const std::string& body, const char* name = "test.ENU") {
        return WriteFile(name, std::string(kEnglish) + body + "</Language>");
    }

    // The empty header is what a new localiser shows, and what a load leaves after it fails on a
    // damaged header, on bad content or in the progress handler: not loaded, version and
    // identifier zero, empty name and extension.
    void ExpectEmptyHeader() const {
        EXPECT_FALSE(localizer.Loaded());
        EXPECT_EQ(localizer.Version(), 0);
        EXPECT_EQ(localizer.LangID(), 0);
        EXPECT_EQ(localizer.LangName(), u"");
        EXPECT_EQ(localizer.LangExt(), "");
    }

    // An update count of zero on both stores means every update bracket the load opened was closed
    // again, also when the load ended by throwing.
    void ExpectBracketsClosed() const {
        EXPECT_EQ(localizer.ResourceStrings().UpdateCount(), 0);
        EXPECT_EQ(localizer.Forms().UpdateCount(), 0);
    }

    // Records every progress report of the localiser in `progress`.
    void RecordProgress() {
        // The handler checks that the sender is this fixture's localiser and appends (total,
        // current) in call order, so a test can compare the whole sequence at once.
        localizer.OnProgress = [this](TsxLocalizer& sender, std::int32_t total, std::int32_t current) {
            EXPECT_EQ(&sender, &localizer);
            progress.emplace_back(total, current);
        };
    }

    TsxLocalizer localizer;
    std::vector<std::pair<int, int>> progress;
};

TEST_F(LocalizerTest, StartsEmptyAndInactive) {
    ExpectEmptyHeader();
    EXPECT_FALSE(localizer.Active());
    EXPECT_EQ(localizer.ResourceStrings().Count(), 0);
    EXPECT_EQ(localizer.Forms().Count(), 0);
    EXPECT_EQ(localizer.LangFiles().Count(), 0);
    // OnProgress tests false when empty, so a new localiser reports no progress until a handler is
    // set.
    EXPECT_FALSE(localizer.OnProgress);
}

TEST_F(LocalizerTest, LoadFillsTheStoresAndWritesTheHeader) {
    // Worked through: ID 0 is skipped, so two strings remain, stored by identifier (2 before 9)
    // though the file has 9 first. " tmainform " and "TMAINFORM" match "TMainForm" regardless of
    // case and outer blanks, so there are two forms, the first with three properties; "
    // Label1.Caption " is stored trimmed.
    localizer.LoadFromFile(Lang(R"(
<Resource_Strings><String ID="9">nine</String><String ID="2">two</String><String ID="0">skipped</String></Resource_Strings>
<RCData>
  <Property Form="TMainForm" Property="Caption">Main</Property>
  <Property Form="TAbout" Property="Caption">About</Property>
  <Property Form=" tmainform " Property=" Label1.Caption ">Label</Property>
  <Property Form="TMAINFORM" Property="Caption">Main again</Property>
</RCData>)"));
    EXPECT_TRUE(localizer.Loaded());
    EXPECT_EQ(localizer.Version(), 1);
    EXPECT_EQ(localizer.LangID(), 1033);
    EXPECT_EQ(localizer.LangName(), u"English");
    EXPECT_EQ(localizer.LangExt(), "ENU");

    const TsxResourceStringsList& strings = localizer.ResourceStrings();
    ASSERT_EQ(strings.Count(), 2);
    EXPECT_EQ(strings.Items(0)->Identifier, 2);
    EXPECT_EQ(strings.Items(1)->Identifier, 9);
    EXPECT_EQ(localizer.GetResourceString(9), u"nine");
    // An identifier that is not in the store yields an empty string rather than an error.
    EXPECT_EQ(localizer.GetResourceString(3), u"");

    // Entries of one form spread over the file gather in one entry, under the key first written.
    const TsxRCDataFormList& forms = localizer.Forms();
    ASSERT_EQ(forms.Count(), 2);
    EXPECT_EQ(forms.Items(0)->FormName, "TMainForm");
    EXPECT_EQ(forms.Items(1)->FormName, "TAbout");
    const TsxRCDataProperyList& main = forms.Items(0)->Properties();
    ASSERT_EQ(main.Count(), 3);
    EXPECT_EQ(main.Items(0)->Value(), "Main");
    EXPECT_EQ(main.Items(1)->PropPath(), "Label1.Caption");
    EXPECT_EQ(main.Items(2)->Value(), "Main again");
    ExpectBracketsClosed();
}

// What the form store holds, as "form: path=value, ..." lines.
std::vector<std::string> FormStore(const TsxLocalizer& localizer) {
    std::vector<std::string> lines;
    for (int f = 0; f < localizer.Forms().Count(); ++f) {
        const TsxRCDataFormItem* form = localizer.Forms().Items(f);
        std::string line = form->FormName + ":";
        for (int p = 0; p < form->Properties().Count(); ++p)
            line += " " + std::string(form->Properties().Items(p)->PropPath()) + "=" +
                    std::string(form->Properties().Items(p)->Value());
        lines.push_back(line);
    }
    return lines;
}

// name becomes the test's suffix, rcdata is the body passed to Lang, and expected holds the
// FormStore lines after the load.
struct FormKeysCase {
    const char* name;
    const char* rcdata;
    std::vector<std::string> expected; // FormStore
};

class FormKeyCases : public LocalizerTest, public ::testing::WithParamInterface<FormKeysCase> {};

// Entries of one form gather in one entry, in file order, under the key first written; the same
// with a progress handler (which has the load search the store) and without one (an index).
TEST_P(FormKeyCases, FormEntriesGatherTheSameWithAndWithoutAProgressHandler) {
    // The same file is loaded twice, the second time with a handler, so both ways of finding a
    // form's entry run on the same bytes; equal results also show that the second load replaces
    // the first's contents.
    const std::string file = Lang(GetParam().rcdata);
    localizer.LoadFromFile(file);
    EXPECT_EQ(FormStore(localizer), GetParam().expected);
    RecordProgress();
    localizer.LoadFromFile(file);
    EXPECT_EQ(FormStore(localizer), GetParam().expected);
}

// In the first case "ta", " TA" and "TA" gather under "ta", and "Tb " and "tb" under "TB", while
// "TAB" stays apart even though it starts with "TA". In the second case "&#84;Form", "TFor&#109;"
// and " TForm" join "TForm", and "TFor" and "TFormLongerThan16" stay apart.
INSTANTIATE_TEST_SUITE_P(
    Table, FormKeyCases,
    ::testing::Values(
        FormKeysCase{"CaseAndBlanks",
                     R"(<RCData>
  <Property Form="TB" Property="1">b1</Property><Property Form="ta" Property="1">a1</Property>
  <Property Form=" TA" Property="2">a2</Property><Property Form="Tb " Property="2">b2</Property>
  <Property Form="TC" Property="1">c1</Property><Property Form="TA" Property="3">a3</Property>
  <Property Form="tb" Property="3">b3</Property><Property Form="TAB" Property="1">ab1</Property>
</RCData>)",
                     {"TB: 1=b1 2=b2 3=b3", "ta: 1=a1 2=a2 3=a3", "TC: 1=c1", "TAB: 1=ab1"}},
        // Keys met again by their exact bytes, keys that differ only after their sixteenth byte or
        // only in length, and keys written with references (resolved outside the document's bytes).
        FormKeysCase{"ExactBytesLongKeysAndReferences",
                     R"(<RCData>
  <Property Form="TForm" Property="1">f1</Property><Property Form="TFormLongerThan16A" Property="1">a1</Property>
  <Property Form="TFormLongerThan16B" Property="1">b1</Property><Property Form="TForm" Property="2">f2</Property>
  <Property Form="TFormLongerThan16A" Property="2">a2</Property><Property Form="TFor" Property="1">s1</Property>
  <Property Form="&#84;Form" Property="3">f3</Property><Property Form="tformlongerthan16b" Property="2">b2</Property>
  <Property Form="TFor&#109;" Property="4">f4</Property><Property Form="TFormLongerThan16B" Property="3">b3</Property>
  <Property Form="TFor" Property="2">s2</Property><Property Form=" TForm" Property="5">f5</Property>
  <Property Form="TForm" Property="6">f6</Property><Property Form="TFormLongerThan16" Property="1">c1</Property>
  <Property Form="TFormLongerThan16A" Property="3">a3</Property><Property Form="TFormLongerThan16" Property="2">c2</Property>
</RCData>)",
                     {"TForm: 1=f1 2=f2 3=f3 4=f4 5=f5 6=f6", "TFormLongerThan16A: 1=a1 2=a2 3=a3",
                      "TFormLongerThan16B: 1=b1 2=b2 3=b3", "TFor: 1=s1 2=s2",
                      "TFormLongerThan16: 1=c1 2=c2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The second file has its own name, root <L> and no RCData: string 1 must be gone, string 2
// replaced, and the form store empty.
TEST_F(LocalizerTest, LoadingAnotherFileLeavesNothingOfTheFirst) {
    localizer.LoadFromFile(
        Lang(R"(<Resource_Strings><String ID="1">a</String><String ID="2">b</String></Resource_Strings>
<RCData><Property Form="TA" Property="P">a</Property></RCData>)",
             "a.ENU"));
    localizer.LoadFromFile(WriteFile("b.DEU", R"(<L><Info Lang_ID="1031" Lang_Name="Deutsch" Lang_Ext="DEU"/>
<Resource_Strings><String ID="2">zwei</String></Resource_Strings></L>)"));
    EXPECT_EQ(localizer.LangID(), 1031);
    EXPECT_EQ(localizer.GetResourceString(1), u"");
    EXPECT_EQ(localizer.GetResourceString(2), u"zwei");
    EXPECT_EQ(localizer.ResourceStrings().Count(), 1);
    EXPECT_EQ(localizer.Forms().Count(), 0);
}

// The total of 5 is two strings plus three properties, including the one with an empty Form that
// is not stored. There is one report at 0 and then one per element, six in all.
TEST_F(LocalizerTest, ProgressCountsEveryElementSkippedOnesIncluded) {
    RecordProgress();
    localizer.LoadFromFile(
        Lang(R"(<Resource_Strings><String ID="1">a</String><String ID="2">b</String></Resource_Strings>
<RCData><Property Form="F" Property="P">x</Property><Property Form="" Property="P">skipped</Property>
<Property Form="F" Property="Q">y</Property></RCData>)"));
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}}));
}

// A file with only a header reports (0, 0) once and still counts as loaded. A header refused for
// Lang_ID 0 throws before the first report.
TEST_F(LocalizerTest, ProgressOfAHeaderOnlyFileAndOfARefusedOne) {
    RecordProgress();
    localizer.LoadFromFile(Lang(""));
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_TRUE(localizer.Loaded());
    progress.clear();
    EXPECT_THROW(localizer.LoadFromFile(WriteFile("bad.ENU", "<L><Info Lang_ID=\"0\"/></L>")),
                 EsxLangFileError);
    EXPECT_TRUE(progress.empty());
}

// A file that cannot be found throws before anything is cleared, so the earlier load's header and
// strings stay.
TEST_F(LocalizerTest, MissingFileChangesNothing) {
    localizer.LoadFromFile(Lang(R"(<Resource_Strings><String ID="1">a</String></Resource_Strings>)"));
    EXPECT_THROW(localizer.LoadFromFile(Path("none.ENU")), EsxLangFileError);
    EXPECT_TRUE(localizer.Loaded());
    EXPECT_EQ(localizer.LangID(), 1033);
    EXPECT_EQ(localizer.GetResourceString(1), u"a");
}

// Unlike a missing file, a Version 2 header wipes the earlier header and both stores.
TEST_F(LocalizerTest, DamagedFileEmptiesHeaderAndStores) {
    localizer.LoadFromFile(Lang(R"(<Resource_Strings><String ID="1">a</String></Resource_Strings>
<RCData><Property Form="F" Property="P">x</Property></RCData>)"));
    EXPECT_THROW(localizer.LoadFromFile(WriteFile(
                     "v2.ENU", R"(<L><Info Lang_ID="1" Lang_Name="x" Lang_Ext="X" Version="2"/></L>)")),
                 EsxLangFileError);
    ExpectEmptyHeader();
    EXPECT_EQ(localizer.ResourceStrings().Count(), 0);
    EXPECT_EQ(localizer.Forms().Count(), 0);
    ExpectBracketsClosed();
}

// ID "x" fails conversion after ID 1 has been stored. ID 3 and the RCData are never stored, and
// the header from the previous Lang("") load does not survive.
TEST_F(LocalizerTest, ErrorInTheMiddleKeepsWhatWasAddedAndClosesBothBrackets) {
    localizer.LoadFromFile(Lang(""));
    EXPECT_THROW(
        localizer.LoadFromFile(Lang(R"(<Resource_Strings><String ID="1">a</String><String ID="x">b</String>
<String ID="3">c</String></Resource_Strings><RCData><Property Form="F" Property="P">x</Property></RCData>)")),
        EConvertError);
    ExpectEmptyHeader();
    EXPECT_EQ(localizer.ResourceStrings().Count(), 1);
    EXPECT_EQ(localizer.Forms().Count(), 0);
    ExpectBracketsClosed();
}

TEST_F(LocalizerTest, AnErrorOfTheProgressHandlerEndsTheLoadLikeAnyOther) {
    // The report with current k comes before the k-th element is stored, as the sequence in the
    // next test shows. So throwing at 3 leaves the string and property P, but not Q.
    localizer.OnProgress = [](TsxLocalizer&, std::int32_t, std::int32_t current) {
        if (current == 3)
            throw Exception("stopped");
    };
    EXPECT_THROW(localizer.LoadFromFile(Lang(R"(<Resource_Strings><String ID="1">a</String></Resource_Strings>
<RCData><Property Form="F" Property="P">x</Property><Property Form="F" Property="Q">y</Property></RCData>)")),
                 Exception);
    ExpectEmptyHeader();
    EXPECT_EQ(localizer.ResourceStrings().Count(), 1);
    ASSERT_EQ(localizer.Forms().Count(), 1);
    EXPECT_EQ(localizer.Forms().Items(0)->Properties().Count(), 1);
    ExpectBracketsClosed();
}

// Identifiers out of order: at every progress call, and after a load that an error ends, the store
// stands as moving each new item into place at once would leave it, and a lookup finds every item
// added so far.
TEST_F(LocalizerTest, TheStoreIsInOrderWheneverItIsLookedAtDuringTheLoad) {
    std::vector<std::vector<std::int32_t>> seen;
    // At each report the handler records the identifiers in the store. At report 4 the string with
    // ID 2, from element 2, must already be found by lookup.
    localizer.OnProgress = [&](TsxLocalizer& sender, std::int32_t, std::int32_t current) {
        std::vector<std::int32_t> ids;
        for (int i = 0; i < sender.ResourceStrings().Count(); ++i)
            ids.push_back(sender.ResourceStrings().Items(i)->Identifier);
        seen.push_back(ids);
        if (current == 4) {
            EXPECT_EQ(sender.GetResourceString(2), u"two");
        }
    };
    EXPECT_THROW(localizer.LoadFromFile(Lang(R"(<Resource_Strings><String ID="9">nine</String>
<String ID="2">two</String><String ID="5">five</String><String ID="2">again</String><String ID="1">one</String>
<String ID="x">bad</String></Resource_Strings>)")),
                 EConvertError);
    using Ids = std::vector<std::int32_t>;
    // Seven reports for six elements: the one at 6 comes before "x", which then throws. The second
    // ID 2 goes after the first, so item 2 holds "again".
    EXPECT_EQ(seen, (std::vector<Ids>{{}, {}, {9}, {2, 9}, {2, 5, 9}, {2, 2, 5, 9}, {1, 2, 2, 5, 9}}));
    EXPECT_EQ(localizer.ResourceStrings().Items(2)->Text(), u"again");

    // Without a handler nothing looks during the load; the first look after it sees the same order.
    localizer.OnProgress = nullptr;
    EXPECT_THROW(localizer.LoadFromFile(Lang(R"(<Resource_Strings><String ID="9">nine</String>
<String ID="2">two</String><String ID="5">five</String><String ID="2">again</String><String ID="1">one</String>
<String ID="x">bad</String></Resource_Strings>)")),
                 EConvertError);
    // The lookup of 5 comes first, then the order is read. It matches the run with a handler,
    // duplicate placement included.
    EXPECT_EQ(localizer.GetResourceString(5), u"five");
    Ids ids;
    for (int i = 0; i < localizer.ResourceStrings().Count(); ++i)
        ids.push_back(localizer.ResourceStrings().Items(i)->Identifier);
    EXPECT_EQ(ids, (Ids{1, 2, 2, 5, 9}));
    EXPECT_EQ(localizer.ResourceStrings().Items(2)->Text(), u"again");
    ExpectBracketsClosed();
}

// Clear empties the stores and header, and the localiser, never activated here, stays inactive.
TEST_F(LocalizerTest, ClearEmptiesStoresAndHeaderOnly) {
    localizer.LoadFromFile(Lang(R"(<Resource_Strings><String ID="1">a</String></Resource_Strings>)"));
    localizer.Clear();
    ExpectEmptyHeader();
    EXPECT_EQ(localizer.ResourceStrings().Count(), 0);
    EXPECT_FALSE(localizer.Active());
}

// Languages() and Localizer() are program-wide objects: the locale table is not empty, and the
// localiser starts inactive.
TEST(ProgramObjects, TheLocaleTableAndTheLocaliserExistForTheWholeRun) {
    ASSERT_NE(Languages(), nullptr);
    EXPECT_GT(Languages()->Count(), 0);
    ASSERT_NE(Localizer(), nullptr);
    EXPECT_FALSE(Localizer()->Active());
}

} // namespace
