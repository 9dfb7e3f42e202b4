/*
 * Maps a reader's line and column back to a byte offset, and tests from that offset whether an
 * element's text is made of blanks alone.
 */
#include "ElementContent.h"

#include <algorithm>

std::optional<std::size_t> OffsetOfPosition(std::string_view document, TFilePosition position) {
    if (position.Line == 0 || position.Column == 0)
        return std::nullopt;
    std::size_t at = document.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (std::size_t line = 1; line < position.Line; ++line) {
        at = document.find_first_of("\r\n", at);
        if (at == std::string_view::npos)
            return std::nullopt;
        at += document.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    }
    at += position.Column - 1;
    if (at >= document.size())
        return std::nullopt;
    return at;
}

bool ElementHoldsOnlyBlanks(std::string_view document, std::size_t offset) {
    if (offset >= document.size() || document[offset] != '<')
        return false;
    // The start tag ends at the first '>' outside its quoted attribute values.
    char quote = 0;
    std::size_t at = offset + 1;
    for (; at < document.size(); ++at) {
        const char c = document[at];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        }
    }
    // No '>' found, or a self-closing tag, means there is no content to test.
    if (at >= document.size() || document[at - 1] == '/')
        return false;
    const std::string_view rest = document.substr(at + 1);
    // The content runs to the next '<' or to the document's end, and it must not be empty.
    const std::string_view content = rest.substr(0, rest.find('<'));
    return !content.empty() && std::all_of(content.begin(), content.end(),
                                           [](char c) { return static_cast<unsigned char>(c) <= 32; });
}
