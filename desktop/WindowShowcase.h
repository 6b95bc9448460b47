#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

class GameLogic;

namespace desktop {

// One level window over a dealt level, for looking at a window and for screenshots
// (match3 --show-window NAME [--level N]). The level is laid out and dealt, then the window
// opens with sample progress: earlier levels won with three stars, coins, gems and energy.
// Played in full, a window saves what it would save, into the data folder in use.
class WindowShowcase : public engine::Scene {
public:
    // The names --show-window takes.
    static const std::vector<std::string>& windowNames();

    // Null when `window` is not one of windowNames() or the level cannot be laid out.
    static WindowShowcase* create(const std::string& window, int level);
    using engine::Scene::init;
    bool init(const std::string& window, int level);
    ~WindowShowcase() override;

    void update(float dt) override;

private:
    void openWindow();

    std::string m_window;
    GameLogic* m_logic = nullptr;
    bool m_opened = false;
};

} // namespace desktop
