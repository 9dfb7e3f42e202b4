// Awkward texts and a catalogue made of them, for the round trips through PO and XLIFF.
#pragma once

#include "ExchangeCatalogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Name labels a case in test output; Bytes is a std::string, so it can carry an embedded NUL and
// bytes that are not valid UTF-8.
struct TAwkwardText {
    const char* Name;
    std::string Bytes;
};

// Built once, on the first call, as a function-local static and handed out by reference.
// AwkwardCatalogue picks texts by their position here, so inserting or reordering rows changes
// which text every generated entry gets as source, translation and previous source.
inline const std::vector<TAwkwardText>& AwkwardTexts() {
    using namespace std::string_literals;
    // The NUL row needs the s suffix: built from a plain literal, the std::string would stop at
    // the \0 and hold only "before".
    static const std::vector<TAwkwardText> texts = {
        {"empty", ""},
        {"plain", "Language"},
        {"Cyrillic", "Язык"},
        {"CR LF", "first\r\nsecond\r\n"},
        {"CR LF at the start", "\r\nbelow"},
        {"lone CR", "over\rwritten"},
        {"LF", "first\nsecond"},
        {"CR LF and LF mixed", "a\r\nb\nc\rd\n\r"},
        {"TAB", "name\tvalue\t"},
        {"quotes", "\"quoted\" and 'single'"},
        {"backslashes", "C:\\Program Files\\ and \\n \\\" \\"},
        {"control bytes", "\x01 bell\a esc\x1b del\x7f"},
        {"NUL", "before\0after"s},
        {"non-BMP", "smile \xF0\x9F\x98\x80 and \xF4\x8F\xBF\xBF"},
        {"not UTF-8", "\xC0\xAF \xFF \xED\xA0\x80 \xE2\x82"},
        {"not an XML character", "\xEF\xBF\xBE\xEF\xBF\xBF"},
        {"the notation's own characters",
         "\xE2\x90\x8D \xE2\x90\xA6 \xE2\x90\xA6\xE2\x90\x8D \xEE\xBE\x80 \xE2\x90\xA6"},
        {"format", "File \"%s\" line %d: 100%%"},
        {"blanks only", "   "},
        {"a line break only", "\r\n"},
        {"a TAB only", "\t"},
        {"blanks at the ends", " padded "},
        {"markup", "<b>bold</b> & ]]> &amp;"},
        {"PO syntax", "msgid \"x\"\n#~ msgstr \"\"\n#, fuzzy"},
    };
    return texts;
}

// One entry per awkward text, resource strings and form texts taking turns, each translated with
// the next text of the table; then entries that need review, have no source, carry a previous
// source or are obsolete.
inline TExchangeCatalogue AwkwardCatalogue() {
    TExchangeCatalogue catalogue;
    // The language name mixes Cyrillic with a quote and markup characters, so the header's own
    // escaping is exercised too.
    catalogue.Header = {"1", "1049", "Русский \"<&>\"", "RUS", {}};
    catalogue.Program = "Quorlin";
    catalogue.SourceLanguage = "ru-RU";
    catalogue.TargetLanguage = "en-US";
    const std::vector<TAwkwardText>& texts = AwkwardTexts();
    // With the 24 texts of the table, i runs from 0 to 23: even i gives a Strings entry with Id
    // 64000 + i, odd i a Forms entry, e.g. i = 3 gives property Memo.Lines.Strings[3] in
    // Quorlin.lrc.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        TExchangeEntry unit;
        if (i % 2 == 0) {
            unit.Entry.Section = TEntrySection::Strings;
            unit.Entry.Id = std::to_string(64000 + i);
            unit.TemplateFile = "Quorlin.lrs";
        } else {
            unit.Entry.Section = TEntrySection::Forms;
            unit.Entry.Form = "TMAINFORM";
            unit.Entry.Property = "Memo.Lines.Strings[" + std::to_string(i) + "]";
            unit.TemplateFile = "Quorlin.lrc";
        }
        // Offsets 0, 40, ..., 920 differ per entry, so a lost or shuffled position shows in the
        // comparison.
        unit.Offset = 40 * i;
        unit.Entry.Source = texts[i].Bytes;
        // The next text, wrapping round: entry 23 gets texts[0], the empty text.
        unit.Entry.Text = texts[(i + 1) % texts.size()].Bytes;
        // Entries 0, 3, 6, ..., 21 need review.
        unit.Entry.NeedsReview = i % 3 == 0;
        // Entries 4, 9, 14 and 19 get texts 7, 12, 17 and 22 as previous sources, so entry 9's is
        // the text with a NUL.
        if (i % 5 == 4)
            unit.PreviousSource = texts[(i + 3) % texts.size()].Bytes;
        catalogue.Entries.push_back(unit);
    }
    // Six obsolete entries, for i = 0, 4, 8, 12, 16 and 20; those with i % 8 == 0 go in Strings,
    // the rest in Forms, and each gets both an Id and a form and property but no template file or
    // offset.
    for (std::size_t i = 0; i < texts.size(); i += 4) {
        TExchangeEntry unit;
        unit.Entry.Section = i % 8 == 0 ? TEntrySection::Strings : TEntrySection::Forms;
        unit.Entry.Id = std::to_string(65000 + i);
        unit.Entry.Form = "TOldForm";
        unit.Entry.Property = "Gone.Caption";
        // Entries 4, 12 and 20, the Forms ones, keep no source; entries 0, 8 and 16 take texts 2,
        // 10 and 18.
        if (i % 8 != 4)
            unit.Entry.Source = texts[(i + 2) % texts.size()].Bytes;
        unit.Entry.Text = texts[i].Bytes;
        unit.Entry.NeedsReview = i % 12 == 0;
        unit.Entry.Obsolete = true;
        catalogue.Entries.push_back(unit);
    }
    return catalogue;
}

