#include "sxLangFile.h"

#include "LocaliserStrings.h"
#include "Os.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <emmintrin.h> // SSE2, which every x86-64 processor has

namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

xml::TXmlElementList ChildrenOfFirst(const xml::TXmlElement& root, std::string_view group,
                                     std::string_view item) {
    const xml::TXmlElement* parent = root.FirstChild(group);
    return parent != nullptr ? parent->Children(item) : xml::TXmlElementList();
}

} // namespace

namespace {

// The escape that starts with the "%" at p, left bytes before the end of the text: "%%" gives a
// "%", "%" and two hexadecimal digits the byte they give; a malformed escape gives nothing, and
// neither does a "%" with at most one byte after it at the end.
struct Escape {
    std::size_t size; // the bytes it takes
    int byte;         // -1 for none
};

Escape ReadEscape(const char* p, std::size_t left) {
    if (left == 1)
        return {1, -1};
    if (p[1] == '%')
        return {2, '%'};
    if (left == 2)
        return {2, -1};
    const int hi = rtl::HexDigitValue(p[1]);
    const int lo = rtl::HexDigitValue(p[2]);
    return {3, hi >= 0 && lo >= 0 ? hi * 16 + lo : -1};
}

void AppendUnescaped(std::string_view Text, AnsiString& out) {
    std::size_t i = 0;
    const std::size_t n = Text.size();
    while (i < n) {
        if (Text[i] != '%') {
            // The bytes up to the next "%" go over as they are.
            const std::size_t end = std::min(Text.find('%', i), n);
            out.append(Text.substr(i, end - i));
            i = end;
        } else {
            const Escape escape = ReadEscape(Text.data() + i, n - i);
            if (escape.byte >= 0)
                out += static_cast<char>(escape.byte);
            i += escape.size;
        }
    }
}

// Decodes the runs of ASCII and of two-byte sequences (Cyrillic, Greek, most of Latin) from p on
// into o. Each step reads sixteen bytes and takes the run of one kind at p, up to sixteen ASCII
// bytes or eight sequences; it writes sixteen units, of which it keeps as many as the run gives, so
// that o needs room for 16 units beyond what the text gives. Returns where it stopped: at end, at a
// byte that starts anything else, or with Escaped at a '%'.
// The units that DecodeRuns may write beyond those it keeps.
constexpr std::size_t kSpareUnits = 16;

// With Padded, sixteen bytes may be read from any byte of the text (it is followed by at least 15
// readable bytes), and the text's last bytes are read as they stand instead of being copied first.
template <bool Escaped, bool Padded>
const unsigned char* DecodeRuns(const unsigned char* p, const unsigned char* const end, char16_t*& o) {
    const __m128i zero = _mm_setzero_si128();
    while (p < end) {
        const auto left = static_cast<std::size_t>(end - p);
        __m128i x;
        unsigned valid = 0xFFFF; // the bytes of x that belong to the text
        if (Padded || left >= 16) {
            x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (left < 16)
                valid = (1u << left) - 1;
        } else {
            alignas(16) unsigned char tail[16] = {};
            std::memcpy(tail, p, left);
            x = _mm_load_si128(reinterpret_cast<const __m128i*>(tail));
            valid = (1u << left) - 1;
        }
        unsigned units = 0;
        if (*p < 0x80) {
            __m128i stops = x; // the high bit of a byte from 128 on
            if (Escaped)
                stops = _mm_or_si128(stops, _mm_cmpeq_epi8(x, _mm_set1_epi8('%')));
            units = static_cast<unsigned>(
                std::countr_zero(static_cast<unsigned>(_mm_movemask_epi8(stops)) | ~valid));
            if (units == 0)
                return p; // a '%'
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(x, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(x, zero));
            p += units;
        } else {
            // 16-bit lanes, the first byte lowest: 110xxxxx 10yyyyyy gives xxxxxyyyyyy.
            const __m128i pairs =
                _mm_cmpeq_epi16(_mm_and_si128(x, _mm_set1_epi16(static_cast<short>(0xC0E0))),
                                _mm_set1_epi16(static_cast<short>(0x80C0)));
            const unsigned whole = static_cast<unsigned>(_mm_movemask_epi8(pairs)) & valid;
            units = static_cast<unsigned>(std::countr_zero(~whole)) / 2;
            if (units == 0)
                return p;
            const __m128i high = _mm_slli_epi16(_mm_and_si128(x, _mm_set1_epi16(0x1F)), 6);
            const __m128i low = _mm_and_si128(_mm_srli_epi16(x, 8), _mm_set1_epi16(0x3F));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_or_si128(high, low));
            p += 2 * units;
        }
        o += units;
    }
    return p;
}

