#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
namespace ui {
class Button;
class ScrollView;
class Text;
class Widget;
} // namespace ui
} // namespace engine
class TQLevelManager;

// The generic world map: a vertical scroll view on which map images are stacked bottom to
// top, each carrying the level buttons of its road, with a number label over every unlocked
// level and a marker over the newest one. The game derives from it for its own map data, bars
// and animations; the handlers here only show their own name in a message window.
class TQWorldScene : public engine::Layer {
public:
    static constexpr const char* LAYOUT = "WorldScene.csb";
    static constexpr const char* CURRENT_IMAGE = "level_current.png";
    static constexpr const char* LOCKED_IMAGE = "level_unlocked.png";
    static constexpr const char* TIP_IMAGE = "level_tip.png";
    static constexpr int MAP_IMAGE_Z_ORDER = 99;
    static constexpr int MAP_IMAGE_TAG = 99;
    static constexpr int LABEL_Z_ORDER = 998;
    static constexpr int TIP_Z_ORDER = 999;
    static constexpr int LAYOUT_Z_ORDER = 10;
    static constexpr float LABEL_RAISE = 20;
    static constexpr float TIP_RAISE = 100;
    // The scroll ends this far above the first road position left without a level.
    static constexpr float END_MARGIN = 120;
    // Seconds of the eased scroll of the first visit.
    static constexpr float FIRST_SCROLL_TIME = 2.0f;

    // The first scroll to a level in the process is animated, later ones jump.
    static bool isFirstIn;

    bool init() override;
    void onEnter() override;

    virtual void shopButtonClicked(engine::Ref* sender);
    virtual void powerButtonClicked(engine::Ref* sender);
    virtual void dailyLucyButtonClicked(engine::Ref* sender);
    virtual void settingsButtonClicked(engine::Ref* sender);
    virtual void levelButtonClicked(engine::Ref* sender);

    void setLevelManagerInstance(TQLevelManager* manager) { m_levelManager = manager; }
    void setMaxLevel(int levels) { m_maxLevel = levels; }
    int getMaxLevel() const { return m_maxLevel; }
    // Stacks one map image on top of the map and places the next levels' buttons at
    // `positions` (design units from the image's bottom-left corner, before `scale`).
    void addMapImage(const std::string& image, const std::vector<engine::Vec2>& positions,
                     float scale);
    // The button picture of `level`: current, locked, or its best stars.
    std::string getLevelButtonImage(int level) const;
    // Scrolls so that the level's button is centred; -1 or a level past the map is the newest
    // unlocked one. The first call of the process eases there, later ones jump.
    void jumpToLevel(int level);
    void jumpToMaxUnlockLevel();

    engine::ui::ScrollView* getScrollView() const { return m_scrollView; }
    engine::Node* getRootNode() const { return m_rootNode; }
    // The button of `level`, null when the map has none.
    engine::ui::Button* getLevelButton(int level) const;
    // The number label "LevelNumber_<level>" over an unlocked level, null when none.
    engine::ui::Text* getLevelLabel(int level) const;
    int getLevelButtonCount() const { return static_cast<int>(m_levelButtons.size()); }
    engine::Sprite* getLevelTipSprite() const { return m_levelTipSprite; }
    float getMapHeight() const { return m_mapHeight; }
    // The button's centre in scroll-content coordinates.
    engine::Vec2 contentPosition(const engine::Node* button) const;
    // The vertical scroll percent (0 top, 100 bottom) that centres a content height `y`.
    float percentCentring(float y) const;

protected:
    TQWorldScene() = default;
    int unlockedLevel() const;
    // Shows `text` in a message window (the handlers the game does not replace).
    void notice(const std::string& text);
    // Centres the content height `y`: eased on the first visit, else at once.
    void scrollToContentY(float y);

    engine::Size m_winSize;
    engine::ui::Widget* m_shopButton = nullptr;
    engine::ui::Widget* m_powerButton = nullptr;
    engine::ui::Widget* m_settingsButton = nullptr;
    engine::ui::Widget* m_dailyLucyButton = nullptr;
    engine::ui::ScrollView* m_scrollView = nullptr;
    TQLevelManager* m_levelManager = nullptr;
    float m_mapHeight = 0;
    int m_nextButtonLevel = 1;
    int m_maxLevel = 0;
    engine::Sprite* m_levelTipSprite = nullptr;
    std::vector<engine::ui::Button*> m_levelButtons; // children of the map images
    engine::Node* m_rootNode = nullptr;
};