// An entry of the section its key names.
inline TExchangeEntry Unit(std::string key, std::optional<std::string> source, std::string text,
                           std::string file = {}, std::size_t offset = 0) {
    // file and offset default to an empty name and 0, which the obsolete entry in SmallCatalogue
    // relies on.
    TExchangeEntry unit;
    SetEntryKey(unit.Entry, key);
    unit.Entry.Source = std::move(source);
    unit.Entry.Text = std::move(text);
    unit.TemplateFile = std::move(file);
    unit.Offset = offset;
    return unit;
}

// A few entries, one of each kind.
inline TExchangeCatalogue SmallCatalogue() {
    TExchangeCatalogue catalogue;
    catalogue.Header = {"1", "1033", "English", "ENU", {}};
    catalogue.Program = "Quorlin";
    catalogue.SourceLanguage = "ru-RU";
    catalogue.TargetLanguage = "en-US";
    catalogue.Entries.push_back(
        Unit("64978", "Файл \"%s\" не найден", "File \"%s\" not found", "Quorlin.lrs", 0));
    // Needs review and keeps the source it replaced; both sources hold CR LF and format
    // specifiers.
    TExchangeEntry changed = Unit("65204", "Системная ошибка. Код: %d.\r\n%s",
                                  "System Error.  Code: %d.\r\n%s", "Quorlin.lrs", 96);
    changed.Entry.NeedsReview = true;
    changed.PreviousSource = "Ошибка %d.\r\n%s";
    catalogue.Entries.push_back(changed);
    // A lone CR in the source and an empty translation.
    catalogue.Entries.push_back(Unit("TMAINFORM.Notes.Caption", "a\rb", "", "Quorlin.lrc", 12));
    catalogue.Entries.push_back(Unit("TMAINFORM.Percent.Caption", "100%", "100 %", "Quorlin.lrc", 40));
    // Obsolete, with no source at all, no template file and offset 0.
    TExchangeEntry old = Unit("64992", std::nullopt, "Old");
    old.Entry.Obsolete = true;
    catalogue.Entries.push_back(old);
    return catalogue;
}

// What a round trip must keep: everything but the positions of a file read.
inline void ExpectSameCatalogue(const TExchangeCatalogue& read, const TExchangeCatalogue& written) {
    EXPECT_EQ(read.Header.Version, written.Header.Version);
    EXPECT_EQ(read.Header.LangId, written.Header.LangId);
    EXPECT_EQ(read.Header.LangName, written.Header.LangName);
    EXPECT_EQ(read.Header.LangExt, written.Header.LangExt);
    EXPECT_EQ(read.Program, written.Program);
    EXPECT_EQ(read.TargetLanguage, written.TargetLanguage);
    // ASSERT rather than EXPECT: with differing sizes the loop below would index past the shorter
    // list.
    ASSERT_EQ(read.Entries.size(), written.Entries.size());
    for (std::size_t i = 0; i < read.Entries.size(); ++i) {
        const TExchangeEntry& r = read.Entries[i];
        const TExchangeEntry& w = written.Entries[i];
        // Labels every failure of this iteration with the entry's index and key.
        SCOPED_TRACE("entry " + std::to_string(i) + ": " + ExchangeKey(w.Entry));
        EXPECT_EQ(r.Entry.Section, w.Entry.Section);
        // Identity is compared through ExchangeKey, not field by field over Id, Form and Property.
        EXPECT_EQ(ExchangeKey(r.Entry), ExchangeKey(w.Entry));
        EXPECT_EQ(r.Entry.Source, w.Entry.Source);
        EXPECT_EQ(r.Entry.Text, w.Entry.Text);
        EXPECT_EQ(r.Entry.NeedsReview, w.Entry.NeedsReview);
        EXPECT_EQ(r.Entry.Obsolete, w.Entry.Obsolete);
        EXPECT_EQ(r.TemplateFile, w.TemplateFile);
        EXPECT_EQ(r.Offset, w.Offset);
        EXPECT_EQ(r.PreviousSource, w.PreviousSource);
    }
}
