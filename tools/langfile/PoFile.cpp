/*
 * Turns an exchange catalogue into PO text and reads PO text back into one. Writing goes from
 * WritePo to Header and then to Message for each entry. The Message calls share one set of
 * (context, source) pairs, so two messages that gettext would merge get distinct contexts. Texts
 * pass through PoText, and Field lays out each keyword. Reading goes through TPoReader, which
 * splits the bytes into lines and sends each one to a handler for comments, previous sources,
 * keywords or continuations, all of which fill one pending TRawMessage. Finish turns that message
 * into the header or an entry on a blank line, when the next message starts, and at the end of the
 * file.
 */
#include "PoFile.h"

#include "RtlStrings.h"
#include "TextSymbols.h"

#include <array>
#include <optional>
#include <set>
#include <utility>

namespace {

// The writer emits these comment texts and the reader matches them after trimming, so both sides
// depend on the same wording.
constexpr std::string_view kCrLfComment = "line breaks: CR LF";
constexpr std::string_view kNoSourceComment = "no source text";
// A message that gettext would take for another (the same context and source: a second entry of a
// key, kept as obsolete) gets a context of its own and its key in this comment.
constexpr std::string_view kKeyComment = "key: ";
// Compared with each trimmed item of a "#," line, so "#,fuzzy" and "#, c-format, fuzzy" both mark
// the entry.
constexpr std::string_view kFuzzy = "fuzzy";

// ---- Writing --------------------------------------------------------------------------------------

// The text that decides an entry's line breaks: its source, or its translation when it has none.
bool BreaksWithCrLf(const TCatalogueEntry& entry) {
    // One CR LF anywhere is enough: a source "a\r\nb" marks the entry even when its translation
    // breaks with LF alone.
    return (entry.Source ? *entry.Source : entry.Text).find("\r\n") != std::string::npos;
}

// A text in the notation, with CR LF as a single LF when the entry breaks lines so.
std::string PoText(std::string_view text, bool crLf) {
    // ToSymbols keeps the breaks of the chosen kind. The loop then drops each CR that stands
    // directly before an LF, so "a\r\nb" is written as "a\nb", while a lone CR stays.
    std::string symbols = ToSymbols(text, crLf ? TLineBreaks::CrLf : TLineBreaks::Lf);
    if (!crLf)
        return symbols;
    std::string out;
    for (std::size_t i = 0; i < symbols.size(); ++i)
        if (!(symbols[i] == '\r' && i + 1 < symbols.size() && symbols[i + 1] == '\n'))
            out += symbols[i];
    return out;
}

// Only backslash, quote, tab and LF are escaped, and every other byte, CR included, is copied as
// it is; "a\"b" becomes "\"a\\\"b\"".
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

// keyword "text", or keyword "" and one line per line of a text that goes on after a line break, as
// gettext lays it out; every line behind prefix.
std::string Field(std::string_view prefix, std::string_view keyword, std::string_view text) {
    // A text with no LF, or whose only LF is the last byte, stays on the keyword line. Any other
    // text gets an empty first string and then one string per LF-ended piece. Tracing "a\nb": the
    // first piece ends at min(1, 2) + 1 = 2, giving "a\n"; the next ends at min(npos, 2) + 1 = 3,
    // giving "b".
    const std::size_t firstBreak = text.find('\n');
    if (firstBreak == std::string_view::npos || firstBreak + 1 == text.size())
        return std::string(prefix) + std::string(keyword) + " " + Quoted(text) + "\n";
    std::string out = std::string(prefix) + std::string(keyword) + " \"\"\n";
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        out += std::string(prefix) + Quoted(text.substr(start, end - start)) + "\n";
        start = end;
    }
    return out;
}

