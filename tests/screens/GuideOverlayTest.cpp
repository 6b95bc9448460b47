// The tutorial overlay on a dealt level: the highlight on the step's cells, whatever its
// size, and the tip window beside the guide rather than over it.

#include "Classes/Utils/UIUtils.h"
#include "game/board/GameUtils.h"
#include "game/screens/GameHelpMaskTips.h"
#include "game/screens/GameUI.h"
#include "tests/screens/GameSceneFixture.h"

#include <cmath>
#include <string>

namespace {

class GuideOverlayTest : public GameSceneFixture {
protected:
    // Level `level` with its first tutorial step up and its tip window settled.
    GameUI* playToTheGuide(int level) {
        play(level);
        EXPECT_TRUE(stepUntil([this] { return logic()->m_guideActive; }, 20));
        stepSeconds(1.2f);
        return logic()->getUI();
    }
};

// The cells from (firstColumn, firstRow) to (lastColumn, lastRow).
struct CellBlock {
    int firstColumn, firstRow, lastColumn, lastRow;
};

// The rectangle of a cell on the board.
engine::Rect cellRect(int cell) {
    const float size = AutoSceneSize::getInstance()->cellSize;
    const engine::Vec2 at = GameUtils::GetBlockPos(cell);
    return {at.x - size / 2, at.y - size / 2, size, size};
}

struct HighlightCase {
    const char* name;
    int maskKind;
    CellBlock cells; // around the mask cell (4, 4)
};

class GuideHighlightTest : public GuideOverlayTest,
                           public testing::WithParamInterface<HighlightCase> {};

TEST_P(GuideHighlightTest, SitsOnWholeCellsAroundTheMaskCell) {
    const HighlightCase& param = GetParam();
    GameUI* hud = playToTheGuide(1);
    HELP_INFO step;
    step.maskKind = param.maskKind;
    step.maskCell = 4 + 4 * 9;
    step.tipId = 999;
    hud->createGuide(&step, {});

    const float cell = AutoSceneSize::getInstance()->cellSize;
    const engine::Vec2 first =
        GameUtils::GetBlockPos(param.cells.firstColumn + param.cells.firstRow * 9);
    const engine::Vec2 last =
        GameUtils::GetBlockPos(param.cells.lastColumn + param.cells.lastRow * 9);
    const engine::Rect& hole = hud->getGuideHighlight();
    EXPECT_NEAR(hole.getMidX(), (first.x + last.x) / 2, 0.01f);
    EXPECT_NEAR(hole.getMidY(), (first.y + last.y) / 2, 0.01f);
    // As wide and high as the cells, give or take the picture's glow margin.
    EXPECT_NEAR(hole.size.width, last.x - first.x + cell, cell / 4);
    EXPECT_NEAR(hole.size.height, first.y - last.y + cell, cell / 4);
}

INSTANTIATE_TEST_SUITE_P(MaskKinds, GuideHighlightTest,
                         testing::Values(HighlightCase{"ThreeAcross", 1, {3, 4, 5, 4}},
                                         HighlightCase{"ThreeDown", 3, {4, 3, 4, 5}},
                                         HighlightCase{
                                             "FourAcrossTakesTheNextColumn", 5, {3, 4, 6, 4}},
                                         HighlightCase{"FourDownTakesTheNextRow", 7, {4, 3, 4, 6}},
                                         HighlightCase{"TwoByTwo", 10, {4, 4, 5, 5}},
                                         HighlightCase{"ThreeByThree", 13, {3, 3, 5, 5}},
                                         HighlightCase{"ThreeByTwo", 14, {3, 4, 5, 5}}),
                         [](const testing::TestParamInfo<HighlightCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

// Shrunk by a pixel, so that rectangles that only share an edge do not count as overlapping.
engine::Rect inner(const engine::Rect& rect) {
    return {rect.origin.x + 1, rect.origin.y + 1, rect.size.width - 2, rect.size.height - 2};
}

// Whether `outer` holds `inner` (to a hundredth of a unit).
bool holds(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.getMinX() >= outer.getMinX() - 0.01f &&
           inner.getMaxX() <= outer.getMaxX() + 0.01f &&
           inner.getMinY() >= outer.getMinY() - 0.01f && inner.getMaxY() <= outer.getMaxY() + 0.01f;
}

class GuideFirstStepTest : public GuideOverlayTest, public testing::WithParamInterface<int> {};

// The pictures of these steps frame the line the move makes; the piece to move sat beside
// them in the dark (levels 2, 3 and 4).
TEST_P(GuideFirstStepTest, TheHoleLightsThePieceToMoveAndWhereItGoes) {
    GameUI* hud = playToTheGuide(GetParam());
    const engine::Rect& hole = hud->getGuideHighlight();
    for (int cell : {logic()->m_guideCell, logic()->m_guideTarget}) {
        SCOPED_TRACE(cell);
        EXPECT_TRUE(holds(hole, cellRect(cell)));
    }
    engine::Node* picture = hud->getGuideMaskImage();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(holds(hole, picture->getBoundingBox()));
}

INSTANTIATE_TEST_SUITE_P(Levels, GuideFirstStepTest, testing::Values(1, 2, 3, 4),
                         [](const testing::TestParamInfo<int>& testCase) {
                             return "Level" + std::to_string(testCase.param);
                         });

class GuideTipPlaceTest : public GuideOverlayTest, public testing::WithParamInterface<int> {};

TEST_P(GuideTipPlaceTest, TheTipWindowLeavesTheHighlightAndTheMoveUncovered) {
    GameUI* hud = playToTheGuide(GetParam());
    auto* tip = dynamic_cast<GameHelpMaskTips*>(hud->getTipWindow());
    ASSERT_NE(tip, nullptr);
    engine::Node* background = UIUtils::seekNodeByName(tip->getContentNode(), "BgImage");
    ASSERT_NE(background, nullptr);
    const engine::Vec2 low = background->convertToWorldSpace({0, 0});
    const engine::Vec2 high = background->convertToWorldSpace(
        {background->getContentSize().width, background->getContentSize().height});
    const engine::Rect card(low.x, low.y, high.x - low.x, high.y - low.y);

    EXPECT_FALSE(inner(card).intersectsRect(hud->getGuideHighlight()));
    for (int cell : {logic()->m_guideCell, logic()->m_guideTarget}) {
        SCOPED_TRACE(cell);
        EXPECT_FALSE(inner(card).intersectsRect(cellRect(cell)));
    }
    // Clear of the Skip button and the tool bar, below the top panel.
    const AutoSceneSize* metrics = AutoSceneSize::getInstance();
    engine::Node* skip = hud->getHudLayer()->getChildByName("SkipButton");
    ASSERT_NE(skip, nullptr);
    EXPECT_FALSE(inner(card).intersectsRect(skip->getBoundingBox()));
    EXPECT_GE(card.getMinY(), metrics->bannerHeight + metrics->bottomBarHeight);
    EXPECT_LE(card.getMaxY(), metrics->screenHeight);
}

// Level 2's and level 4's tips sat over the highlight or the piece to move; level 3's leaves
// room above its own.
INSTANTIATE_TEST_SUITE_P(FirstSteps, GuideTipPlaceTest, testing::Values(1, 2, 3, 4),
                         [](const testing::TestParamInfo<int>& testCase) {
                             return "Level" + std::to_string(testCase.param);
                         });

} // namespace
