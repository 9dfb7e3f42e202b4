// What `langfile update` and `langfile init` make of a catalogue's entries, and what `langfile stats`
// counts.
#include "CatalogueUpdate.h"
#include "CatalogueStats.h"

#include <gtest/gtest.h>

namespace {

TCatalogueEntry Entry(std::string id, std::string text, std::optional<std::string> source,
                      bool review = false, bool obsolete = false) {
    TCatalogueEntry entry;
    entry.Id = std::move(id);
    entry.Text = std::move(text);
    entry.Source = std::move(source);
    entry.NeedsReview = review;
    entry.Obsolete = obsolete;
    entry.Position = {3, 5};
    return entry;
}

TCatalogueEntry FormEntry(std::string form, std::string path, std::string text,
                          std::optional<std::string> source) {
    TCatalogueEntry entry = Entry({}, std::move(text), std::move(source));
    entry.Section = TEntrySection::Forms;
    entry.Form = std::move(form);
    entry.Property = std::move(path);
    return entry;
}

// Records carry a numeric identifier while entries hold their Id as text, so matching has to
// bridge the two, as the 0x7 case shows.
TSourceRecord Record(std::uint32_t id, std::string text) {
    TSourceRecord record;
    record.Identifier = id;
    record.Text = std::move(text);
    return record;
}

TSourceRecord FormRecord(std::string form, std::string path, std::string text) {
    TSourceRecord record;
    record.Section = TEntrySection::Forms;
    record.Form = std::move(form);
    record.Path = std::move(path);
    record.Text = std::move(text);
    return record;
}

// One entry of string 7 (or none) against one record of it (or none).
struct UpdateCase {
    const char* name;
    std::optional<TCatalogueEntry> old;
    std::optional<std::string> source; // the record's text
    TCatalogueEntry expected;
    // Designated initializers leave every count not named at zero.
    TUpdateCounts counts;
};

class UpdateCases : public ::testing::TestWithParam<UpdateCase> {};

// A record whose text equals the Source keeps the entry along with its review mark. A changed text
// replaces Source and marks a translated entry for review, but not an untranslated one. A record
// without an entry adds an empty one. An entry without a record turns obsolete, counted only the
// first time. An obsolete entry with a record counts as Revived, marked if its Source changed. An
// entry with no Source takes the record's text and counts as Kept.
const UpdateCase kUpdateCases[] = {
    {"Unchanged", Entry("7", "seven", "семь"), "семь", Entry("7", "seven", "семь"), {.Kept = 1}},
    {"UnchangedStaysMarked",
     Entry("7", "seven", "семь", true),
     "семь",
     Entry("7", "seven", "семь", true),
     {.Kept = 1}},
    {"Changed", Entry("7", "seven", "семь"), "СЕМЬ", Entry("7", "seven", "СЕМЬ", true), {.Changed = 1}},
    {"ChangedUntranslatedHasNothingToReview",
     Entry("7", "", "семь"),
     "СЕМЬ",
     Entry("7", "", "СЕМЬ"),
     {.Changed = 1}},
    {"New", std::nullopt, "семь", Entry("7", "", "семь"), {.New = 1}},
    {"Gone",
     Entry("7", "seven", "семь"),
     std::nullopt,
     Entry("7", "seven", "семь", false, true),
     {.Obsoleted = 1}},
    {"StillGone",
     Entry("7", "seven", "семь", false, true),
     std::nullopt,
     Entry("7", "seven", "семь", false, true),
     {}},
    {"Revived",
     Entry("7", "seven", "семь", false, true),
     "семь",
     Entry("7", "seven", "семь"),
     {.Revived = 1}},
    {"RevivedChanged",
     Entry("7", "seven", "семь", false, true),
     "СЕМЬ",
     Entry("7", "seven", "СЕМЬ", true),
     {.Revived = 1}},
    {"NoSourceTakesTheTemplates",
     Entry("7", "seven", std::nullopt),
     "семь",
     Entry("7", "seven", "семь"),
     {.Kept = 1}},
    {"IdentifierWrittenOtherwise",
     Entry("0x7", "seven", "семь"),
     "семь",
     Entry("0x7", "seven", "семь"),
     {.Kept = 1}},
};

TEST_P(UpdateCases, OneEntryAgainstOneRecord) {
    const UpdateCase& c = GetParam();
    TCatalogue catalogue;
    catalogue.Header.LangExt = "ENU";
    if (c.old)
        catalogue.Entries.push_back(*c.old);
    std::vector<TSourceRecord> records;
    if (c.source)
        records.push_back(Record(7, *c.source));
    const TUpdateResult result = UpdateCatalogue(catalogue, records);
    // The header passes through the update unchanged.
    EXPECT_EQ(result.Catalogue.Header.LangExt, "ENU");
    ASSERT_EQ(result.Catalogue.Entries.size(), 1u);
    const TCatalogueEntry& entry = result.Catalogue.Entries[0];
    EXPECT_EQ(entry.Section, TEntrySection::Strings);
    EXPECT_EQ(entry.Id, c.expected.Id);
    EXPECT_EQ(entry.Text, c.expected.Text);
    EXPECT_EQ(entry.Source, c.expected.Source);
    EXPECT_EQ(entry.NeedsReview, c.expected.NeedsReview);
    EXPECT_EQ(entry.Obsolete, c.expected.Obsolete);
    EXPECT_EQ(entry.Position.Line, 0u);
    const TUpdateCounts& n = result.Counts;
    // Comparing all five counts as vectors shows every count in a single failure message.
    EXPECT_EQ(std::vector<std::size_t>({n.Kept, n.Changed, n.New, n.Revived, n.Obsoleted}),
              std::vector<std::size_t>(
                  {c.counts.Kept, c.counts.Changed, c.counts.New, c.counts.Revived, c.counts.Obsoleted}));
}

INSTANTIATE_TEST_SUITE_P(Merge, UpdateCases, ::testing::ValuesIn(kUpdateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Key and position of each entry: "id" or "form|path", "+" for obsolete ones.
std::vector<std::string> Keys(const TCatalogue& catalogue) {
    std::vector<std::string> keys;
    for (const TCatalogueEntry& e : catalogue.Entries)
        keys.push_back((e.Obsolete ? "+" : "") +
                       (e.Section == TEntrySection::Strings ? e.Id : e.Form + "|" + e.Property));
    return keys;
}

// The form entry matches TMAINFORM/Caption despite case and blanks, and keeps its own spelling. 3
// has no entry and is New, and the first entry of 2 is Kept with "two". The obsolete ones follow:
// 8, already obsolete, comes first and is not counted. Then come 9, the second entry of 2 and the
// entry without an identifier, which make the 3 Obsoleted.
TEST(UpdateCatalogue, LiveEntriesInRecordOrderThenTheObsoleteOnes) {
    TCatalogue catalogue;
    catalogue.Entries = {
        Entry("2", "two", "два"),
        FormEntry(" tMainForm ", "Caption ", "Main", "Главная"),
        Entry("9", "nine", "девять"),
        Entry("2", "two again", "два"),
        Entry("8", "eight", "восемь", false, true),
        Entry("", "no identifier", "?"),
    };
    const std::vector<TSourceRecord> records = {FormRecord("TMAINFORM", "Caption", "Главная"),
                                                Record(3, "три"), Record(2, "два")};
    const TUpdateResult result = UpdateCatalogue(catalogue, records);
    EXPECT_EQ(Keys(result.Catalogue),
              std::vector<std::string>({" tMainForm |Caption ", "3", "2", "+8", "+9", "+2", "+"}));
    EXPECT_EQ(result.Catalogue.Entries[2].Text, "two");
    EXPECT_EQ(result.Catalogue.Entries[5].Text, "two again");
    EXPECT_EQ(result.Counts.Kept, 2u);
    EXPECT_EQ(result.Counts.New, 1u);
    EXPECT_EQ(result.Counts.Obsoleted, 3u);
}

// Passing {} gives an empty catalogue. Each record becomes an untranslated entry, in record order,
// with the record's text as Source.
TEST(UpdateCatalogue, AnEmptyCatalogueGetsOneUntranslatedEntryPerRecord) {
    const TUpdateResult result =
        UpdateCatalogue({}, {Record(1, "один"), FormRecord("TF", "L.Caption", "Метка")});
    ASSERT_EQ(result.Catalogue.Entries.size(), 2u);
    EXPECT_EQ(Keys(result.Catalogue), std::vector<std::string>({"1", "TF|L.Caption"}));
    for (const TCatalogueEntry& entry : result.Catalogue.Entries) {
        EXPECT_EQ(entry.Text, "");
        EXPECT_FALSE(entry.NeedsReview);
    }
    EXPECT_EQ(result.Catalogue.Entries[1].Source, "Метка");
    EXPECT_EQ(result.Counts.New, 2u);
}

// Strings have six records. 1 is Translated and 2 needs review. 3 (empty), 4 (skipped), 0 (out of
// range) and 5 (no entry) are Untranslated, so the three counts add up to Records. Entries 6 (no
// record) and 7 (marked) are Obsolete. Among forms, A matches although its record spells the form
// tf. B's Source differs from its record, so it needs review. The entry with an empty property is
// obsolete.
TEST(CountTranslations, EachRecordTranslatedUntranslatedOrForReview) {
    TCatalogue catalogue;
    catalogue.Entries = {
        Entry("1", "one", "один"),
        Entry("2", "two", "два", true),
        Entry("3", "", "три"),
        Entry("4", "\xD0", "четыре"), // the loader skips a broken sequence
        Entry("0", "zero", "ноль"),   // and an identifier outside 1 to 65535
        Entry("1", "", "один"),       // a second entry of a key: the first counts
        Entry("6", "gone", "шесть"),
        Entry("7", "gone too", "семь", false, true),
        FormEntry("TF", "A.Caption", "A", "А"),
        FormEntry("TF", "B.Caption", "B", "Б (old)"), // update would mark it
        FormEntry("TF", "", "C", "В"),
    };
    const std::vector<TSourceRecord> records = {
        Record(1, "один"),
        Record(2, "два"),
        Record(3, "три"),
        Record(4, "четыре"),
        Record(0, "ноль"),
        Record(5, "пять"),
        FormRecord("tf", "A.Caption", "А"),
        FormRecord("TF", "B.Caption", "Б"),
    };
    const TCatalogueStats stats = CountTranslations(catalogue, records);
    const auto counts = [](const TTranslationCounts& c) {
        return std::vector<std::size_t>({c.Records, c.Translated, c.Untranslated, c.NeedsReview, c.Obsolete});
    };
    EXPECT_EQ(counts(stats.Strings), std::vector<std::size_t>({6, 1, 4, 1, 2}));
    EXPECT_EQ(counts(stats.Forms), std::vector<std::size_t>({2, 1, 0, 1, 1}));
    EXPECT_EQ(counts(stats.Total()), std::vector<std::size_t>({8, 2, 4, 2, 3}));
}

// Ids 1 through 65535 are taken, in the $ form too. 65536, negative and non-numeric Ids are not,
// nor are empty or obsolete texts. A form entry needs a non-empty Form and Property, though a Form
// of blanks passes.
TEST(LoaderTakes, TheRulesOfTheProgramsLoader) {
    EXPECT_TRUE(LoaderTakes(Entry("1", "x", {})));
    EXPECT_TRUE(LoaderTakes(Entry("65535", "x", {})));
    EXPECT_TRUE(LoaderTakes(Entry("$10", "x", {})));
    EXPECT_FALSE(LoaderTakes(Entry("65536", "x", {})));
    EXPECT_FALSE(LoaderTakes(Entry("-1", "x", {})));
    EXPECT_FALSE(LoaderTakes(Entry("one", "x", {})));
    EXPECT_FALSE(LoaderTakes(Entry("1", "", {})));
    EXPECT_FALSE(LoaderTakes(Entry("1", "x", {}, false, true)));
    EXPECT_TRUE(LoaderTakes(FormEntry(" ", "P", "x", {})));
    EXPECT_FALSE(LoaderTakes(FormEntry("", "P", "x", {})));
    EXPECT_FALSE(LoaderTakes(FormEntry("F", "", "x", {})));
}

// The quotient is rounded down: 1999 of 2000 gives 999 rather than 1000, so 1000 means complete. A
// zero whole gives 0 instead of dividing by zero.
TEST(PerMille, RoundedDownSoThatOnlyTheWholeIsAThousand) {
    EXPECT_EQ(PerMille(0, 0), 0u);
    EXPECT_EQ(PerMille(1, 3), 333u);
    EXPECT_EQ(PerMille(2, 3), 666u);
    EXPECT_EQ(PerMille(999, 1000), 999u);
    EXPECT_EQ(PerMille(1999, 2000), 999u);
    EXPECT_EQ(PerMille(7, 7), 1000u);
}

} // namespace
