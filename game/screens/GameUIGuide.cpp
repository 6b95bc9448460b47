// The tutorial overlay of a guide step: the screen darkened around one highlighted spot, an
// arrow showing the move to make, and the button that skips the rest of the guide.

#include "Classes/Utils/UIUtils.h"
#include "engine/actions/Action.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameUtils.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameHelpMaskTips.h"
#include "game/screens/GameUI.h"
#include "game/screens/WindowParts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* PANEL_NAMES[] = {"TopPanel", "BottomPanel", "LeftPanel", "RightPanel"};
// Room kept between a moved tip window and the guide's cells or the tool bar.
constexpr float TIP_GAP = 24;

// The arrow's nudge for a move direction (1 up, 2 down, 3 left, 4 right).
engine::Vec2 nudge(int direction) {
    switch (direction) {
    case 1:
        return {0, 100};
    case 2:
        return {0, -100};
    case 3:
        return {-100, 0};
    case 4:
        return {100, 0};
    default:
        return {0, 0};
    }
}

// Mask kinds whose picture frames board cells around the step's mask cell; the others frame
// a goal icon, the moves counter or a tool button.
bool onBoard(int maskKind) {
    return maskKind != 9 && maskKind < 15;
}

// A board highlight picture is drawn a whole number of cells wide and high (plus a thin glow
// margin). Centred on the mask cell, one an even number of cells across would end in the
// middle of cells, so it moves half a cell right (even width) and half a cell down (even
// height): the mask cell is then the upper left of its middle cells.
// `picture` is the unscaled picture size, `cellSize` a cell on screen, `boardScale` the scale
// from one to the other.
engine::Vec2 evenSpanShift(const engine::Size& picture, float cellSize, float boardScale) {
    const float pictureCell = cellSize / boardScale;
    const auto cells = [pictureCell](float length) {
        return static_cast<long>(std::lround(length / pictureCell));
    };
    return {cells(picture.width) % 2 == 0 ? cellSize / 2 : 0.0f,
            cells(picture.height) % 2 == 0 ? -cellSize / 2 : 0.0f};
}

// The smallest rectangle holding both; an empty one adds nothing.
engine::Rect unite(const engine::Rect& a, const engine::Rect& b) {
    if (a.size.width <= 0 || a.size.height <= 0) {
        return b;
    }
    const float minX = std::min(a.getMinX(), b.getMinX());
    const float minY = std::min(a.getMinY(), b.getMinY());
    return {minX, minY, std::max(a.getMaxX(), b.getMaxX()) - minX,
            std::max(a.getMaxY(), b.getMaxY()) - minY};
}

// `area` grown to hold the cells of the step's move (the piece to move and where it goes).
engine::Rect withMove(engine::Rect area, const HELP_INFO* step) {
    const float size = AutoSceneSize::getInstance()->cellSize;
    for (int cell : {step->cell, step->targetCell()}) {
        if (cell >= 1) {
            const engine::Vec2 centre = GameUtils::GetBlockPos(cell);
            area = unite(area, {centre.x - size / 2, centre.y - size / 2, size, size});
        }
    }
    return area;
}

} // namespace

void GameUI::buildGuideOverlay(const HELP_INFO* step) {
    removeGuideOverlay();
    const AutoSceneSize* metrics = AutoSceneSize::getInstance();
    m_guideNode = engine::ui::LayoutReader::load("GameHelpMask.csb");
    if (!m_guideNode || !step) {
        engine::log("[GameUI] guide mask layout missing");
        m_guideNode = nullptr;
        return;
    }
    m_hudLayer->addChild(m_guideNode, 10);
    for (int k = 0; k < 4; ++k) {
        m_guidePanels[k] = UIUtils::seekNodeByName(m_guideNode, PANEL_NAMES[k]);
    }
    engine::Rect highlight(0, 0, 0, 0);
    engine::Node* arrow = UIUtils::seekNodeByName(m_guideNode, "ArrowPanel");
    if (arrow) {
        arrow->setLocalZOrder(2);
        const engine::Vec2 by = nudge(step->moveDirection);
        if (step->cell < 1) {
            arrow->setVisible(false);
        } else {
            arrow->setPosition(GameUtils::GetBlockPos(step->cell) + engine::Vec2(-10, 25));
            if (by != engine::Vec2(0, 0)) {
                arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::MoveBy::create(0.5f, by),
                    engine::MoveBy::create(0.1f, engine::Vec2(-by.x, -by.y)))));
            }
        }
    }
    if (step->maskKind > 0) {
        engine::Vec2 at = guideSpot(step);
        char image[40];
        std::snprintf(image, sizeof image, "help/help_mask_%d.png", step->maskKind);
        m_guideMaskImage = engine::ui::ImageView::create(image);
        if (m_guideMaskImage) {
            const engine::Size size = m_guideMaskImage->getContentSize();
            if (onBoard(step->maskKind)) {
                at += evenSpanShift(size, metrics->cellSize, metrics->boardScale);
            }
            m_guideMaskImage->setPosition(at);
            m_guideMaskImage->setScale(metrics->boardScale);
            m_guideNode->addChild(m_guideMaskImage);
            const float w = size.width * metrics->boardScale;
            const float h = size.height * metrics->boardScale;
            highlight = engine::Rect(at.x - w / 2, at.y - h / 2, w, h);
        }
        const int kind = step->maskKind;
        if (arrow && (kind == 9 || kind == 15 || kind == 16)) {
            arrow->stopAllActions();
            arrow->setVisible(true);
            arrow->setPosition(at + engine::Vec2(20, -30));
            arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::MoveTo::create(0.6f, at + engine::Vec2(-30, -30)),
                engine::MoveTo::create(0.6f, at + engine::Vec2(30, -30)))));
        }
    }
    // The hole also lights the step's move, so the piece to move is not left in the dark
    // beside a picture that frames only the line it makes.
    if (step->maskKind > 0 && onBoard(step->maskKind)) {
        highlight = withMove(highlight, step);
    }
    m_guideHighlight = highlight;
    window_parts::layMaskPanels(m_guideNode, highlight,
                                {metrics->screenWidth, metrics->screenHeight}, 0);

    engine::ui::Button* skip = engine::ui::Button::create("Resource/Image/GameEndBuy/btn_skip.png",
                                                          "Resource/Image/GameEndBuy/btn_skip.png");
    if (skip) {
        skip->setName("SkipButton");
        skip->setAnchorPoint({1, 0});
        skip->setPosition(metrics->screenWidth - 10, metrics->bannerHeight + 20);
        skip->addClickEventListener([this](engine::Ref*) {
            if (m_skipGuideCallback) {
                Callback skipGuide = m_skipGuideCallback;
                skipGuide();
            }
        });
        m_hudLayer->addChild(skip, 11);
    }
}