// The msgid "" entry with no msgctxt is what Finish recognizes as the header. The revision,
// translator and team fields are left empty.
std::string Header(const TExchangeCatalogue& catalogue) {
    std::string language = catalogue.TargetLanguage;
    for (char& c : language)
        if (c == '-')
            c = '_';
    // A Language such as "pt-BR" is written as "pt_BR", and ReadHeader turns '_' back into '-'.
    std::string fields = "Project-Id-Version: " + ToSymbols(catalogue.Program, TLineBreaks::None) +
                         "\n"
                         "PO-Revision-Date: \n"
                         "Last-Translator: \n"
                         "Language-Team: \n"
                         "Language: " +
                         language +
                         "\n"
                         "MIME-Version: 1.0\n"
                         "Content-Type: text/plain; charset=UTF-8\n"
                         "Content-Transfer-Encoding: 8bit\n";
    for (const THeaderAttribute& field : kHeaderAttributes)
        fields += std::string(field.PoField) + ": " +
                  ToSymbols(catalogue.Header.*field.Member, TLineBreaks::None) + "\n";
    return "msgid \"\"\n" + Field("", "msgstr", fields);
}

// The context starts as the key. While (context, source) is already in messages it becomes "key
// (2)", then "key (3)" and so on, so the second entry of key "K" with the same source gets "K
// (2)". The key comment then lets the reader restore "K".
std::string Message(const TExchangeEntry& unit, std::set<std::pair<std::string, std::string>>& messages) {
    const TCatalogueEntry& entry = unit.Entry;
    const bool crLf = BreaksWithCrLf(entry);
    const std::string key = ToSymbols(ExchangeKey(entry), TLineBreaks::None);
    const std::string source = PoText(entry.Source.value_or(std::string()), crLf);
    std::string context = key;
    for (int n = 2; !messages.emplace(context, source).second; ++n)
        context = key + " (" + std::to_string(n) + ")";
    // gettext's tools keep only the translator's comments of an obsolete message.
    const std::string comment = entry.Obsolete ? "# " : "#. ";
    std::string out = "\n";
    if (crLf)
        out += comment + std::string(kCrLfComment) + "\n";
    if (!entry.Source)
        out += comment + std::string(kNoSourceComment) + "\n";
    if (context != key)
        out += comment + std::string(kKeyComment) + key + "\n";
    // Written as file:offset, which ReadReference splits again at the last colon.
    if (!unit.TemplateFile.empty())
        out += "#: " + ToSymbols(unit.TemplateFile, TLineBreaks::None) + ":" + std::to_string(unit.Offset) +
               "\n";
    // Each flag starts with ", ", so "#" + flags gives "#, fuzzy, c-format".
    std::string flags;
    if (entry.NeedsReview)
        flags += ", fuzzy";
    if (entry.Source && IsFormatText(*entry.Source))
        flags += ", c-format";
    if (!flags.empty())
        out += "#" + flags + "\n";
    // The previous source is written with "#| ", and the reader also accepts it behind "#~".
    if (unit.PreviousSource)
        out += Field("#| ", "msgid", PoText(*unit.PreviousSource, crLf));
    // Field puts the prefix on every line, continuation lines included, so all three fields of an
    // obsolete message stay behind "#~ ".
    const std::string_view prefix = entry.Obsolete ? "#~ " : "";
    out += Field(prefix, "msgctxt", context);
    out += Field(prefix, "msgid", source);
    out += Field(prefix, "msgstr", PoText(entry.Text, crLf));
    return out;
}

// ---- Reading --------------------------------------------------------------------------------------

// One line of the file, with its number.
struct TLine {
    std::string_view Text;
    std::size_t Number;
};

// The column counts from 1 at the start of the line. A view that does not lie within the line's
// text is reported at column 1.
[[noreturn]] void Fail(const TLine& line, std::string_view at, std::string_view what) {
    const std::size_t column =
        at.data() >= line.Text.data() && at.data() <= line.Text.data() + line.Text.size()
            ? static_cast<std::size_t>(at.data() - line.Text.data()) + 1
            : 1;
    throw EExchangeError(line.Number, column, what);
}

