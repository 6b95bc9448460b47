#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The code point standing in for bytes that are not valid UTF-8.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// Appends the UTF-8 encoding of one code point (at most U+10FFFF) to out.
void appendUtf8(std::string& out, char32_t code);

// Decodes the UTF-8 sequence at text[at] and moves `at` past it. A malformed sequence (a
// stray or missing continuation byte, an overlong form, a surrogate, a value past U+10FFFF)
// gives U+FFFD and moves past the bytes that began it. `at` must be inside `text`.
char32_t decodeUtf8(std::string_view text, std::size_t& at);

// The text with every malformed sequence replaced by U+FFFD: always valid UTF-8.
std::string toValidUtf8(std::string_view text);

} // namespace engine
