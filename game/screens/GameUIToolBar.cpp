// The HUD's tool bar: one button per tool used during play (hammer, wand, cross) from
// "ToolNode.csb", with the count held, the lock below the tool's unlock stage and the unlock
// animation the first time a tool is offered.

#include "Classes/Utils/UIUtils.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "game/app/AutoSceneSize.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameStartShow.h"
#include "game/screens/GameUI.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

// Seconds before the unlock animation starts. toolOpenAnim adds 0.9 to it, so a freshly unlocked
// button is left alone by refreshTools for 2.3 seconds.
constexpr float UNLOCK_DELAY = 1.4f;

// Looks the node up by name on each call and ignores a missing one, so a layout may lack any of
// these parts. The overload below serves parts already cached in ToolButtonParts.
void show(engine::Node* root, const char* name, bool visible) {
    if (engine::Node* node = UIUtils::seekNodeByName(root, name)) {
        node->setVisible(visible);
    }
}

void show(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

// Touch is switched only on a change: switching registers or drops the button's listener.
void setTouchable(engine::ui::Button* button, bool touchable) {
    if (button && button->isTouchEnabled() != touchable) {
        button->setTouchEnabled(touchable);
    }
}

// The format must take exactly one int. The longest name built here, "image/tool_icon_2.png", has
// 21 characters; anything past 31 would be cut off by snprintf.
std::string named(const char* format, int tool) {
    char name[32];
    std::snprintf(name, sizeof name, format, tool);
    return name;
}

} // namespace

// Sorts the tools by unlock stage, so the one that opens first takes the leftmost place in
// initToolBtns.
std::array<int, 3> GameUI::toolBarOrder() {
    std::array<int, 3> tools = {2, 3, 4};
    // Ties keep the index order; std::sort (unlike stable_sort) needs no buffer every frame.
    std::sort(tools.begin(), tools.end(), [](int a, int b) {
        const int stageA = GameStartShow::TOOL_UNLOCK_STAGES[a];
        const int stageB = GameStartShow::TOOL_UNLOCK_STAGES[b];
        return stageA != stageB ? stageA < stageB : a < b;
    });
    return tools;
}

// A tool is locked only while the stage is below its unlock stage and it has never been offered.
// With an unlock stage of 10, stage 9 is locked and stage 10 is open; once the offer is recorded,
// replaying stage 9 finds it open too. Without a ToolInfo the stage alone decides.
bool GameUI::isToolLocked(int tool) {
    const ToolInfo* info = DataManager::getInstance()->getToolInfo(tool);
    return DataManager::getInstance()->getCurrentStage() <
               GameStartShow::TOOL_UNLOCK_STAGES[tool] &&
           !(info && info->isNewShowed());
}

// Loads one layout per tool, fills it through fillToolButton and plays the unlock animation for a
// tool offered for the first time. The button callback must be set before this runs, because the
// listeners are attached here.
void GameUI::initToolBtns() {
    if (!m_hudLayer) {
        return;
    }
    const AutoSceneSize* metrics = AutoSceneSize::getInstance();
    m_toolBar = engine::Node::create();
    m_hudLayer->addChild(m_toolBar);
    m_toolBar->setPosition(metrics->boardAreaCenter.x, metrics->bannerHeight);
    int made = 0;
    const auto order = toolBarOrder();
    for (int p = 0; p < static_cast<int>(order.size()); ++p) {
        const int tool = order[p];
        engine::Node* node = engine::ui::LayoutReader::load("ToolNode.csb");
        if (!node) {
            engine::log("[GameUI] tool button layout missing");
            // A failed layout leaves a gap in the row: p still moves on, only `made` does not.
            continue;
        }
        ++made;
        // Places are relative to the bar: x is -308, -158 and -8 for the three positions.
        node->setPosition(static_cast<float>(p * 150 - 308), 75);
        node->setName(named("BTN_TOOL_BG_0%d", tool));
        // toolOpenAnim reads the tool back from this tag.
        node->setTag(tool);
        node->setScale(metrics->boardScale);
        m_toolBar->addChild(node);
        // The renaming must come before fillToolButton, which finds the count and the unlock text
        // by their numbered names.
        if (auto* number = UIUtils::seekNodeByName(node, "NumText")) {
            number->setName(named("NumText_%d", tool));
        }
        if (auto* unlock = UIUtils::seekNodeByName<engine::ui::Text>(node, "UnlockText")) {
            unlock->setName(named("UnlockText_%d", tool));
            unlock->setString(named("Lv. %d", GameStartShow::TOOL_UNLOCK_STAGES[tool]));
        }
        fillToolButton(node, tool);
        ToolInfo* info = DataManager::getInstance()->getToolInfo(tool);
        // The first offer: the tool is open by its stage but not yet recorded as shown.
        // fillToolButton has already drawn it as open, so the locked look is put back for the
        // animation to remove.
        if (!isToolLocked(tool) && info && !info->isNewShowed()) {
            show(node, "NumBgSprite", false);
            show(node, "DisableSprite", true);
            show(node, "LockSprite", true);
            toolOpenAnim(node, UNLOCK_DELAY);
            // Recorded and saved as the animation starts, not when it ends, so leaving the level
            // halfway does not play it again.
            info->setNewShowed(true);
            info->setChanged(true);
            DataManager::getInstance()->saveToolInfos();
        }
    }
    if (made > 0) {
        // Replaces the provisional position above once the number of buttons is known: three
        // buttons give 680 - 165 = 515.
        m_toolBar->setPosition(680 - static_cast<float>(made) * 55, metrics->bannerHeight);
    }
}