// Only spaces and tabs count as blanks here.
std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

// The contents of the quoted string that text starts with, escapes resolved; nothing but blanks may
// follow it.
std::string Unquote(const TLine& line, std::string_view text) {
    // Octal escapes take up to three digits, so "\101" gives 65. Hex escapes take every hex digit
    // that follows, and the value is cut to a char. Unknown escapes are reported at their
    // backslash.
    if (text.empty() || text.front() != '"')
        Fail(line, text, "a quoted string was expected");
    std::string out;
    std::size_t i = 1;
    for (;; ++i) {
        if (i >= text.size())
            Fail(line, text, "the string has no closing quote");
        const char c = text[i];
        if (c == '"')
            break;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= text.size())
            Fail(line, text, "the string has no closing quote");
        const char e = text[i];
        constexpr std::string_view kSimple = "ntrabfv\\\"";
        constexpr std::string_view kMeaning = "\n\t\r\a\b\f\v\\\"";
        if (const std::size_t k = kSimple.find(e); k != std::string_view::npos) {
            out += kMeaning[k];
        } else if (e >= '0' && e <= '7') {
            int value = 0;
            for (int digits = 0; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++digits)
                value = value * 8 + (text[i++] - '0');
            // The digit loop leaves i one past the last digit; stepping back lets the outer loop's
            // ++i land on the next character.
            --i;
            out += static_cast<char>(value);
        } else if (e == 'x' && i + 1 < text.size() && rtl::HexDigitValue(text[i + 1]) >= 0) {
            int value = 0;
            while (i + 1 < text.size() && rtl::HexDigitValue(text[i + 1]) >= 0)
                value = value * 16 + rtl::HexDigitValue(text[++i]);
            out += static_cast<char>(value);
        } else {
            Fail(line, text.substr(i - 1), "unknown escape sequence");
        }
    }
    // Anything but blanks after the closing quote fails, so "\"a\" \"b\"" on one line is refused.
    if (!SkipBlanks(text.substr(i + 1)).empty())
        Fail(line, SkipBlanks(text.substr(i + 1)), "unexpected text after the string");
    return out;
}

// A message as read, before its texts are decoded.
struct TRawMessage {
    // The first line that belongs to the message, which Finish uses for its errors; Number 0 means
    // none has been seen yet.
    TLine Start{};
    bool Obsolete = false;
    bool CrLf = false;
    bool NoSource = false;
    bool Fuzzy = false;
    std::optional<std::string> Key;
    std::string TemplateFile;
    std::size_t Offset = 0;
    // An empty optional means the keyword has not appeared, which ReadLine tells apart from an
    // empty string.
    std::optional<std::string> Context;
    std::optional<std::string> Id;
    std::optional<std::string> Str;
    std::optional<std::string> PreviousId;
};

// Only the first reference of the first "#:" line is used; later ones are ignored once
// TemplateFile is set. The token is split at its last colon, so "forms.lrc:1234" gives "forms.lrc"
// and 1234. A token whose tail is no non-negative number becomes the file name whole, with offset
// 0.
void ReadReference(TRawMessage& message, std::string_view references) {
    references = SkipBlanks(references);
    if (!message.TemplateFile.empty() || references.empty())
        return;
    const std::string_view first = references.substr(0, references.find_first_of(" \t"));
    const std::size_t colon = first.rfind(':');
    std::int32_t offset = 0;
    if (colon != std::string_view::npos && rtl::TryStrToInt(first.substr(colon + 1), offset) && offset >= 0) {
        message.TemplateFile = FromSymbols(first.substr(0, colon));
        message.Offset = static_cast<std::size_t>(offset);
    } else {
        message.TemplateFile = FromSymbols(first);
    }
}

