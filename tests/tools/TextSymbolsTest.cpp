#include "TextSymbols.h"

#include "ExchangeSamples.h"
#include "RtlStrings.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// Whether text is well-formed UTF-8 without C0 controls but TAB, LF and CR: what PO and XML hold.
bool IsCarriable(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F)
            return false;
    }
    // Decoding and encoding again changes every byte that is no well-formed UTF-8.
    return rtl::WideToUtf8(rtl::Utf8ToWide(text)) == text;
}

TEST(TextSymbols, EveryAwkwardTextComesBackUnderEveryLineBreakRule) {
    for (TLineBreaks kept : {TLineBreaks::None, TLineBreaks::Lf, TLineBreaks::CrLf, TLineBreaks::Any})
        for (const TAwkwardText& text : AwkwardTexts()) {
            SCOPED_TRACE(text.Name);
            const std::string symbols = ToSymbols(text.Bytes, kept);
            EXPECT_TRUE(IsCarriable(symbols));
            EXPECT_EQ(FromSymbols(symbols), text.Bytes);
        }
}

TEST(TextSymbols, WritesWhatTheFormatCannotCarryAsSymbols) {
    struct Case {
        std::string Bytes;
        TLineBreaks Kept;
        std::string Symbols;
    };
    const Case cases[] = {
        {"plain Язык\t", TLineBreaks::None, "plain Язык\t"},
        {"a\r\nb\nc\rd", TLineBreaks::Any, "a\r\nb\nc\rd"},
        {"a\r\nb\nc\rd", TLineBreaks::Lf, "a\u240D\nb\nc\u240Dd"},
        {"a\r\nb\nc\rd", TLineBreaks::CrLf, "a\r\nb\u240Ac\u240Dd"},
        {"a\r\nb", TLineBreaks::None, "a\u240D\u240Ab"},
        {"\r", TLineBreaks::CrLf, "\u240D"},
        {"\0\x1f\x7f"s, TLineBreaks::Any, "\u2400\u241F\u2421"},
        // Bytes that are no UTF-8: a lone continuation byte, an overlong form, an encoded surrogate,
        // a sequence cut short, and U+FFFE.
        {"\x80", TLineBreaks::Any, "\uEF80"},
        {"\xC0\xAF", TLineBreaks::Any, "\uEFC0\uEFAF"},
        {"\xED\xA0\x80", TLineBreaks::Any, "\uEFED\uEFA0\uEF80"},
        {"\xE2\x82", TLineBreaks::Any, "\uEFE2\uEF82"},
        {"\xEF\xBF\xBE", TLineBreaks::Any, "\uEFEF\uEFBF\uEFBE"},
        {"\xF4\x90\x80\x80", TLineBreaks::Any, "\uEFF4\uEF90\uEF80\uEF80"},
        {"\xF0\x9F\x98\x80", TLineBreaks::Any, "\xF0\x9F\x98\x80"},
        // The notation's characters in a text stand behind U+2426; characters next to them do not.
        {"\u240D\u2426\uEF80", TLineBreaks::Any, "\u2426\u240D\u2426\u2426\u2426\uEF80"},
        {"\u2427\uEF7F\uF000", TLineBreaks::Any, "\u2427\uEF7F\uF000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Symbols);
        EXPECT_EQ(ToSymbols(c.Bytes, c.Kept), c.Symbols);
        EXPECT_EQ(FromSymbols(c.Symbols), c.Bytes);
    }
}

TEST(TextSymbols, ReadsWhatATranslatorMayWrite) {
    struct Case {
        std::string Text;
        std::string Bytes;
    };
    const Case cases[] = {
        // A U+2426 that introduces nothing is itself, also at the end.
        {"a\u2426", "a\u2426"},
        {"\u2426x", "x"},
        // The symbol for a blank is a blank, as the XLIFF writer uses it.
        {"\u2420 ", "  "},
        // Bytes that are no UTF-8 in a document stay as they are.
        {"\xFF\u240D", "\xFF\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(FromSymbols(c.Text), c.Bytes);
    }
    EXPECT_EQ(SymbolOf(' '), "\u2420");
    EXPECT_EQ(SymbolOf('\t'), "\u2409");
}

} // namespace
