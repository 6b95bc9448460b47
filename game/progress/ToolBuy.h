#pragma once

#include "Classes/TQWindow.h"

#include <cstdint>

namespace engine {
class Ref;
}

// The tool window: one tool for its gem price (150, 150, 300, 200, 400, 200 gems for tools
// 0..5). Short of gems, the window goes and the shop opens on its gem page.
class ToolBuy : public TQWindow {
public:
    static constexpr const char* LAYOUT = "ToolBuy.csb";
    static constexpr const char* TOOL_NODE_LAYOUT = "ToolNode.csb";

    // Null for a tool outside 0..5 or when a layout is missing.
    static ToolBuy* create(int tool);
    using TQWindow::init;
    bool init(int tool);

    void onBuyClicked(engine::Ref* button);
    int getTool() const { return m_tool; }

private:
    ToolBuy() = default;
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&...);
    int m_tool = 0;
    bool m_bought = false; // a second tap while the window closes buys nothing
};