// Only "fuzzy" is taken; every other flag, c-format included, is dropped, and the writer derives
// c-format from the source again.
void ReadFlags(TRawMessage& message, std::string_view flags) {
    while (!flags.empty()) {
        const std::size_t comma = flags.find(',');
        if (rtl::TrimView(flags.substr(0, comma)) == kFuzzy)
            message.Fuzzy = true;
        flags = comma == std::string_view::npos ? std::string_view() : flags.substr(comma + 1);
    }
}

// Keeps a view into the bytes, which must stay alive while Read runs. Read moves the catalogue
// out, so it is called once.
class TPoReader {
public:
    explicit TPoReader(std::string_view bytes) : bytes_(bytes) {
        // A UTF-8 byte order mark is skipped.
        if (bytes_.starts_with("\xEF\xBB\xBF"))
            bytes_.remove_prefix(3);
    }

    TExchangeCatalogue Read() {
        // Lines are split at LF and a final CR is dropped, so files with CR LF line ends read the
        // same. A last line with no LF is still read.
        for (std::size_t start = 0, number = 1; start < bytes_.size(); ++number) {
            std::size_t end = bytes_.find('\n', start);
            if (end == std::string_view::npos)
                end = bytes_.size();
            std::string_view text = bytes_.substr(start, end - start);
            if (text.ends_with('\r'))
                text.remove_suffix(1);
            ReadLine({text, number});
            start = end + 1;
        }
        // Flushes the message that the last line left pending.
        Finish();
        if (!header_)
            throw EExchangeError(1, 1, "the file has no header entry (msgid \"\")");
        return std::move(catalogue_);
    }

private:
    void ReadLine(const TLine& line) {
        std::string_view text = SkipBlanks(line.Text);
        // A blank line ends the pending message.
        if (text.empty())
            return Finish();
        bool obsolete = false;
        // After "#~" the line is parsed like a live one but marked obsolete; "#~|" and "#~ |"
        // carry a previous source.
        if (text.starts_with("#~")) {
            obsolete = true;
            text = SkipBlanks(text.substr(2));
            if (text.starts_with("|"))
                return ReadPrevious(line, SkipBlanks(text.substr(1)));
        } else if (text.starts_with('#')) {
            return ReadComment(line, text);
        }
        if (text.starts_with('"'))
            return Continue(line, text);
        // The keyword ends at a blank or a quote, so "msgid\"x\"" is read too.
        const std::size_t end = text.find_first_of(" \t\"");
        const std::string_view keyword = text.substr(0, end);
        const std::string_view rest =
            end == std::string_view::npos ? std::string_view() : SkipBlanks(text.substr(end));
        // A msgctxt that follows a msgstr, or comes after a context or msgid, closes the pending
        // message first, so messages need no blank line between them.
        if (keyword == "msgctxt" || (keyword == "msgid" && !message_.Id)) {
            if (message_.Str || (keyword == "msgctxt" && (message_.Context || message_.Id)))
                Finish();
        }
        if (message_.Start.Number == 0)
            message_.Start = line;
        // Once a keyword has been read, every further keyword line must share its obsolete state;
        // comments before it do not count.
        if (obsolete != message_.Obsolete && (message_.Context || message_.Id || message_.Str))
            Fail(line, text, "an obsolete message and a live one are mixed");
        message_.Obsolete = obsolete;
        std::optional<std::string>* field = nullptr;
        // Each keyword is taken once, in the order msgctxt, msgid, msgstr, and msgstr needs a
        // msgid before it.
        if (keyword == "msgctxt" && !message_.Context && !message_.Id)
            field = &message_.Context;
        else if (keyword == "msgid" && !message_.Id)
            field = &message_.Id;
        else if (keyword == "msgstr" && message_.Id && !message_.Str)
            field = &message_.Str;
        else if (keyword == "msgid_plural" || keyword.starts_with("msgstr["))
            Fail(line, text, "plural messages are not supported: a language file has no plural forms");
        else
            Fail(line, text, "unexpected '" + std::string(keyword) + "'");
        *field = Unquote(line, rest);
        // Quoted lines that follow are appended to this field by Continue.
        current_ = field;
    }

