#include "PseudoTranslation.h"

#include "Os.h"
#include "RtlStrings.h"

#include <utility>

namespace {

// Letters and look-alikes that differ from them at a glance: accented Latin letters, and the
// Cyrillic letters with a mark that the Cyrillic code page has.
constexpr std::pair<char16_t, char16_t> kLookAlikes[] = {
    {u'A', u'\u00C5'},      {u'C', u'\u00C7'}, {u'D', u'\u00D0'},      {u'E', u'\u00C9'}, {u'I', u'\u00CE'},
    {u'N', u'\u00D1'},      {u'O', u'\u00D6'}, {u'S', u'\u0160'},      {u'U', u'\u00DC'}, {u'Y', u'\u00DD'},
    {u'Z', u'\u017D'},      {u'a', u'\u00E5'}, {u'c', u'\u00E7'},      {u'e', u'\u00E9'}, {u'f', u'\u0192'},
    {u'i', u'\u00EE'},      {u'n', u'\u00F1'}, {u'o', u'\u00F6'},      {u's', u'\u0161'}, {u'u', u'\u00FC'},
    {u'y', u'\u00FD'},      {u'z', u'\u017E'}, {u'\u0413', u'\u0403'}, // Г Ѓ
    {u'\u0415', u'\u0401'},                                            // Е Ё
    {u'\u0406', u'\u0407'},                                            // І Ї
    {u'\u0418', u'\u0419'},                                            // И Й
    {u'\u041A', u'\u040C'},                                            // К Ќ
    {u'\u0423', u'\u040E'},                                            // У Ў
    {u'\u0433', u'\u0453'},                                            // г ѓ
    {u'\u0435', u'\u0451'},                                            // е ё
    {u'\u0456', u'\u0457'},                                            // і ї
    {u'\u0438', u'\u0439'},                                            // и й
    {u'\u043A', u'\u045C'},                                            // к ќ
    {u'\u0443', u'\u045E'},                                            // у ў
};

// Whether the code page in force has the character: it survives the way there and back.
bool InCodePage(char16_t c) {
    const std::u16string one(1, c);
    return os::AnsiToWide(os::WideToAnsi(one)) == one;
}

} // namespace

TPseudoTranslator::TPseudoTranslator() {
    for (const auto& [letter, lookAlike] : kLookAlikes)
        if (InCodePage(lookAlike))
            lookAlikes_.emplace(letter, lookAlike);
}

std::string TPseudoTranslator::Translate(std::string_view utf8) const {
    const WideString text = rtl::Utf8ToWide(utf8);
    std::u16string out = u"[";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if ((c == u'%' || c == u'&') && i + 1 < text.size()) {
            out += c;
            out += text[++i];
            continue;
        }
        const auto lookAlike = lookAlikes_.find(c);
        out += lookAlike != lookAlikes_.end() ? lookAlike->second : c;
    }
    out.append((text.size() + 2) / 3, u'~');
    return rtl::WideToUtf8(out + u"]");
}
