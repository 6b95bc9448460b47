/*
 * Builds the scrolling level map and routes its taps to windows, the shop and the game scene. init
 * wires up the layout's buttons, adds the map pictures and starts a repeating refresh of the bars;
 * onEnter then scrolls to the focus level and starts the stage animation. A tap on an unlocked
 * level loads its data, opens the start window through WorldLinks, and that window's call-back
 * runs StartGame to replace the scene. Progress is read from the shared LevelManager, which must
 * be set before labels or stars are worked out.
 */
#include "game/progress/WorldScene.h"

#include "Classes/TQAudioManager.h"
#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/actions/Action.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Singletons.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/AutoSceneSize.h"
#include "game/progress/CoinBuyScene.h"
#include "game/progress/DailySign.h"
#include "game/progress/DataManager.h"
#include "game/progress/EnergyBuy.h"
#include "game/progress/LevelManager.h"
#include "game/progress/MapSpots.h"

#include <array>
#include <cstddef>
#include <cstdio>

namespace {

using Positions = std::vector<engine::Vec2>;

// Level positions of the eight map pictures, on each picture's road.
const std::array<Positions, 8>& mapPositions() {
    // Converted from the shared double table once, on the first call, and then reused by later
    // maps.
    static const std::array<Positions, 8> positions = [] {
        std::array<Positions, 8> out;
        for (std::size_t picture = 0; picture < out.size(); ++picture) {
            for (const MapSpot& spot : mapLevelSpots()[picture]) {
                out[picture].push_back(
                    engine::Vec2(static_cast<float>(spot.x), static_cast<float>(spot.y)));
            }
        }
        return out;
    }();
    return positions;
}

// Five runs of the eight pictures; the very first picture is the village start.
constexpr int kMapRuns = 5;
constexpr const char* kLabelFont = "fonts/CarterOne.ttf";
constexpr float kLabelDrop = 30;
constexpr float kFootDrop = 10;
constexpr float kFootPulseTime = 1.0f;
constexpr float kFootPulseScale = 1.1f;

std::string mapImageName(int run, int picture) {
    // Only the bottom picture differs: run 0 picture 1 gives "map1_start.jpg", while run 1 picture
    // 1 gives "map1.jpg".
    if (run == 0 && picture == 1) {
        return "map1_start.jpg";
    }
    return "map" + std::to_string(picture) + ".jpg";
}

} // namespace

namespace {
engine::Singleton<WorldLinks> s_links;
} // namespace

WorldLinks& WorldScene::links() {
    // One set of links serves every map. A link is an empty function until it is filled, and
    // calling an empty std::function throws, so callers test it first.
    return *s_links.get([] { return new WorldLinks(); }, [](WorldLinks* links) { delete links; });
}

WorldScene* WorldScene::create(int focusLevel) {
    return engine::createAutoreleased<WorldScene>(focusLevel);
}

engine::Scene* WorldScene::scene(int focusLevel) {
    engine::Scene* scene = engine::Scene::create();
    if (WorldScene* map = create(focusLevel)) {
        scene->addChild(map, 0, NODE_NAME);
    } else {
        // The scene is still returned, only without a map in it, so a caller cannot tell failure
        // from the result alone.
        engine::log("[WorldScene] cannot build the world map");
    }
    return scene;
}