    void ReadComment(const TLine& line, std::string_view text) {
        // A comment after a msgstr belongs to the next message.
        if (message_.Str)
            Finish();
        if (message_.Start.Number == 0)
            message_.Start = line;
        // A bare "#" is treated as a translator comment with nothing after it.
        const char kind = text.size() > 1 ? text[1] : ' ';
        const std::string_view rest = text.substr(text.size() > 1 ? 2 : 1);
        // The marks stand in extracted comments, and in the translator's on obsolete messages.
        if (kind == '.' || kind == ' ') {
            const std::string_view comment = rtl::TrimView(rest);
            if (comment == kCrLfComment)
                message_.CrLf = true;
            else if (comment == kNoSourceComment)
                message_.NoSource = true;
            else if (const std::string_view key = rest.substr(rest.starts_with(' ') ? 1 : 0);
                     key.starts_with(kKeyComment))
                // As written: a key may end in blanks.
                message_.Key = key.substr(kKeyComment.size());
        } else if (kind == ':') {
            ReadReference(message_, rest);
        } else if (kind == ',') {
            ReadFlags(message_, rest);
        } else if (kind == '|') {
            ReadPrevious(line, SkipBlanks(rest));
        }
        // A comment ends continuation, so a quoted line right after it fails.
        current_ = nullptr;
    }

    // "#| msgid ..." and its continuations: the source a fuzzy translation was made from.
    void ReadPrevious(const TLine& line, std::string_view text) {
        if (message_.Str)
            Finish();
        if (message_.Start.Number == 0)
            message_.Start = line;
        // A quoted "#|" line is appended only after a "#| msgid". A previous msgctxt or
        // msgid_plural is ignored and stops the appending.
        if (text.starts_with('"')) {
            if (previous_ != nullptr)
                *previous_ += Unquote(line, text);
            return;
        }
        previous_ = nullptr;
        if (text.starts_with("msgid") && !text.starts_with("msgid_plural")) {
            message_.PreviousId = Unquote(line, SkipBlanks(text.substr(5)));
            previous_ = &*message_.PreviousId;
        }
    }

    void Continue(const TLine& line, std::string_view text) {
        // Escapes are resolved line by line, so each line must hold whole escapes.
        if (current_ == nullptr)
            Fail(line, text, "a string that continues nothing");
        **current_ += Unquote(line, text);
    }

    void Finish() {
        // The pointers are reset before the message is moved out, because they point into
        // message_.
        current_ = nullptr;
        previous_ = nullptr;
        TRawMessage message = std::move(message_);
        message_ = TRawMessage();
        // A pending message holding only comments is dropped.
        if (!message.Context && !message.Id && !message.Str)
            return;
        if (!message.Id || !message.Str)
            Fail(message.Start, message.Start.Text,
                 message.Id ? "the message has no msgstr" : "the message has no msgid");
        // Only a live message with an empty msgid and no msgctxt is the header.
        if (!message.Context && message.Id->empty() && !message.Obsolete)
            return ReadHeader(message);
        if (!message.Context)
            Fail(message.Start, message.Start.Text,
                 "the message has no msgctxt: every message names its entry there");
        if (!header_)
            Fail(message.Start, message.Start.Text, "the header entry (msgid \"\") must come first");
        TExchangeEntry unit;
        TCatalogueEntry& entry = unit.Entry;
        // The key comment, when present, replaces the numbered context that Message may have made.
        SetEntryKey(entry, FromSymbols(message.Key.value_or(*message.Context)));
        // The no-source mark leaves Source empty rather than "".
        if (!message.NoSource)
            entry.Source = Decode(*message.Id, message.CrLf);
        entry.Text = Decode(*message.Str, message.CrLf);
        entry.NeedsReview = message.Fuzzy;
        entry.Obsolete = message.Obsolete;
        unit.TemplateFile = std::move(message.TemplateFile);
        unit.Offset = message.Offset;
        if (message.PreviousId)
            unit.PreviousSource = Decode(*message.PreviousId, message.CrLf);
        catalogue_.Entries.push_back(std::move(unit));
    }

