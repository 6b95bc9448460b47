// What the tool mask holds besides its darkness: the board's cells cut out of it, the tool's
// title and the button that puts the tool back.

#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/BlockObject.h"
#include "game/board/GameBase.h"
#include "game/board/GameUtils.h"
#include "game/screens/GameUI.h"

#include <cstdio>

void GameUI::decorateToolMask(int tool) {
    const AutoSceneSize* metrics = AutoSceneSize::getInstance();
    // The cells stay bright: each playable cell is a square of the stencil.
    if (auto* stencil = dynamic_cast<engine::DrawNode*>(m_toolMaskClip->getStencil())) {
        stencil->clear();
        const GameBase* base = GameBase::peekInstance();
        const float half = metrics->cellSize / 2;
        for (int cell = 0; base && cell < BOARD_CELLS; ++cell) {
            const BLOCK_BOTTOM_TYPE bottom = base->block(cell)->getBottomType();
            if (bottom == BOTTOM_NONE || bottom == BOTTOM_COIL_GUN || bottom == BOTTOM_GEM_GUN) {
                continue;
            }
            const engine::Vec2 centre = GameUtils::GetBlockPos(cell);
            stencil->drawSolidRect(centre - engine::Vec2(half, half),
                                   centre + engine::Vec2(half, half), {1, 1, 1, 1});
        }
    }
    char title[40];
    std::snprintf(title, sizeof title, "image/tool_title_%d.png", tool);
    if (engine::Sprite* sprite = engine::Sprite::create(title)) {
        sprite->setPosition(metrics->boardAreaCenter.x, metrics->screenHeight - 180);
        m_toolMask->addChild(sprite);
    }
    // Its own picture: the guide's skip picture reads "Skip", which does not say that the
    // tool goes back.
    engine::ui::Button* cancel =
        engine::ui::Button::create("Resource/Image/GameEndBuy/btn_tool_cancel.png",
                                   "Resource/Image/GameEndBuy/btn_tool_cancel.png");
    if (cancel) {
        cancel->setName("ToolCancelButton");
        cancel->setAnchorPoint({1, 1});
        cancel->setPosition(metrics->screenWidth - 10, metrics->screenHeight - 10);
        cancel->addClickEventListener([this](engine::Ref*) {
            if (m_toolCancelCallback) {
                Callback cancelTool = m_toolCancelCallback;
                cancelTool();
            }
        });
        m_toolMask->addChild(cancel);
    }
}
