#pragma once

#include <rapidjson/document.h>

#include <string>
#include <string_view>

namespace engine {

// Nesting the readers of JSON files accept unless they say otherwise: objects and arrays
// inside each other, the root counting as one.
constexpr int kMaxJsonDepth = 64;

// Parses a JSON file's text into `document` without recursion (deep nesting cannot exhaust
// the stack) and refuses nesting deeper than `maxDepth`. False with `error` set to a short
// reason ("nested deeper than 64 levels", "Missing a comma ... at offset 12") and `document`
// null.
bool parseJson(std::string_view text, rapidjson::Document& document, std::string& error,
               int maxDepth = kMaxJsonDepth);

} // namespace engine