    // With crLf, a CR goes before every LF, undoing PoText: "a\nb" becomes "a\r\nb" before
    // FromSymbols.
    static std::string Decode(std::string_view text, bool crLf) {
        if (!crLf)
            return FromSymbols(text);
        std::string lines;
        for (char c : text) {
            if (c == '\n')
                lines += '\r';
            lines += c;
        }
        return FromSymbols(lines);
    }

    void ReadHeader(const TRawMessage& message) {
        // A second header fails even when its fields agree with the first.
        if (header_)
            Fail(message.Start, message.Start.Text, "a second header entry");
        header_ = true;
        std::array<bool, kHeaderAttributes.size()> found{};
        std::string_view fields = *message.Str;
        // Lines without a colon are skipped. Leading blanks of a value are removed and trailing
        // ones kept. A field given twice keeps its last value.
        while (!fields.empty()) {
            const std::size_t end = fields.find('\n');
            const std::string_view field = fields.substr(0, end);
            fields = end == std::string_view::npos ? std::string_view() : fields.substr(end + 1);
            const std::size_t colon = field.find(':');
            if (colon == std::string_view::npos)
                continue;
            const std::string_view name = field.substr(0, colon);
            const std::string value = FromSymbols(SkipBlanks(field.substr(colon + 1)));
            if (name == "Project-Id-Version")
                catalogue_.Program = value;
            else if (name == "Language")
                catalogue_.TargetLanguage = value;
            for (std::size_t k = 0; k < kHeaderAttributes.size(); ++k)
                if (name == kHeaderAttributes[k].PoField) {
                    catalogue_.Header.*kHeaderAttributes[k].Member = value;
                    found[k] = true;
                }
        }
        // Every kHeaderAttributes field must appear, while the standard fields may be missing.
        for (std::size_t k = 0; k < kHeaderAttributes.size(); ++k)
            if (!found[k])
                Fail(message.Start, message.Start.Text,
                     "the header has no " + std::string(kHeaderAttributes[k].PoField) +
                         " field: it carries the language file's header");
        for (char& c : catalogue_.TargetLanguage)
            if (c == '_')
                c = '-';
    }

    std::string_view bytes_;
    TExchangeCatalogue catalogue_;
    TRawMessage message_;
    bool header_ = false;
    // The field that a string line continues.
    std::optional<std::string>* current_ = nullptr;
    std::string* previous_ = nullptr;
};

} // namespace

bool IsFormatText(std::string_view text) {
    bool specifier = false;
    // Each '%' must start "%%", "%s" or "%d", and the search resumes past the pair. Tracing: "%%s"
    // gives false, since the s is literal; "%s%d" gives true; "50% off" and a trailing "%" give
    // false.
    for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i + 2)) {
        if (i + 1 >= text.size())
            return false;
        const char kind = text[i + 1];
        if (kind != '%' && kind != 's' && kind != 'd')
            return false;
        specifier = specifier || kind != '%';
    }
    return specifier;
}

std::string WritePo(const TExchangeCatalogue& catalogue) {
    std::string out = Header(catalogue);
    // One set serves every entry in order, so the first of several equal (context, source) pairs
    // keeps the plain key.
    std::set<std::pair<std::string, std::string>> messages;
    for (const TExchangeEntry& unit : catalogue.Entries)
        out += Message(unit, messages);
    return out;
}

TExchangeCatalogue ReadPo(std::string_view bytes) {
    return TPoReader(bytes).Read();
}
