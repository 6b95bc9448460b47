#pragma once

#include <string>

namespace engine {
class Node;
}

namespace engine::ui {

// Reads our layout files (JSON node trees; the names end in ".csb"). The format is described
// in docs/formats.md, "Layout files". Every load builds a fresh tree.
class LayoutReader {
public:
    // The root node of the layout (auto-released), found through the search paths. Null when
    // the file is missing or malformed, with a log line naming the file and the reason.
    static Node* load(const std::string& fileName);
    // The same from JSON text; `sourceName` names it in log lines.
    static Node* loadFromString(const std::string& json, const std::string& sourceName);

    // Deepest nesting accepted; deeper files are refused rather than risking the stack.
    static constexpr int MAX_DEPTH = 64;
    // Widest text outline, in pixels.
    static constexpr int MAX_OUTLINE_SIZE = 64;
};

} // namespace engine::ui