bool WorldScene::init(int focusLevel) {
    if (!TQWorldScene::init()) {
        return false;
    }
    // Kept for onEnter, which does the scrolling once the map is on stage.
    m_focusLevel = focusLevel;
    TQAudioManager* audio = TQAudioManager::getInstance();
    audio->playBackgroundMusic(MUSIC, true);
    // Must come before starText and initMapBg below, since both read the unlocked level through
    // m_levelManager.
    setLevelManagerInstance(LevelManager::getInstance());

    if (engine::Node* bottom = UIUtils::seekNodeByName(m_rootNode, "BottomPanel")) {
        bottom->setPosition(0, AutoSceneSize::getInstance()->bannerHeight);
    }
    m_settingsPanel = UIUtils::seekNodeByName(m_rootNode, "SettingsBgSprite");
    // A panel squeezed below half its height counts as closed and is hidden from the start.
    if (m_settingsPanel && m_settingsPanel->getScaleY() < 0.5f) {
        m_settingsPanel->setVisible(false);
    }
    m_soundButton = UIUtils::seekNodeByName<engine::ui::Button>(m_rootNode, "SoundButton");
    m_effectButton = UIUtils::seekNodeByName<engine::ui::Button>(m_rootNode, "EffectButton");
    if (m_soundButton) {
        m_soundButton->addClickEventListener([this](engine::Ref*) { onSoundClicked(); });
        // The switch starts hidden and shrunk to 0.05, to match a closed settings panel.
        m_soundButton->setVisible(false);
        m_soundButton->setScale(SWITCH_CLOSED_SCALE);
        setButtonImage(m_soundButton, audio->isBackgroundMusicOn() ? SOUND_ON : SOUND_OFF);
    }
    if (m_effectButton) {
        m_effectButton->addClickEventListener([this](engine::Ref*) { onEffectClicked(); });
        m_effectButton->setVisible(false);
        m_effectButton->setScale(SWITCH_CLOSED_SCALE);
        setButtonImage(m_effectButton, audio->isSoundEffectOn() ? EFFECT_ON : EFFECT_OFF);
    }
    m_settingsBusy = false;

    for (const char* name : {"CoinButton", "GemButton"}) {
        if (auto* button = UIUtils::seekNodeByName<engine::ui::Widget>(m_rootNode, name)) {
            // Both buttons share one handler, which tells them apart by this tag: "CoinButton"
            // gets 0 and "GemButton" gets 1.
            button->setTag(name[0] == 'C' ? 0 : 1);
            button->addClickEventListener([this](engine::Ref* sender) { onCoinClicked(sender); });
        }
    }
    if (auto* energy = UIUtils::seekNodeByName<engine::ui::Widget>(m_rootNode, "EnergyButton")) {
        energy->addClickEventListener([this](engine::Ref*) { onEnergyClicked(); });
    }
    if (auto* stars = UIUtils::seekNodeByName<engine::ui::Text>(m_rootNode, "StarText")) {
        stars->setString(starText());
        stars->setLetterSpacing(stars->getLetterSpacing() - 3);
    }

    initMapBg();
    if (auto* sign = UIUtils::seekNodeByName<engine::ui::Widget>(m_rootNode, "DailySignButton")) {
        sign->addClickEventListener([this](engine::Ref*) { onSignClicked(); });
    }
    // Called once by hand so the bars are filled at once and not only at the first 0.2 second
    // tick.
    updatePowerAndCoin(0);
    schedule([this](float dt) { updatePowerAndCoin(dt); }, REFRESH_INTERVAL, REFRESH_KEY);
    return true;
}

WorldScene::~WorldScene() {
    // The map pictures are large; a level does not need them.
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    // The start picture needs its own line, because the loop asks for the names of run 1, where
    // picture 1 is "map1.jpg".
    textures->removeTextureForKey("map1_start.jpg");
    for (int picture = 1; picture <= 8; ++picture) {
        textures->removeTextureForKey(mapImageName(1, picture));
    }
}

void WorldScene::initMapBg() {
    // The eight pictures hold 41 spots, so five runs offer 205, more than the 200 levels. The
    // limit is set before the first picture is added.
    setMaxLevel(LEVEL_COUNT);
    for (int run = 0; run < kMapRuns; ++run) {
        for (int picture = 1; picture <= 8; ++picture) {
            // Pictures are numbered from 1 and the position table from 0, hence the minus one.
            addMapImage(mapImageName(run, picture), mapPositions()[picture - 1], MAP_SCALE);
        }
    }
    placeLevelLabels();
}

// With level 12 newest, labels 1 to 11 are styled and moved down by 30, label 12 is styled but
// keeps its height and its button gets the foot, and the loop ends at 13.
void WorldScene::placeLevelLabels() {
    const int unlocked = m_levelManager->getUnlockedMaxLevel();
    for (engine::ui::Button* button : m_levelButtons) {
        const int level = button->getTag();
        if (level > unlocked) {
            // Stopping here relies on m_levelButtons being in rising level order; with another
            // order, unlocked levels after a locked one would miss their labels.
            break;
        }
        auto* label = getLevelLabel(level);
        if (label) {
            label->setFontName(kLabelFont);
            label->setTextColor({255, 255, 255, 255});
            label->enableOutline({198, 52, 52, 255}, 2);
            if (level != unlocked) {
                label->setPositionY(label->getPositionY() - kLabelDrop);
            }
        }
        if (level == unlocked) {
            if (engine::Sprite* foot = engine::Sprite::create(FOOT_IMAGE)) {
                const engine::Size size = button->getContentSize();
                foot->setPosition(size.width / 2, size.height / 2 - kFootDrop);
                foot->setName("LevelFoot");
                // One second up to 1.1 and one second back to 1.0 make a two-second pulse. Ending
                // at the starting size keeps the repeat free of jumps.
                foot->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::ScaleTo::create(kFootPulseTime, kFootPulseScale),
                    engine::ScaleTo::create(kFootPulseTime, 1.0f))));
                button->addChild(foot, -1);
            }
        }
    }
}

void WorldScene::onEnter() {
    TQWorldScene::onEnter();
    // Optional: with no link set, the map opens without dropping a board.
    if (links().releaseBoard) {
        links().releaseBoard();
    }
    // Listening starts on entering and stops in onExit, so the back key opens the exit dialog only
    // while the map is on stage.
    m_backKey.listen(this, [this] { openExitWindow(); });
    // The map is moved to its level first, so the stage animation starts from that view.
    jumpToLevel(m_focusLevel);
    openStageAnim();
}

