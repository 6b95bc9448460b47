/*
 * Builds a scrolling level map under a fixed button bar and moves the view to a level. init
 * creates the scroll view and the layout; each addMapImage call then stacks an image at
 * m_mapHeight and goes on numbering buttons from m_nextButtonLevel. The level manager and the
 * maximum level must be set before the first image, because addMapImage reads both while it places
 * buttons. The jump functions come last, as they turn a button's place into a scroll percent using
 * the final m_mapHeight.
 */
#include "Classes/TQWorldScene.h"

#include "Classes/IMessageBox.h"
#include "Classes/TQLevelManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>

bool TQWorldScene::isFirstIn = true;

namespace {

// Layouts are drawn for a height of 1400.
constexpr float kLayoutHeight = 1400.0f;
constexpr float kStartInnerHeight = 2000.0f;
constexpr int kLabelFontSize = 40;

} // namespace

bool TQWorldScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    m_winSize = engine::Director::getInstance()->getWinSize();
    m_mapHeight = 0;
    m_nextButtonLevel = 1;
    m_rootNode = engine::ui::LayoutReader::load(LAYOUT);
    if (!m_rootNode) {
        return false;
    }
    m_rootNode->setPosition(0, 0);

    struct Wiring {
        const char* name;
        engine::ui::Widget** field;
        void (TQWorldScene::*handler)(engine::Ref*);
    };
    const Wiring wiring[] = {
        {"ShopButton", &m_shopButton, &TQWorldScene::shopButtonClicked},
        {"PowerButton", &m_powerButton, &TQWorldScene::powerButtonClicked},
        {"SettingsButton", &m_settingsButton, &TQWorldScene::settingsButtonClicked},
        {"DailyLucyButton", &m_dailyLucyButton, &TQWorldScene::dailyLucyButtonClicked},
    };
    // A widget missing from the layout leaves its field null and gets no listener. The handler is
    // copied into the listener, since the table is gone when init returns; the call through the
    // member pointer is virtual, so a subclass's override runs.
    for (const Wiring& wire : wiring) {
        *wire.field = UIUtils::seekNodeByName<engine::ui::Widget>(m_rootNode, wire.name);
        if (*wire.field) {
            auto handler = wire.handler;
            (*wire.field)->addClickEventListener([this, handler](engine::Ref* sender) {
                (this->*handler)(sender);
            });
        }
    }
    // The top bar is drawn at the top of a 1400-high layout; keep it at the window's top.
    if (engine::Node* top = UIUtils::seekNodeByName(m_rootNode, "TopPanel")) {
        // In a 1600-high window a bar at y 1300 moves to 1300 + 1600 - 1400 = 1500.
        top->setPositionY(top->getPositionY() + m_winSize.height - kLayoutHeight);
    }

    m_scrollView = engine::ui::ScrollView::create();
    m_scrollView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    m_scrollView->setBounceEnabled(false);
    m_scrollView->setContentSize(m_winSize);
    m_scrollView->setInnerContainerSize({m_winSize.width, kStartInnerHeight});
    addChild(m_scrollView, 0);
    addChild(m_rootNode, LAYOUT_Z_ORDER);
    return true;
}

void TQWorldScene::onEnter() {
    engine::Layer::onEnter();
}

void TQWorldScene::notice(const std::string& text) {
    engine::log("[TQWorldScene] Notice: %s", text.c_str());
    if (IMessageBox* box = IMessageBox::createWithStr(text)) {
        box->showWindow();
    }
}

void TQWorldScene::shopButtonClicked(engine::Ref*) {
    notice("shopButtonClicked");
}

void TQWorldScene::powerButtonClicked(engine::Ref*) {
    notice("powerButtonClicked");
}

void TQWorldScene::dailyLucyButtonClicked(engine::Ref*) {
    notice("dailyLucyButtonClicked");
}

void TQWorldScene::settingsButtonClicked(engine::Ref*) {
    notice("settingsButtonClicked");
}

void TQWorldScene::levelButtonClicked(engine::Ref*) {
    notice("levelButtonClicked");
}

int TQWorldScene::unlockedLevel() const {
    return m_levelManager ? m_levelManager->getUnlockedMaxLevel() : 1;
}

std::string TQWorldScene::getLevelButtonImage(int level) const {
    const int unlocked = unlockedLevel();
    if (level == unlocked) {
        return CURRENT_IMAGE;
    }
    if (level > unlocked) {
        return LOCKED_IMAGE;
    }
    // Clamped because the number becomes part of a picture name: 2 stars give level_2star.png.
    const int stars = std::clamp(m_levelManager ? m_levelManager->getLevelStarNum(level) : 0, 0, 3);
    char name[32];
    std::snprintf(name, sizeof name, "level_%dstar.png", stars);
    return name;
}