// Decodes the sequence at p, whose first byte is not ASCII, into o: a character (a surrogate pair
// from four bytes), or U+FFFD for an encoded surrogate or a number beyond U+10FFFF. Returns the
// position after it, or nullptr when the text ends inside it or a byte that must continue it does
// not, leaving o as it was. Every byte from C0 up starts a sequence; F8 to FF start none that UTF-8
// has, and a continuation byte (80 to BF) cannot start one: both are damage, as a broken sequence is,
// so that a damaged text is skipped rather than shown with a replacement character.
const unsigned char* DecodeSequence(const unsigned char* p, const unsigned char* const end, char16_t*& o) {
    const unsigned char lead = *p++;
    const int extra = lead >= 0xC0 && lead < 0xE0   ? 1
                      : lead >= 0xE0 && lead < 0xF0 ? 2
                      : lead >= 0xF0 && lead < 0xF8 ? 3
                                                    : 0;
    if (extra == 0)
        return nullptr;
    char32_t c = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k, ++p) {
        if (p == end || !IsContinuation(*p))
            return nullptr;
        c = (c << 6) | (*p & 0x3F);
    }
    if (c >= 0x10000 && c <= 0x10FFFF) {
        c -= 0x10000;
        *o++ = static_cast<char16_t>(0xD800 + (c >> 10));
        *o++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) {
        *o++ = u'\uFFFD';
    } else {
        *o++ = static_cast<char16_t>(c);
    }
    return p;
}

// Decodes into out, which has room for one unit per byte of Text (no byte gives more: a four-byte
// sequence gives two) and kSpareUnits more. Returns the number of units written, 0 for a text that fails.
std::size_t DecodeUtf8Into(std::string_view Text, char16_t* out) {
    char16_t* o = out;
    const auto* p = reinterpret_cast<const unsigned char*>(Text.data());
    const unsigned char* const end = p + Text.size();
    while ((p = DecodeRuns<false, false>(p, end, o)) != end)
        if ((p = DecodeSequence(p, end, o)) == nullptr)
            return 0;
    return static_cast<std::size_t>(o - out);
}

} // namespace

AnsiString UnescapeText(std::string_view Text) {
    AnsiString out;
    out.reserve(Text.size());
    AppendUnescaped(Text, out);
    return out;
}

WideString DecodeUtf8Text(std::string_view Text) {
    TsxTextDecoder decoder;
    decoder.DecodeUtf8(Text);
    return WideString(decoder.Decoded());
}

WideString DecodeEntryText(std::string_view Text) {
    TsxTextDecoder decoder;
    decoder.DecodeEntry(Text);
    return WideString(decoder.Decoded());
}

void TsxTextDecoder::Reserve(std::size_t Units) {
    Units += kSpareUnits;
    if (Units > capacity_) {
        capacity_ = std::max(Units, 2 * capacity_);
        buffer_ = std::make_unique_for_overwrite<char16_t[]>(capacity_);
    }
}

void TsxTextDecoder::DecodeUtf8(std::string_view Text) {
    Reserve(Text.size());
    size_ = DecodeUtf8Into(Text, buffer_.get());
}

void TsxTextDecoder::DecodeEntry(std::string_view Text) {
    DecodeEntryRuns<false>(Text);
}

void TsxTextDecoder::DecodePaddedEntry(std::string_view Text) {
    DecodeEntryRuns<true>(Text);
}

template <bool Padded> void TsxTextDecoder::DecodeEntryRuns(std::string_view Text) {
    // Unescaping and decoding in one pass while the escapes give ASCII and the sequences are whole;
    // from an escape that gives a byte from 128 on, or a sequence that an escape might complete, the
    // rest is unescaped first. The pass stops only between sequences, where an escape that gives
    // ASCII (or nothing) is a sequence of its own, so that both give what decoding the unescaped text
    // gives.
    Reserve(Text.size());
    char16_t* const out = buffer_.get();
    char16_t* o = out;
    const auto* const begin = reinterpret_cast<const unsigned char*>(Text.data());
    const unsigned char* const end = begin + Text.size();
    const unsigned char* p = begin;
    while ((p = DecodeRuns<true, Padded>(p, end, o)) != end) {
        if (*p == '%') {
            const Escape escape =
                ReadEscape(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p));
            if (escape.byte < 0x80) {
                if (escape.byte >= 0)
                    *o++ = static_cast<char16_t>(escape.byte);
                p += escape.size;
                continue;
            }
        } else if (const unsigned char* const next = DecodeSequence(p, end, o)) {
            p = next;
            continue;
        }
        unescaped_.clear();
        AppendUnescaped(Text.substr(static_cast<std::size_t>(p - begin)), unescaped_);
        const std::size_t rest = DecodeUtf8Into(unescaped_, o);
        if (rest == 0 && !unescaped_.empty()) {
            size_ = 0; // the rest fails, and with it the whole text
            return;
        }
        o += rest;
        break;
    }
    size_ = static_cast<std::size_t>(o - out);
}

