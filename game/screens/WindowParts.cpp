/*
 * Helpers shared by the game's windows: the curved level title, the sliding leaderboard, goal
 * icons, mask panels around an opening, and small button, sound and level queries. They keep no
 * state of their own and work on the nodes passed in. The leaderboard helpers belong together:
 * addLeaderboard() parks the strip at its hidden position, and the slide functions move it in and
 * out.
 */
#include "game/screens/WindowParts.h"

#include "Classes/CircleText.h"
#include "Classes/TQAudioManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameEnums.h"
#include "game/progress/DataManager.h"
#include "game/screens/Leaderboard.h"

#include <cstdio>

namespace window_parts {

namespace {

// Slots 0 to 5 take their picture from the sprite frame cache; the goal slots above WIN_SCORE use
// single image files.
constexpr int COLOUR_SLOTS = 6;

std::string goalFrameName(int slot) {
    char name[40];
    // Frame names count from 1, so slot 0 is gem_sprite_1.png; the file names below use the slot
    // number unchanged.
    std::snprintf(name, sizeof name, "gem_sprite_%d.png", slot + 1);
    return name;
}

std::string goalFileName(int slot) {
    char name[40];
    std::snprintf(name, sizeof name, "icons/icon_gem_%d.png", slot);
    return name;
}

} // namespace

// The new title is created before the old one is removed, so a failure leaves the old title
// standing. It takes over the old name, so a further call can find and replace it again.
bool replaceTitle(engine::Node* panel, int stage) {
    engine::Node* old = UIUtils::seekNodeByName(panel, "TitleText");
    if (!old) {
        return false;
    }
    char text[32];
    std::snprintf(text, sizeof text, "LEVEL  %d", stage);
    CircleText* title = CircleText::create(text, "ccs/Resource/Font/MergePro-Bold.ttf", 60, 340);
    if (!title) {
        return false;
    }
    title->setPosition(old->getPosition());
    title->setName("TitleText");
    title->enableOutline(engine::Color4B(182, 60, 44, 255), 3);
    title->setFontDisOffset(-3);
    // Fetched before the removal, after which the old node has no parent and may be gone.
    engine::Node* parent = old->getParent();
    old->removeFromParentAndCleanup(true);
    parent->addChild(title, TITLE_Z_ORDER, TITLE_TAG);
    return true;
}

// The window owns the board through addChild; the returned pointer is only borrowed. Null means
// the window has to do without a strip.
Leaderboard* addLeaderboard(engine::Node* window, int stage, int bestScore) {
    Leaderboard* board = Leaderboard::createWithLevelAndScore(stage, bestScore);
    if (!board) {
        engine::log("[Windows] leaderboard missing");
        return nullptr;
    }
    board->setPosition(0, LEADERBOARD_HIDDEN_Y);
    window->addChild(board);
    return board;
}

void slideLeaderboardIn(engine::Node* leaderboard) {
    if (!leaderboard) {
        return;
    }
    // The strip comes to rest just above the banner after a small bounce: with a banner of 100 it
    // moves to 110, then 95, then 100, in 0.62 s altogether.
    float banner = AutoSceneSize::getInstance()->bannerHeight;
    leaderboard->setPosition(0, LEADERBOARD_HIDDEN_Y);
    leaderboard->runAction(
        engine::Sequence::create({engine::MoveTo::create(0.4f, engine::Vec2(0, banner + 10)),
                                  engine::MoveTo::create(0.12f, engine::Vec2(0, banner - 5)),
                                  engine::MoveTo::create(0.1f, engine::Vec2(0, banner))}));
}

void slideLeaderboardOut(engine::Node* leaderboard, float y) {
    if (!leaderboard) {
        return;
    }
    // An unfinished slide-in would otherwise keep setting the position and work against the move
    // out.
    leaderboard->stopAllActions();
    leaderboard->runAction(engine::MoveTo::create(0.4f, engine::Vec2(0, y)));
}

void styleText(engine::ui::Text* text, const engine::Color4B& color, const engine::Color4B& outline,
               int outlineSize, float spacing) {
    UIUtils::styleText(text, color, outline, outlineSize, spacing);
}

// Returns null for WIN_SCORE and for slots out of range, so the caller must check the result.
engine::Sprite* goalIcon(int slot) {
    if (slot >= 0 && slot < COLOUR_SLOTS) {
        return engine::Sprite::createWithSpriteFrameName(goalFrameName(slot));
    }
    if (slot > WIN_SCORE && slot < WIN_CONDITION_COUNT) {
        return engine::Sprite::create(goalFileName(slot));
    }
    return nullptr;
}

void showGoalIcon(engine::Sprite* sprite, int slot) {
    if (!sprite) {
        return;
    }
    if (slot >= 0 && slot < COLOUR_SLOTS) {
        // If the frame is not in the cache, the sprite keeps its present picture.
        if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(goalFrameName(slot))) {
            sprite->setSpriteFrame(goalFrameName(slot));
        }
    } else if (slot > WIN_SCORE && slot < WIN_CONDITION_COUNT) {
        sprite->setTexture(goalFileName(slot));
    }
}

// Covers the screen around r with four panels that neither overlap nor leave a gap. On a 720 x
// 1280 screen with r at (100, 200) sized 300 x 400, the top panel starts at y = 600 and is 680
// high, the bottom one is 200 high, and the side panels are 100 and 320 wide. The rectangle must
// lie within the screen, or a panel gets a negative size.
void layMaskPanels(engine::Node* mask, const engine::Rect& r, const engine::Size& screen,
                   std::uint8_t opacity) {
    const float w = screen.width, h = screen.height;
    const struct {
        const char* name;
        engine::Rect area;
    } panels[] = {
        {"TopPanel", {0, r.getMaxY(), w, h - r.getMaxY()}},
        {"BottomPanel", {0, 0, w, r.getMinY()}},
        {"LeftPanel", {0, r.getMinY(), r.getMinX(), r.getMaxY() - r.getMinY()}},
        {"RightPanel", {r.getMaxX(), r.getMinY(), w - r.getMaxX(), r.getMaxY() - r.getMinY()}},
    };
    for (const auto& panel : panels) {
        auto* layout = UIUtils::seekNodeByName<engine::ui::Layout>(mask, panel.name);
        if (!layout) {
            continue;
        }
        // The areas are given by their lower left corner, so the anchor has to be there too.
        layout->setAnchorPoint({0, 0});
        layout->setPosition(panel.area.origin);
        layout->setContentSize(panel.area.size);
        layout->setBackGroundColorOpacity(opacity);
    }
}

engine::ui::Button* bindButton(engine::Node* panel, const std::string& name,
                               std::function<void(engine::Ref* sender)> onClick) {
    return UIUtils::bindButton(panel, name, std::move(onClick));
}

void playClick() {
    TQAudioManager::getInstance()->playEffect("btn_click.mp3");
}

// A limit of 0 or less counts as no time limit.
bool isTimedLevel() {
    return DataManager::getInstance()->getCurrentStageInfo().loseConditions[LOSE_TIME] > 0;
}

} // namespace window_parts