void TQWorldScene::addMapImage(const std::string& image, const std::vector<engine::Vec2>& positions,
                               float scale) {
    engine::Sprite* map = engine::Sprite::create(image);
    if (!map) {
        engine::log("[TQWorldScene] cannot load map image %s", image.c_str());
        // An empty sprite stands in, so the buttons still have a parent and the level numbering
        // goes on.
        map = engine::Sprite::create();
    }
    const float bottom = m_mapHeight;
    map->setAnchorPoint({0.5f, 0});
    map->setPosition(m_winSize.width / 2, bottom);
    map->setScale(scale);
    m_mapHeight += scale * map->getContentSize().height;
    m_scrollView->addChild(map, MAP_IMAGE_Z_ORDER, MAP_IMAGE_TAG);
    m_scrollView->setInnerContainerSize({m_winSize.width, m_mapHeight});

    const int unlocked = unlockedLevel();
    for (const engine::Vec2& position : positions) {
        // With m_maxLevel 10 the eleventh position ends the map: an image bottom of 2000 and a
        // position.y of 300 give a height of 2000 + 300 + 120 = 2420, and the remaining positions
        // are skipped.
        if (m_nextButtonLevel > m_maxLevel) {
            // The map ends a little above the first road position left without a level.
            m_mapHeight = bottom + position.y + END_MARGIN;
            m_scrollView->setInnerContainerSize({m_winSize.width, m_mapHeight});
            return;
        }
        const int level = m_nextButtonLevel;
        const std::string picture = getLevelButtonImage(level);
        engine::ui::Button* button = engine::ui::Button::create(picture, picture);
        // Buttons are children of the scaled image, so position and scale are divided by its
        // scale, which must not be 0. With scale 2, position (300, 500) is stored as (150, 250)
        // and the image's scale brings it back.
        button->setPosition(position / scale);
        button->setScale(1 / scale);
        button->setTag(level);
        button->setName(std::to_string(level));
        button->addClickEventListener([this](engine::Ref* sender) { levelButtonClicked(sender); });
        map->addChild(button);
        // Pushed in level order from 1, which getLevelButton relies on when it indexes with level
        // - 1.
        m_levelButtons.push_back(button);
        if (level <= unlocked) {
            engine::ui::Text* label = engine::ui::Text::create(std::to_string(level), "",
                                                               static_cast<float>(kLabelFontSize));
            label->setPosition(position.x, bottom + position.y + LABEL_RAISE);
            m_scrollView->addChild(label, LABEL_Z_ORDER, "LevelNumber_" + std::to_string(level));
        }
        if (level == unlocked) {
            m_levelTipSprite = engine::Sprite::create(TIP_IMAGE);
            if (m_levelTipSprite) {
                m_levelTipSprite->setPosition(position.x, bottom + position.y + TIP_RAISE);
                m_scrollView->addChild(m_levelTipSprite, TIP_Z_ORDER);
            }
        }
        ++m_nextButtonLevel;
    }
}

engine::ui::Button* TQWorldScene::getLevelButton(int level) const {
    if (level < 1 || level > static_cast<int>(m_levelButtons.size())) {
        return nullptr;
    }
    return m_levelButtons[level - 1];
}

engine::ui::Text* TQWorldScene::getLevelLabel(int level) const {
    return dynamic_cast<engine::ui::Text*>(
        m_scrollView->getInnerContainer()->getChildByName("LevelNumber_" + std::to_string(level)));
}

// Applies the image's scale around its bottom-centre anchor. An image 400 wide at (400, 1000) with
// scale 2 and a button at (150, 250) give x = 400 + (150 - 200) * 2 = 300 and y = 1000 + 250 * 2 =
// 1500.
engine::Vec2 TQWorldScene::contentPosition(const engine::Node* button) const {
    const engine::Node* map = button->getParent();
    return {map->getPositionX() +
                (button->getPositionX() - map->getContentSize().width / 2) * map->getScaleX(),
            map->getPositionY() + button->getPositionY() * map->getScaleY()};
}

// With a 1400-high window and a 5400-high map, y 2700 gives offset 2000 of range 4000, so 50.
// Heights in the lowest half window give 100, and the clamp holds the topmost ones at 0. A map no
// taller than the window has no range to divide by and gives 100.
float TQWorldScene::percentCentring(float y) const {
    const float h = m_winSize.height;
    const float offset = y < h / 2 ? 0 : y - h / 2;
    const float range = m_mapHeight - h;
    if (range <= 0) {
        return 100;
    }
    return std::clamp(100 - offset / range * 100, 0.0f, 100.0f);
}

void TQWorldScene::scrollToContentY(float y) {
    const float percent = percentCentring(y);
    if (isFirstIn) {
        // Starts up to 10 percent nearer the bottom and eases up from there: a target of 50 starts
        // at 60, one of 95 at 100.
        m_scrollView->jumpToPercentVertical(std::min(percent + 10, 100.0f));
        m_scrollView->scrollToPercentVertical(percent, FIRST_SCROLL_TIME, true);
        isFirstIn = false;
    } else {
        m_scrollView->jumpToPercentVertical(percent);
    }
}

void TQWorldScene::jumpToLevel(int level) {
    if (level == -1 || level > m_maxLevel) {
        level = std::min(unlockedLevel(), m_maxLevel);
    }
    // Level 0 is not caught by the fallback above: it finds no button and goes to the bottom,
    // which leaves isFirstIn set for a later scroll.
    engine::ui::Button* button = getLevelButton(level);
    if (!button) {
        m_scrollView->jumpToBottom();
        return;
    }
    scrollToContentY(contentPosition(button).y);
}

// Unlike jumpToLevel(-1), this does not cap the unlocked level at m_maxLevel; past the last button
// the view goes to the bottom.
void TQWorldScene::jumpToMaxUnlockLevel() {
    engine::ui::Button* button = getLevelButton(unlockedLevel());
    if (!button) {
        m_scrollView->jumpToBottom();
        return;
    }
    scrollToContentY(contentPosition(button).y);
}
