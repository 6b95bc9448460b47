/*
 * Builds the layers of the play screen and fixes their drawing order. init sets up the board with
 * the pieces between its cell layers, then the tool mask, HUD, effects and the hidden combo
 * display; drawNormalBackground adds the backdrop separately. A missing picture costs only its own
 * part and does not make init fail.
 */
#include "game/screens/GameUI.h"

#include "engine/base/Log.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/TextAtlas.h"
#include "game/app/AutoSceneSize.h"

GameUI* GameUI::create() {
    auto* ui = new GameUI();
    if (!ui->init()) {
        delete ui;
        return nullptr;
    }
    ui->autorelease();
    return ui;
}

bool GameUI::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    const AutoSceneSize* metrics = AutoSceneSize::getInstance();

    // The board: cell layers below and above the pieces.
    m_boardNode = engine::Node::create();
    addChild(m_boardNode, 5);
    for (auto& layer : m_boardLayers) {
        layer = engine::Layer::create();
    }
    m_gemLayer = engine::Layer::create();
    m_bombEffectBatch = engine::SpriteBatchNode::create("plist/special_bomb_effect.png", 29);
    if (m_bombEffectBatch) {
        m_bombEffectBatch->setPosition(0, 0);
        addChild(m_bombEffectBatch, 10);
    } else {
        engine::log("[GameUI] blast effect sheet missing");
    }
    // Layers 0 and 1 lie below the pieces at z-order 4, layers 2 and 3 above them.
    m_boardNode->addChild(m_boardLayers[0], 2);
    m_boardNode->addChild(m_boardLayers[1], 3);
    m_boardNode->addChild(m_gemLayer, 4);
    m_boardNode->addChild(m_boardLayers[2], 5);
    m_boardNode->addChild(m_boardLayers[3], 7);

    // Everything but the board darkens while a tool waits for its target.
    m_toolMaskClip = engine::ClippingNode::create(engine::DrawNode::create());
    // Inverted clipping draws the children everywhere except where the stencil has been drawn. The
    // stencil starts empty, so nothing is cut out yet.
    m_toolMaskClip->setInverted(true);
    addChild(m_toolMaskClip, 11);
    m_hudLayer = engine::Layer::create();
    addChild(m_hudLayer, 6);
    m_crossLayer = engine::Layer::create();
    addChild(m_crossLayer, 12);
    m_effectLayer = engine::Layer::create();
    // Shares z-order 11 with the tool mask; being added later, it is drawn over it.
    addChild(m_effectLayer, 11);
    m_comboLayer = engine::Layer::create();
    addChild(m_comboLayer, 20);

    // Combo display, hidden until the first combo.
    const engine::Vec2 comboAt(metrics->screenWidth - 70,
                               metrics->screenHeight - metrics->topBarHeight - 25);
    m_comboLabel = engine::Sprite::create("game/combo_label.png");
    if (m_comboLabel) {
        m_comboLabel->setPosition(comboAt);
        // The label ends at comboAt and the number starts there, so extra digits grow to the right
        // without covering the label.
        m_comboLabel->setAnchorPoint({1, 0.5f});
        m_comboLayer->addChild(m_comboLabel);
    }
    m_comboNumber = engine::LabelAtlas::create("1", "game/score_num_green.png", 26, 35, '0');
    if (m_comboNumber) {
        m_comboNumber->setPosition(comboAt);
        m_comboNumber->setAnchorPoint({0, 0.5f});
        m_comboLayer->addChild(m_comboNumber);
    }
    m_comboLayer->setVisible(false);
    m_comboBonus = engine::LabelAtlas::create("1000", "game/score_num_green.png", 26, 35, '0');
    if (m_comboBonus) {
        m_comboBonus->setAnchorPoint({0.5f, 0.5f});
        // Hidden by itself, as it is a child of this layer and not of m_comboLayer.
        m_comboBonus->setVisible(false);
        addChild(m_comboBonus, 21);
    }
    return true;
}

void GameUI::drawNormalBackground() {
    // Repeated calls add nothing. m_background is set only on success, so a failed load can be
    // tried again.
    if (m_background) {
        return;
    }
    engine::Sprite* background = engine::Sprite::create("game_bg.jpg");
    if (!background) {
        engine::log("[GameUI] background missing");
        return;
    }
    background->setScale(2);
    background->setPosition(AutoSceneSize::getInstance()->screenCenter);
    // Z-order 0 keeps it behind the layers from init, although it is added after them.
    addChild(background, 0);
    m_background = background;
}