engine::Vec2 GameUI::guideSpot(const HELP_INFO* step) const {
    const int kind = step->maskKind;
    engine::Node* firstIcon = nullptr;
    for (engine::Sprite* icon : m_goalIcons) {
        if (icon && !firstIcon) {
            firstIcon = icon;
        }
    }
    auto world = [](const engine::Node* node) { return node->convertToWorldSpace({0, 0}); };
    if (kind == 9) {
        if (firstIcon) {
            return world(firstIcon) + engine::Vec2(35, 0);
        }
        return m_movesBackground ? world(m_movesBackground) + engine::Vec2(30, 20)
                                 : engine::Vec2(0, 0);
    }
    if (kind == 15) {
        return firstIcon ? world(firstIcon) + engine::Vec2(35, 0) : engine::Vec2(0, 0);
    }
    if (kind == 16) {
        return m_movesBackground ? world(m_movesBackground) : engine::Vec2(0, 0);
    }
    if (kind >= 17 && kind <= 19) {
        engine::Node* panel = m_toolPanels[kind - 15];
        return panel ? world(panel) : engine::Vec2(0, 0);
    }
    return GameUtils::GetBlockPos(step->maskCell);
}

void GameUI::keepTipClearOfGuide(GameHelpMaskTips* tip, const HELP_INFO* step) const {
    if (!m_guideNode || !step) {
        return;
    }
    // The highlight and the cells of the move, in world space (the window's space).
    const engine::Rect area = withMove(m_guideHighlight, step);
    if (area.size.width <= 0 || area.size.height <= 0) {
        return;
    }
    const engine::Vec2 low = m_guideNode->convertToWorldSpace(area.origin);
    const engine::Vec2 high = m_guideNode->convertToWorldSpace({area.getMaxX(), area.getMaxY()});
    const AutoSceneSize* metrics = AutoSceneSize::getInstance();
    // Between the tool bar (with the Skip button) and the top panel.
    tip->keepClearOf(engine::Rect(low, {high.x - low.x, high.y - low.y}),
                     metrics->bannerHeight + metrics->bottomBarHeight +
                         TIP_GAP * metrics->boardScale,
                     metrics->screenHeight - metrics->topBarHeight, TIP_GAP * metrics->boardScale);
}

void GameUI::fadeInMask() {
    for (engine::Node* panel : m_guidePanels) {
        auto* layout = dynamic_cast<engine::ui::Layout*>(panel);
        if (!layout) {
            continue;
        }
        layout->setBackGroundColorOpacity(255);
        layout->setOpacity(0);
        layout->stopAllActions();
        layout->runAction(
            engine::FadeTo::create(0.3f, static_cast<std::uint8_t>(m_guideMaskOpacity)));
    }
    if (m_guideMaskImage) {
        m_guideMaskImage->setOpacity(0);
        m_guideMaskImage->runAction(engine::FadeIn::create(0.3f));
    }
}

void GameUI::removeGuideOverlay() {
    if (engine::Node* skip = m_hudLayer ? m_hudLayer->getChildByName("SkipButton") : nullptr) {
        skip->removeFromParentAndCleanup(true);
    }
    if (!m_guideNode) {
        return;
    }
    if (m_guideMaskImage) {
        m_guideMaskImage->runAction(engine::FadeOut::create(0.3f));
    }
    for (engine::Node* panel : m_guidePanels) {
        if (panel) {
            panel->stopAllActions();
            panel->runAction(engine::FadeTo::create(0.3f, 0));
        }
    }
    m_guideNode->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.3f), engine::RemoveSelf::create()));
    m_guideNode = nullptr;
    m_guideMaskImage = nullptr;
    m_guidePanels = {};
}
