#pragma once

// The HUD of a level: the layered board node the cells and pieces draw into, the top panel,
// the tool bar, the combo display, the score pop-ups and the tool mask. The rules engine
// creates it and drives it.

#include "engine/scene/Scene.h"

#include <array>

namespace engine {
class ClippingNode;
class DrawNode;
class LabelAtlas;
class Sprite;
class SpriteBatchNode;
} // namespace engine

class GameUI : public engine::Layer {
public:
    // A ready, auto-released HUD with its layer tree and combo display; null when the layer
    // failed to initialise.
    static GameUI* create();
    bool init() override;

    // Adds the level's background picture.
    void drawNormalBackground();

    // -- the layer tree (local z-order in the parent in brackets)
    engine::Node* getBoardNode() const { return m_boardNode; }
    // The four cell layers, lowest first: board node z 2, 3, 5 and 7.
    engine::Node* getBoardLayer(int index) const { return m_boardLayers[index]; }
    // The pieces: board node z 4.
    engine::Node* getGemLayer() const { return m_gemLayer; }
    engine::Node* getHudLayer() const { return m_hudLayer; }
    engine::Node* getEffectLayer() const { return m_effectLayer; }
    engine::Node* getCrossLayer() const { return m_crossLayer; }
    engine::Node* getComboLayer() const { return m_comboLayer; }
    engine::SpriteBatchNode* getBombEffectBatch() const { return m_bombEffectBatch; }
    engine::ClippingNode* getToolMaskClip() const { return m_toolMaskClip; }
    engine::Node* getBackground() const { return m_background; }

    bool isLevelOver() const { return m_levelOver; }

protected:
    GameUI() = default;

    // Members are owned by the tree; null until `init` makes them or when their art is
    // missing (the batch, the combo label and the two text atlases).
    engine::Node* m_background = nullptr;
    engine::Node* m_boardNode = nullptr;
    std::array<engine::Layer*, 4> m_boardLayers{};
    engine::Layer* m_gemLayer = nullptr;
    engine::Layer* m_hudLayer = nullptr;
    engine::SpriteBatchNode* m_bombEffectBatch = nullptr;
    engine::ClippingNode* m_toolMaskClip = nullptr;
    engine::Layer* m_effectLayer = nullptr;
    engine::Layer* m_crossLayer = nullptr;
    engine::Layer* m_comboLayer = nullptr;
    engine::Sprite* m_comboLabel = nullptr;
    engine::LabelAtlas* m_comboNumber = nullptr;
    engine::LabelAtlas* m_comboBonus = nullptr;

    bool m_levelOver = false;
    int m_guideMaskOpacity = 178;
};
