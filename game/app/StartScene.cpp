/*
 * Runs the title screen from loading to the start button. `init` builds the widgets, the first
 * `onEnter` resets the counters and starts the per-frame update, and the first `update` asks for
 * the pictures. Each finished picture only raises `m_loadedCount`; `update` turns that count into
 * the bar and text, and calls `finishLoading` once everything is in. The start button then asks
 * the factory set through `setNextSceneFactory` for the scene to open.
 */
#include "game/app/StartScene.h"

#include "Classes/TQAudioManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/app/GameExit.h"

#include <cstdio>

namespace {

// Layouts are drawn for a height of 1400.
constexpr float kLayoutHeight = 1400.0f;

// A function-local static is built on first use, so the factory can be set at any point of
// start-up. It is empty until then, which `onPlayClicked` checks for.
StartScene::NextSceneFactory& nextSceneFactory() {
    static StartScene::NextSceneFactory factory;
    return factory;
}

void fadeAway(engine::Node* node) {
    if (node) {
        node->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                                 engine::FadeOut::create(0.5f),
                                                 engine::Hide::create()));
    }
}

} // namespace

engine::Scene* StartScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    // When the layer cannot be made the caller still gets a scene, only an empty one.
    if (StartScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

StartScene* StartScene::create() {
    return engine::createAutoreleased<StartScene>();
}

void StartScene::setNextSceneFactory(NextSceneFactory factory) {
    nextSceneFactory() = std::move(factory);
}

bool StartScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    TQAudioManager::getInstance()->playBackgroundMusic("menu_background.mp3", true);
    // Added before the layout root, so the background is drawn behind it.
    if (engine::Sprite* background = engine::Sprite::create("start_bg.jpg")) {
        background->setPosition(size.width / 2, size.height / 2);
        background->setScale(2.0f);
        addChild(background);
    }
    engine::Node* root = engine::ui::LayoutReader::load(LAYOUT);
    if (!root) {
        return false;
    }
    addChild(root);
    m_basePanel = UIUtils::seekNodeByName(root, "BasePanel");
    if (!m_basePanel) {
        engine::log("[StartScene] layout has no BasePanel");
        return false;
    }
    m_basePanel->setPosition(size.width / 2, size.height / 2);
    m_loadingBar = UIUtils::seekNodeByName<engine::ui::LoadingBar>(m_basePanel, "LoadingBar");
    m_loadingText = UIUtils::seekNodeByName<engine::ui::Text>(m_basePanel, "LoadingText");
    m_startButton = UIUtils::seekNodeByName<engine::ui::Button>(m_basePanel, "StartButton");
    m_loadingBarBg = UIUtils::seekNodeByName(m_basePanel, "LoadingBarBgSprite");
    engine::Node* logo = UIUtils::seekNodeByName(m_basePanel, "LogoSprite");
    if (m_startButton) {
        m_startButton->setVisible(false);
    }
    // Maps each y from the layout's height onto the real one: y 700 on a screen 1280 high becomes
    // 700 * 1280 / 1400 = 640. Widgets the layout lacks are null and skipped.
    for (engine::Node* node :
         {static_cast<engine::Node*>(m_startButton), logo, m_loadingBarBg,
          static_cast<engine::Node*>(m_loadingBar), static_cast<engine::Node*>(m_loadingText)}) {
        if (node) {
            node->setPositionY(node->getPositionY() * size.height / kLayoutHeight);
        }
    }
    m_resources = {"map1_start.jpg"};
    return true;
}

void StartScene::onEnter() {
    engine::Layer::onEnter();
    // Listening starts on every entry because `onExit` stops it; the loading set-up below runs on
    // the first entry only.
    m_backKey.listen(this, [this] { openExitDialog(); });
    if (m_entered) {
        return;
    }
    m_entered = true;
    // The total is fixed here, so `setList` has to be called before the layer is first entered, or
    // the count and the list disagree.
    m_totalCount = static_cast<int>(m_resources.size());
    m_loadedCount = 0;
    m_finished = false;
    if (m_loadingBar) {
        m_loadingBar->setPercent(0);
    }
    if (m_loadingText) {
        m_loadingText->setString("Loading...0%");
    }
    // The pictures are asked for in the first frame's update, so that frame is drawn (the
    // title at 0 %) before any of them is loaded.
    m_requested = false;
    scheduleUpdate();
}

void StartScene::requestPictures() {
    m_requested = true;
    // The layer is kept alive until every completion has run.
    for (const std::string& name : m_resources) {
        // One `retain` per picture is matched by one `release` in its completion. The `release`
        // comes last there because it may delete the layer.
        retain();
        engine::TextureCache::getInstance()->addImageAsync(name, [this](engine::Texture2D*) {
            onLoadOver();
            release();
        });
    }
}

void StartScene::onExit() {
    engine::Layer::onExit();
    m_backKey.stop();
}

void StartScene::onLoadOver() {
    // The cap keeps the percentage from passing 100 if this is called more often than there are
    // pictures.
    if (m_loadedCount < m_totalCount) {
        ++m_loadedCount;
    }
}

void StartScene::update(float) {
    if (!m_requested) {
        requestPictures();
    }
    // With an empty list there is nothing to divide by or wait for, so loading finishes on the
    // first update.
    if (m_totalCount > 0) {
        // Integer division rounds down: with three pictures the steps are 33, 66 and 100, and 100
        // is reached only when all are in.
        int percent = m_loadedCount * 100 / m_totalCount;
        int shown = m_loadingBar ? static_cast<int>(m_loadingBar->getPercent()) : percent;
        if (shown < percent && percent <= 100) {
            if (m_loadingBar) {
                m_loadingBar->setPercent(static_cast<float>(percent));
            }
            if (m_loadingText) {
                char text[32];
                std::snprintf(text, sizeof text, "Loading...%d%%", percent);
                m_loadingText->setString(text);
            }
            shown = percent;
        }
        if (shown != 100 || m_loadedCount != m_totalCount) {
            return;
        }
    }
    finishLoading();
}

void StartScene::finishLoading() {
    // `update` keeps running after loading and gets here every frame, so without this check the
    // fades and the click listener would be added again.
    if (m_finished) {
        return;
    }
    m_finished = true;
    fadeAway(m_loadingBarBg);
    fadeAway(m_loadingBar);
    fadeAway(m_loadingText);
    if (m_startButton) {
        // Starts transparent, so that `Show` does not flash the button at full opacity before the
        // fade. It appears at 0.9 s, just before the loading widgets finish fading at 1.0 s, and
        // is fully opaque at 1.4 s.
        m_startButton->setOpacity(0);
        m_startButton->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.9f), engine::Show::create(), engine::FadeIn::create(0.5f)));
        m_startButton->setTouchEnabled(true);
        m_startButton->addClickEventListener([this](engine::Ref*) { onPlayClicked(); });
    }
}

void StartScene::onPlayClicked() {
    TQAudioManager::getInstance()->playEffect("btn_click.mp3");
    NextSceneFactory& factory = nextSceneFactory();
    engine::Scene* next = factory ? factory() : nullptr;
    if (!next) {
        engine::log("[StartScene] no world map to open");
        return;
    }
    engine::Director::getInstance()->replaceScene(next);
}

void StartScene::openExitDialog() {
    if (GameExit* dialog = GameExit::create(nullptr)) {
        dialog->showWindow();
    }
}
