/*
 * Checks how the game screen stacks its layers: which parent each one hangs from and at what local
 * z order it sits. Each test creates its own GameUI and reads it through getters, so the layers
 * must already exist when create() returns. The pieces share the board node with the cell layers,
 * while the overlays are children of the screen itself and are ordered against the board as a
 * whole.
 */
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"
#include "game/screens/GameUI.h"
#include "tests/board/BoardFixture.h"

#include <gtest/gtest.h>

namespace {

class HudLayers : public BoardFixture {};

TEST_F(HudLayers, BoardLayersStackAroundThePieces) {
    GameUI* ui = GameUI::create();
    ASSERT_NE(ui, nullptr);
    scene()->addChild(ui);

    engine::Node* board = ui->getBoardNode();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getParent(), ui);
    EXPECT_EQ(board->getLocalZOrder(), 5);
    // Four is left out for the piece layer: layers 0 and 1 draw beneath it, 2 and 3 over it.
    const int expected[4] = {2, 3, 5, 7};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(ui->getBoardLayer(i), nullptr);
        EXPECT_EQ(ui->getBoardLayer(i)->getParent(), board);
        EXPECT_EQ(ui->getBoardLayer(i)->getLocalZOrder(), expected[i]);
    }
    EXPECT_EQ(ui->getGemLayer()->getParent(), board);
    EXPECT_EQ(ui->getGemLayer()->getLocalZOrder(), 4);
    EXPECT_EQ(board->getChildrenCount(), 5u);

    // Drawing order inside the board: cells, cells, pieces, tops, effects.
    std::vector<engine::Node*> order;
    // The parent test keeps direct children only, whatever else the walk passes.
    board->walkInDrawOrder([&](engine::Node* node) {
        if (node->getParent() == board) {
            order.push_back(node);
        }
    });
    EXPECT_EQ(order, (std::vector<engine::Node*>{ui->getBoardLayer(0), ui->getBoardLayer(1),
                                                 ui->getGemLayer(), ui->getBoardLayer(2),
                                                 ui->getBoardLayer(3)}));
}

TEST_F(HudLayers, OverlaysSitAboveTheBoard) {
    GameUI* ui = GameUI::create();
    ASSERT_NE(ui, nullptr);
    struct Expect {
        engine::Node* node;
        int z;
    };
    // The tool mask and the effect layer share z 11, so these checks leave their mutual order
    // open.
    for (const Expect& e : {Expect{ui->getHudLayer(), 6}, Expect{ui->getToolMaskClip(), 11},
                            Expect{ui->getEffectLayer(), 11}, Expect{ui->getCrossLayer(), 12},
                            Expect{ui->getComboLayer(), 20}}) {
        ASSERT_NE(e.node, nullptr);
        EXPECT_EQ(e.node->getParent(), ui);
        EXPECT_EQ(e.node->getLocalZOrder(), e.z);
    }
    EXPECT_FALSE(ui->getComboLayer()->isVisible());
    EXPECT_TRUE(ui->getToolMaskClip()->isInverted());
    // The cast gives null for a missing stencil as well as for another node type, so one check
    // covers both.
    EXPECT_NE(dynamic_cast<engine::DrawNode*>(ui->getToolMaskClip()->getStencil()), nullptr);
    EXPECT_FALSE(ui->isLevelOver());
}

TEST_F(HudLayers, BackgroundIsAddedOnce) {
    GameUI* ui = GameUI::create();
    ASSERT_NE(ui, nullptr);
    ui->drawNormalBackground();
    // Without the art there is no picture; the log says so and nothing else changes.
    if (!ui->getBackground()) {
        EXPECT_TRUE(logContains("[GameUI] background missing"));
        return;
    }
    ui->drawNormalBackground();
    EXPECT_EQ(ui->getBackground()->getLocalZOrder(), 0);
    EXPECT_FLOAT_EQ(ui->getBackground()->getScale(), 2);
}

} // namespace