void WorldScene::onExit() {
    TQWorldScene::onExit();
    m_backKey.stop();
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
}

void WorldScene::openExitWindow() {
    if (links().openExitWindow) {
        links().openExitWindow();
    } else {
        engine::log("[WorldScene] no exit dialog to open");
    }
}

bool WorldScene::openLevel(int level) {
    // The stage must be loaded before its window is shown, because both the start window and the
    // game scene work on the loaded stage.
    if (!DataManager::getInstance()->loadGameMap(GAMEMODE_LEVEL, level)) {
        engine::log("[WorldScene] cannot load level %d", level);
        return false;
    }
    if (!links().openLevelStart) {
        engine::log("[WorldScene] no start window for level %d", level);
        return false;
    }
    return links().openLevelStart([this] { StartGame(); });
}

void WorldScene::levelButtonClicked(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // The cast gives null for a null sender or one that is not a node. Locked levels are ignored
    // without a sound, while the newest unlocked level itself passes.
    if (!button || button->getTag() > m_levelManager->getUnlockedMaxLevel()) {
        return;
    }
    packSettingButtons();
    TQAudioManager::getInstance()->playEffect(CLICK_SOUND);
    openLevel(button->getTag());
}

void WorldScene::StartGame() {
    // The windows close before the game scene is made, so if that fails the player is left on the
    // bare map and can tap a level again.
    TQWindowsManager::getInstance()->closeAllWindows();
    engine::Scene* game = links().createGameScene ? links().createGameScene() : nullptr;
    if (!game) {
        engine::log("[WorldScene] cannot start the level");
        return;
    }
    engine::Director::getInstance()->replaceScene(game);
}

void WorldScene::shopButtonClicked(engine::Ref*) {
    TQAudioManager::getInstance()->playEffect(CLICK_SOUND);
    packSettingButtons();
    CoinBuyScene::open(CoinBuyScene::GEM_PAGE);
}

void WorldScene::onCoinClicked(engine::Ref* button) {
    TQAudioManager::getInstance()->playEffect(CLICK_SOUND);
    packSettingButtons();
    // The gem button (tag 1) opens the gem page, the coin button (tag 0) the coin page.
    const auto* node = dynamic_cast<engine::Node*>(button);
    // A null sender, or one that is not a node, falls back to the coin page.
    CoinBuyScene::open(node && node->getTag() == 1 ? CoinBuyScene::GEM_PAGE
                                                   : CoinBuyScene::COIN_PAGE);
}

void WorldScene::onEnergyClicked() {
    TQAudioManager::getInstance()->playEffect(CLICK_SOUND);
    packSettingButtons();
    if (EnergyBuy* window = EnergyBuy::create()) {
        window->showWindow();
    }
}

void WorldScene::onSignClicked() {
    TQAudioManager::getInstance()->playEffect(CLICK_SOUND);
    packSettingButtons();
    if (DailySign* sign = DailySign::create()) {
        TQWindowsManager::getInstance()->showWindow(sign);
    }
}

void WorldScene::onSoundClicked() {
    TQAudioManager* audio = TQAudioManager::getInstance();
    audio->setBackgroundMusicOn(!audio->isBackgroundMusicOn());
    // The picture follows the state read back from the audio manager, not the value just asked
    // for, so the button shows the setting in force.
    setButtonImage(m_soundButton, audio->isBackgroundMusicOn() ? SOUND_ON : SOUND_OFF);
}

void WorldScene::onEffectClicked() {
    TQAudioManager* audio = TQAudioManager::getInstance();
    audio->setSoundEffectOn(!audio->isSoundEffectOn());
    setButtonImage(m_effectButton, audio->isSoundEffectOn() ? EFFECT_ON : EFFECT_OFF);
}

void WorldScene::setButtonImage(engine::ui::Button* button, const std::string& image) {
    if (button) {
        button->loadTextures(image, image, "");
    }
}

void WorldScene::setText(const char* name, const std::string& text) {
    // A layout without this text is accepted, and the value is then not shown.
    if (auto* widget = UIUtils::seekNodeByName<engine::ui::Text>(m_rootNode, name)) {
        widget->setString(text);
    }
}

// The newest unlocked level is left out of both numbers. With level 4 unlocked and 3, 2 and 2
// stars on levels 1 to 3, the text is "7/9".
std::string WorldScene::starText() const {
    const int unlocked = m_levelManager->getUnlockedMaxLevel();
    int earned = 0;
    for (int level = 1; level < unlocked; ++level) {
        earned += m_levelManager->getLevelStarNum(level);
    }
    // The test keeps the total at 0 when nothing is unlocked, where the formula alone would give
    // -3.
    const int possible = unlocked > 1 ? (unlocked - 1) * 3 : 0;
    // Two ints take at most 11 characters each, so with the slash and the final NUL 24 bytes are
    // enough.
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", earned, possible);
    return text;
}