// Caches the button's parts so that the frequent refresh needs no search by name, sets the picture
// and the listener, and ends with applyToolState for the lock and the count.
void GameUI::fillToolButton(engine::Node* node, int tool) {
    engine::Node* panel = UIUtils::seekNodeByName(node, "BasePanel");
    // Falls back to the whole node, so a built button has a non-null panel; refreshTools takes
    // that as the sign that the button exists.
    m_toolPanels[tool] = panel ? panel : node;
    m_toolPanels[tool]->setTag(tool);
    ToolButtonParts& parts = m_toolParts[tool];
    parts.selected = UIUtils::seekNodeByName(node, "SelectedSprite");
    parts.cover = UIUtils::seekNodeByName(node, "DisableSprite");
    parts.lock = UIUtils::seekNodeByName(node, "LockSprite");
    parts.unlockText = UIUtils::seekNodeByName(node, named("UnlockText_%d", tool));
    parts.countBackground = UIUtils::seekNodeByName(node, "NumBgSprite");
    parts.count = UIUtils::seekNodeByName<engine::ui::Text>(node, named("NumText_%d", tool));
    parts.button = UIUtils::seekNodeByName<engine::ui::Button>(node, "ToolButton");
    // applyToolState shows the lock parts but does not hide them for an open tool, so they are
    // hidden first, here and in refreshTools.
    show(parts.selected, false);
    show(parts.cover, false);
    show(parts.lock, false);
    show(parts.unlockText, false);
    if (auto* icon = UIUtils::seekNodeByName<engine::Sprite>(node, "ToolSprite")) {
        icon->setTexture(named("image/tool_icon_%d.png", tool));
    }
    if (engine::ui::Button* button = parts.button) {
        button->setTag(tool);
        if (m_toolButtonsCallback) {
            // The listener holds its own copy of the callback; changing m_toolButtonsCallback
            // later does not reach buttons already built.
            button->addClickEventListener(
                [callback = m_toolButtonsCallback, tool](engine::Ref*) { callback(tool); });
        }
    }
    applyToolState(tool);
}

void GameUI::applyToolState(int tool) {
    const ToolButtonParts& parts = m_toolParts[tool];
    if (isToolLocked(tool)) {
        show(parts.lock, true);
        show(parts.cover, true);
        show(parts.unlockText, true);
        show(parts.countBackground, false);
        show(parts.count, false);
        setTouchable(parts.button, false);
        return;
    }
    const ToolInfo* info = DataManager::getInstance()->getToolInfo(tool);
    // A tool without a ToolInfo counts as none held, which hides the number and its background.
    const int held = info ? info->getHoldCount() : 0;
    show(parts.countBackground, held > 0);
    if (parts.count) {
        parts.count->setVisible(held > 0);
        // Sixteen characters hold any 32-bit int with its sign, so the conversion cannot run out
        // of room. A std::string is made only when the number has changed.
        char digits[16];
        const std::string_view count(
            digits, static_cast<std::size_t>(
                        std::to_chars(digits, digits + sizeof digits, held).ptr - digits));
        if (parts.count->getString() != count) {
            parts.count->setString(std::string(count));
        }
    }
    // An open tool stays touchable with none held, so the callback is also called for a count of
    // 0.
    setTouchable(parts.button, true);
}

// Resets each built button and applies its present state again. Does nothing before the bar exists
// and passes over a tool whose layout failed to load.
void GameUI::refreshTools() {
    if (!m_toolBar) {
        return;
    }
    for (int tool : toolBarOrder()) {
        // A button still in its unlock animation keeps its cover until the animation ends.
        if (m_toolPanels[tool] && !m_unlocking[tool]) {
            const ToolButtonParts& parts = m_toolParts[tool];
            show(parts.selected, false);
            show(parts.cover, false);
            show(parts.lock, false);
            show(parts.unlockText, false);
            applyToolState(tool);
        }
    }
}

// With a delay of 1.4 the lock shrinks and the cover fades from 1.4 to 1.9 seconds, the count
// grows from 1.8 to 2.3, and the flag then hands the button back to refreshTools. The node must
// already be tagged and attached to m_toolBar.
void GameUI::toolOpenAnim(engine::Node* node, float delay) {
    const int tool = node->getTag();
    m_unlocking[tool] = true;
    if (engine::Node* lock = UIUtils::seekNodeByName(node, "LockSprite")) {
        lock->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0.1f)),
            engine::Hide::create()));
    }
    if (engine::Node* cover = UIUtils::seekNodeByName(node, "DisableSprite")) {
        cover->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                  engine::FadeOut::create(0.5f)));
    }
    // The count is searched from the whole bar, which works because its name carries the tool
    // number.
    for (engine::Node* grow : {UIUtils::seekNodeByName(node, "NumBgSprite"),
                               UIUtils::seekNodeByName(m_toolBar, named("NumText_%d", tool))}) {
        if (!grow) {
            continue;
        }
        grow->setScale(0.1f);
        grow->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay + 0.4f), engine::Show::create(),
            engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.0f))));
    }
    // The bar refreshes the button again once the animation is over.
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay + 0.9f),
        engine::CallFunc::create([this, tool] { m_unlocking[tool] = false; })));
}