bool IsPlainAscii(std::string_view Text) {
    const auto* p = reinterpret_cast<const unsigned char*>(Text.data());
    const unsigned char* const end = p + Text.size();
    const __m128i percent = _mm_set1_epi8('%');
    for (; end - p >= 16; p += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (_mm_movemask_epi8(_mm_or_si128(x, _mm_cmpeq_epi8(x, percent))) != 0)
            return false;
    }
    return std::all_of(p, end, [](unsigned char c) { return c < 0x80 && c != '%'; });
}

void TsxLangFileReader::RequireFile(const AnsiString& FileName) {
    if (!os::FileExists(FileName))
        throw EsxLangFileError(SFileNotFound, {FileName});
}

TsxLangFileReader::TsxLangFileReader(const AnsiString& FileName) : fileName_(FileName) {
    rtl::TByteBuffer bytes = rtl::ReadWholeFile(FileName, xml::TXmlDocument::kSpareBytes);
    // A file that a translator's editor saved as "Unicode": said in words a translator knows, where
    // the XML reader could only refuse its encoding.
    if (xml::IsUtf16Document({bytes.data(), bytes.size()}))
        throw EsxLangFileError(SLangFileUtf16, {FileName});
    document_.LoadBytes(std::move(bytes));
    bytes_ = document_.Bytes();
    const xml::TXmlElement* root = document_.DocumentElement();
    if (root == nullptr)
        RaiseDamaged();
    const xml::TXmlElement* info = root->FirstChild("Info");
    if (info == nullptr)
        RaiseDamaged();
    std::int32_t langID = info->IntAttr("Lang_ID", 0);
    AnsiString langName = info->Attr("Lang_Name");
    AnsiString langExt = info->Attr("Lang_Ext");
    std::int32_t version = info->IntAttr("Version", 1);
    WideString decodedName = DecodeUtf8Text(langName);
    if (langID == 0 || decodedName.empty() || langExt.empty())
        RaiseDamaged();
    if (version != 1)
        RaiseDamaged();
    header_ = {version, langID, std::move(decodedName), std::move(langExt)};
    strings_ = ChildrenOfFirst(*root, "Resource_Strings", "String");
    properties_ = ChildrenOfFirst(*root, "RCData", "Property");
}

void TsxLangFileReader::RaiseDamaged() const {
    throw EsxLangFileError(SInvalidLangFile, {fileName_});
}

void TsxLangFileReader::DecodeText(std::string_view Text) const {
    if (IsDocumentView(Text))
        decoder_.DecodePaddedEntry(Text);
    else
        decoder_.DecodeEntry(Text);
}

std::optional<TsxLangStringEntry> TsxLangFileReader::ReadString(int Index) const {
    const xml::TXmlElement& element = strings_.Item(Index);
    xml::TXmlAttrView id{"ID", &id_, "0"};
    const std::string_view text = element.AttrAndTextViews({&id, 1}, text_);
    const std::int32_t identifier = xml::IntValue(id.Value);
    DecodeText(text);
    if (identifier < 1 || identifier > 65535 || decoder_.Decoded().empty())
        return std::nullopt;
    return TsxLangStringEntry{identifier, decoder_.Decoded()};
}

std::optional<TsxLangPropertyEntry> TsxLangFileReader::ReadProperty(int Index) const {
    const xml::TXmlElement& element = properties_.Item(Index);
    xml::TXmlAttrView attrs[] = {{"Form", &form_}, {"Property", &property_}};
    const std::string_view text = element.AttrAndTextViews(attrs, text_);
    const std::string_view form = attrs[0].Value;
    const std::string_view property = attrs[1].Value;
    if (form.empty() || property.empty())
        return std::nullopt;
    // ASCII without escapes decodes to the same characters, which are the same bytes in every ANSI
    // code page: the text as it stands.
    if (IsPlainAscii(text))
        return text.empty() ? std::nullopt : std::optional(TsxLangPropertyEntry{form, property, text});
    DecodeText(text);
    if (decoder_.Decoded().empty())
        return std::nullopt;
    os::WideToAnsi(decoder_.Decoded(), ansi_);
    return TsxLangPropertyEntry{form, property, ansi_};
}
