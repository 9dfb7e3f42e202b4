// UTF-8 <-> UTF-16 as Windows converts code page 65001 (see Utf8CodePage.cpp for ill-formed input):
// the in-process layer's UTF-8 ANSI code page, and the run-time's UTF-8 texts in both builds.
#pragma once

#include <string>
#include <string_view>

namespace os::utf8 {

// UTF-8 to UTF-16, a character beyond the basic plane as a surrogate pair; each ill-formed part
// becomes U+FFFD.
std::u16string ToWide(std::string_view text);

// UTF-16 to UTF-8 into out; a surrogate without its partner becomes U+FFFD.
void FromWide(std::u16string_view text, std::string& out);

} // namespace os::utf8
