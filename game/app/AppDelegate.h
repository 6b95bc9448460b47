#pragma once

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

// The application object: the host calls `applicationDidFinishLaunching` once, when the
// window (the view) exists, then `applicationDidEnterBackground` and
// `applicationWillEnterForeground` as the app is hidden and shown again (on the desktop:
// the window minimised and restored).
class AppDelegate {
public:
    // The search paths appended to the file system's list at start-up, in order.
    static constexpr const char* SEARCH_PATHS[] = {"ccs", "sounds", "game/world", "game",
                                                   "game/en"};
    // The same as a list, as the file system's setSearchPaths takes it.
    static std::vector<std::string> searchPaths() {
        return std::vector<std::string>(std::begin(SEARCH_PATHS), std::end(SEARCH_PATHS));
    }
    // The host's share picture path is kept under this key of the plain store.
    static constexpr const char* SHARE_IMAGE_KEY = "share_img_path";
    static constexpr float DESIGN_WIDTH = 720;

    // Runs the first scene in place of the title (the desktop's --level N); true when it ran.
    using FirstScene = std::function<bool()>;

    AppDelegate() = default;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    void setFirstScene(FirstScene first) { m_firstScene = std::move(first); }

    // Metrics, search paths, generators, saved data, services, sounds, the first scene and
    // sharing. False only when the first scene could not be shown.
    bool applicationDidFinishLaunching();
    // Frames and drawing stop, the music pauses and the saved data is flushed.
    void applicationDidEnterBackground();
    // Frames, drawing and the music start again.
    void applicationWillEnterForeground();

    bool isInBackground() const { return m_inBackground; }

private:
    FirstScene m_firstScene;
    bool m_inBackground = false;
};
