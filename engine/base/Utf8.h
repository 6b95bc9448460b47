#pragma once

#include <string>

namespace engine {

// Appends the UTF-8 encoding of one code point (at most U+10FFFF) to out.
void appendUtf8(std::string& out, char32_t code);

} // namespace engine
