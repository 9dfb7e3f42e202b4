#include "TextFaults.h"

#include "sxLangFile.h"

#include <cstdio>

namespace {

constexpr std::size_t kLongestSequence = 4;

bool IsHexDigit(char c) {
    return rtl::HexDigitValue(c) >= 0;
}

} // namespace

std::optional<std::size_t> FindUtf8Fault(std::string_view bytes) {
    // A sequence decodes on its own exactly when it is whole; every shorter start of it ends inside it.
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t length = 0;
        for (std::size_t n = 1; n <= kLongestSequence && at + n <= bytes.size() && length == 0; ++n)
            if (!DecodeUtf8Text(bytes.substr(at, n)).empty())
                length = n;
        if (length == 0)
            return at;
        at += length;
    }
    return std::nullopt;
}

TTextOrigin OriginOfUnescapedByte(std::string_view elementText, std::size_t unescapedOffset) {
    // The unescaped length of a prefix grows with the prefix: the shortest prefix that gives the byte
    // ends with what gave it.
    std::size_t low = 0;
    std::size_t high = elementText.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (UnescapeText(elementText.substr(0, mid)).size() > unescapedOffset)
            high = mid;
        else
            low = mid + 1;
    }
    if (low == 0)
        return {};
    // A byte from 128 on that an escape gave is preceded by the escape's "%" and first digit; one that
    // stands as itself is no hexadecimal digit.
    if (low >= 3 && elementText[low - 3] == '%' && IsHexDigit(elementText[low - 1]))
        return {low - 3, std::string(elementText.substr(low - 3, 3))};
    return {low - 1, {}};
}

std::vector<TMalformedEscape> FindMalformedEscapes(std::string_view elementText) {
    std::vector<TMalformedEscape> found;
    for (std::size_t at = elementText.find('%'); at != std::string_view::npos;
         at = elementText.find('%', at)) {
        if (at + 1 < elementText.size() && elementText[at + 1] == '%') {
            at += 2;
            continue;
        }
        const std::string_view escape = elementText.substr(at, 3);
        if (UnescapeText(escape).size() != 1)
            found.push_back({at, std::string(escape)});
        at += escape.size();
    }
    return found;
}

std::string DescribeUtf8Fault(std::string_view elementText, std::size_t unescapedOffset) {
    const AnsiString unescaped = UnescapeText(elementText);
    const TTextOrigin origin = OriginOfUnescapedByte(elementText, unescapedOffset);
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(unescaped[unescapedOffset]));
    std::string out = "byte " + std::to_string(origin.Offset + 1) + " (" + hex;
    if (!origin.Escape.empty())
        out += ", written " + origin.Escape;
    return out + ")";
}
