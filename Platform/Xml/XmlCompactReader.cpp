#include "XmlCompactReader.h"

#include "RtlStrings.h"
#include "XmlCharacters.h"
#include "XmlPredefinedEntities.h"

#include <algorithm>
#include <cstdint>

namespace xml::detail {

const char* SkipStartTag(const char* p, bool& empty) {
    for (;;) {
        p = Find(p, '>', '"', '\'');
        if (*p == '>') {
            empty = p[-1] == '/';
            return p + 1;
        }
        const char quote = *p;
        p = Find(p + 1, quote, quote, quote) + 1;
    }
}

namespace {

// The first c from p on; there is one.
const char* Next(const char* p, char c) {
    while (*p != c)
        ++p;
    return p;
}

// Appends what the checked reference at amp stands for; returns the position after its ';'.
const char* AppendReference(const char* amp, std::string& out) {
    // The predefined entities, most references in most documents, without a look for the ';'.
    if (const PredefinedReference predefined = MatchPredefinedReference(amp); predefined.size != 0) {
        out.push_back(predefined.character);
        return amp + predefined.size;
    }
    // Else a character reference: the document declares no other entity.
    const char* const semicolon = Next(amp, ';');
    const bool hex = amp[2] == 'x';
    std::uint32_t value = 0;
    for (const char* p = amp + (hex ? 3 : 2); p < semicolon; ++p)
        value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(rtl::HexDigitValue(*p));
    char bytes[4];
    out.append(bytes, static_cast<std::size_t>(EncodeUtf8(value, bytes)));
    return semicolon + 1;
}

// Appends the bytes of s with their references resolved.
void AppendResolved(std::string_view s, std::string& out) {
    const char* p = s.data();
    const char* const end = p + s.size();
    while (p < end) {
        const void* amp = std::memchr(p, '&', static_cast<std::size_t>(end - p));
        const char* const stop = amp ? static_cast<const char*>(amp) : end;
        out.append(p, static_cast<std::size_t>(stop - p));
        if (stop == end)
            return;
        p = AppendReference(stop, out);
    }
}

// The position after the end of the markup that starts at p with `open` and ends with `close`.
const char* SkipPast(const char* p, std::string_view open, std::string_view close) {
    p += open.size();
    while (std::memcmp(p, close.data(), close.size()) != 0)
        ++p;
    return p + close.size();
}

bool Blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

// The first byte from p on that ends a stretch of character data other than a lone ']': '<' or '&'.
[[gnu::always_inline]] inline const char* SkipCharData(const char* p) {
    p = Find(p, '<', '&', ']');
    while (*p == ']')
        p = Find(p + 1, '<', '&', ']');
    return p;
}

// The text of a compact element whose content starts at p: the pieces of its whole content in
// document order, as the parser would have stored them, joined into out.
void AppendContentText(const char* p, std::string& out) {
    std::size_t mark = 0;  // the size of out before the open piece and its separating space
    std::size_t start = 0; // where the open piece begins
    bool inRun = false;
    const auto open = [&] {
        mark = out.size();
        if (!out.empty())
            out.push_back(' ');
        start = out.size();
    };
    // Drops a piece that is empty, or a run that is blank.
    const auto close = [&](bool keepBlank) {
        const std::string_view piece(out.data() + start, out.size() - start);
        if (piece.empty() || (!keepBlank && Blank(piece)))
            out.resize(mark);
    };
    int depth = 0;
    for (;;) {
        if (*p != '<') {
            if (!inRun) {
                open();
                inRun = true;
            }
            const char* const s = p;
            p = SkipCharData(p);
            if (*p == '&') {
                const char* const semicolon = Next(p, ';');
                AppendResolved(std::string_view(s, static_cast<std::size_t>(semicolon + 1 - s)), out);
                p = semicolon + 1;
            } else {
                out.append(s, static_cast<std::size_t>(p - s));
            }
            continue;
        }
        if (inRun) {
            close(false);
            inRun = false;
        }
        if (p[1] == '/') {
            if (depth-- == 0)
                return;
            p = Next(p, '>') + 1;
        } else if (p[1] == '?') {
            p = SkipPast(p, "<?", "?>");
        } else if (p[1] != '!') {
            bool empty = false;
            p = SkipStartTag(p + 1, empty);
            depth += empty ? 0 : 1;
        } else if (p[2] == '-') {
            p = SkipPast(p, "<!--", "-->");
        } else {
            const char* const data = p + 9; // "<![CDATA["
            const char* const end = SkipPast(p, "<![CDATA[", "]]>");
            open();
            out.append(data, static_cast<std::size_t>(end - 3 - data));
            close(true);
            p = end;
        }
    }
}

} // namespace

std::string_view Resolved(const RawAttr& attr, std::string& scratch) {
    if (!attr.references)
        return attr.value;
    scratch.clear();
    AppendResolved(attr.value, scratch);
    return scratch;
}

std::string_view ContentTextView(const char* content, std::string& scratch) {
    const char* p = SkipCharData(content);
    if (p[0] == '<' && p[1] == '/') {
        const std::string_view run(content, static_cast<std::size_t>(p - content));
        return Blank(run) ? std::string_view() : run;
    }
    scratch.clear();
    if (*p == '&') {
        scratch.append(content, static_cast<std::size_t>(p - content));
        do {
            const char* const s = AppendReference(p, scratch);
            p = SkipCharData(s);
            scratch.append(s, static_cast<std::size_t>(p - s));
        } while (*p == '&');
        if (p[1] == '/')
            return Blank(scratch) ? std::string_view() : std::string_view(scratch);
        scratch.clear();
    }
    AppendContentText(content, scratch);
    return scratch;
}

} // namespace xml::detail
