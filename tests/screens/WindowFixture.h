#pragma once

#include "Classes/TQWindow.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

#include <map>
#include <string>
#include <vector>

class GameUI;

// A level scene for the level windows: the built assets, the HUD of a loaded level, saved
// data in a fresh folder, and recordings of what the windows ask of the world outside them
// (analytics events, shop and energy windows, the call-backs handed in).
class WindowFixture : public testing_support::SceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads level `level` as the current stage and the level being played.
    void loadLevel(int level);
    // Progress: `unlocked` is the newest level; `stars` and `scores` from level 1 on.
    void setProgress(int unlocked, std::vector<int> stars, std::vector<int> scores);
    void setWallet(int coins, int gems, int power);

    // Shows `window` and steps through its opening (delay and slide). The window is kept
    // alive until the test ends, so it can be asked about after it has closed.
    void open(TQWindow* window);
    void keep(TQWindow* window) { m_kept.emplace_back(window); }
    // Steps until the closing slide of every window has run.
    void finishClosing() { stepSeconds(0.3f); }
    // Taps the button named `name` in the window's content.
    void tapButton(TQWindow* window, const std::string& name);
    engine::Node* child(TQWindow* window, const std::string& name) const;
    // True while the window is still a child of the window layer.
    static bool isShowing(const TQWindow* window);

    // Events logged as "name key=value ...".
    std::vector<std::string> m_events;
    std::vector<int> m_shops;
    int m_energyWindows = 0;
    GameUI* m_hud = nullptr;
    // Taps that reached the level scene behind the windows.
    int m_sceneTaps = 0;

private:
    testing_support::TempDir m_dir;
    std::vector<engine::RefPtr<TQWindow>> m_kept;
};

// Counts how often a call-back ran.
struct CallCounter {
    int calls = 0;
    std::function<void()> callback() {
        return [this] { ++calls; };
    }
};
