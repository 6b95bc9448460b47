#pragma once

#include "Classes/BackKeyListener.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
namespace ui {
class Button;
class LoadingBar;
class Text;
} // namespace ui
} // namespace engine

// The title screen: the title art, the first world-map picture loaded in the background
// behind a progress bar, then a start button that opens the world map. The back key closes
// the top window or asks whether to leave the game.
class StartScene : public engine::Layer {
public:
    static constexpr const char* LAYOUT = "StartScene.csb";
    // Builds the scene the start button goes to; set by the application (the world map).
    using NextSceneFactory = std::function<engine::Scene*()>;

    // A new scene holding a new title layer as its only child.
    static engine::Scene* scene();
    static StartScene* create();
    static void setNextSceneFactory(NextSceneFactory factory);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Replaces the pictures to load before the start button shows.
    void setList(std::vector<std::string> names) { m_resources = std::move(names); }
    void onLoadOver();
    void onPlayClicked();
    void openExitDialog();

    int getLoadedCount() const { return m_loadedCount; }
    // Every picture is in and the start button takes clicks.
    bool isLoaded() const { return m_finished; }
    engine::ui::LoadingBar* getLoadingBar() const { return m_loadingBar; }
    engine::ui::Text* getLoadingText() const { return m_loadingText; }
    engine::ui::Button* getStartButton() const { return m_startButton; }

private:
    StartScene() = default;
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&...);
    // The bar fades out and the start button fades in; runs once.
    void finishLoading();
    void requestPictures();

    engine::Node* m_basePanel = nullptr;
    engine::Node* m_loadingBarBg = nullptr;
    engine::ui::LoadingBar* m_loadingBar = nullptr;
    engine::ui::Text* m_loadingText = nullptr;
    engine::ui::Button* m_startButton = nullptr;
    BackKeyListener m_backKey;
    std::vector<std::string> m_resources;
    int m_totalCount = 0;
    int m_loadedCount = 0;
    bool m_finished = false;
    bool m_entered = false;
    bool m_requested = false;
};
