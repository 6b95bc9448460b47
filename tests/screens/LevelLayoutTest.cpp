// The level screen laid out for windows of every shape a player may open: the board's cells, the
// top panel, the tool bar and the banner strip never cover one another, and all of them lie on
// the design area the window shows.

#include "engine/director/Director.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/BoardCodes.h"
#include "game/board/GameLogic.h"
#include "game/board/GameUtils.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameUI.h"
#include "tests/screens/GameSceneFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct NamedBox {
    std::string name;
    engine::Rect box; // world space
};

// `local` (a rectangle in `space`'s coordinates) in world space, axis-aligned.
engine::Rect toWorld(const engine::Node* space, const engine::Rect& local) {
    const engine::Vec2 a = space->convertToWorldSpace({local.getMinX(), local.getMinY()});
    const engine::Vec2 b = space->convertToWorldSpace({local.getMaxX(), local.getMaxY()});
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                        std::abs(b.y - a.y));
}

// The world boxes of `root`'s visible descendants that have a size.
void collectVisible(const engine::Node* root, const std::string& prefix,
                    std::vector<NamedBox>& out) {
    for (const engine::Node* child : root->getChildren()) {
        if (!child->isVisible()) {
            continue;
        }
        const engine::Size& size = child->getContentSize();
        if (size.width > 0 && size.height > 0) {
            out.push_back(
                {prefix + "/" + child->getName(), toWorld(root, child->getBoundingBox())});
        }
        collectVisible(child, prefix + "/" + child->getName(), out);
    }
}

// Overlap of more than a rounding step; boxes that only touch do not cover each other.
bool covers(const engine::Rect& a, const engine::Rect& b) {
    constexpr float SLACK = 0.5f;
    return a.getMinX() < b.getMaxX() - SLACK && b.getMinX() < a.getMaxX() - SLACK &&
           a.getMinY() < b.getMaxY() - SLACK && b.getMinY() < a.getMaxY() - SLACK;
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float SLACK = 0.5f;
    return inner.getMinX() >= outer.getMinX() - SLACK &&
           inner.getMaxX() <= outer.getMaxX() + SLACK &&
           inner.getMinY() >= outer.getMinY() - SLACK && inner.getMaxY() <= outer.getMaxY() + SLACK;
}

std::string describe(const engine::Rect& r) {
    return "(" + std::to_string(r.getMinX()) + ", " + std::to_string(r.getMinY()) + ")-(" +
           std::to_string(r.getMaxX()) + ", " + std::to_string(r.getMaxY()) + ")";
}

struct WindowShape {
    const char* name;
    float width, height; // pixels
};

class LevelLayoutTest : public GameSceneFixture, public testing::WithParamInterface<WindowShape> {
protected:
    // Opens level `level` as a window of the case's shape opens it, and waits out the opening
    // slide of the board, the top panel and the tool bar.
    void openLevel(int level) {
        engine::Director::getInstance()->setFrameSize({GetParam().width, GetParam().height});
        AutoSceneSize::getInstance()->setVirtualScreenWidth(720);
        play(level);
        stepSeconds(1.0f);
    }

    // The playable cells (spawners and holes left out), in world space.
    std::vector<NamedBox> cells() const {
        const GameUI* ui = logic()->getUI();
        const float side = AutoSceneSize::getInstance()->cellSize;
        const auto blocks = DataManager::getInstance()->getCurrentStageInfo().blocks;
        std::vector<NamedBox> out;
        for (int i = 0; i < BOARD_CELLS; ++i) {
            const int bottom = board::blockBottom(blocks[static_cast<std::size_t>(i)]);
            if (bottom == BOTTOM_NONE || board::isSpawnerBottom(bottom)) {
                continue;
            }
            const engine::Vec2 centre = GameUtils::GetBlockPos(i);
            out.push_back(
                {"cell " + std::to_string(i),
                 toWorld(ui->getBoardLayer(0),
                         engine::Rect(centre.x - side / 2, centre.y - side / 2, side, side))});
        }
        return out;
    }
};

TEST_P(LevelLayoutTest, BoardTopPanelToolBarAndBannerKeepClearOfEachOther) {
    openLevel(12); // its bottom row is playable, right above the tool bar
    const AutoSceneSize* metrics = AutoSceneSize::getInstance();
    const engine::Rect design(0, 0, metrics->screenWidth, metrics->screenHeight);
    const engine::Rect banner(0, 0, metrics->screenWidth, metrics->bannerHeight);

    std::vector<NamedBox> board = cells();
    std::vector<NamedBox> top;
    collectVisible(logic()->getUI()->getTopPanel(), "top", top);
    std::vector<NamedBox> tools;
    collectVisible(logic()->getUI()->getToolBar(), "tools", tools);
    ASSERT_EQ(board.size(), 81U);
    ASSERT_FALSE(top.empty());
    ASSERT_FALSE(tools.empty());

    const std::vector<std::pair<const std::vector<NamedBox>*, const std::vector<NamedBox>*>> apart =
        {{&board, &top}, {&board, &tools}, {&top, &tools}};
    for (const auto& [first, second] : apart) {
        for (const NamedBox& a : *first) {
            for (const NamedBox& b : *second) {
                EXPECT_FALSE(covers(a.box, b.box)) << a.name << " " << describe(a.box) << " under "
                                                   << b.name << " " << describe(b.box);
            }
        }
    }
    for (const std::vector<NamedBox>* group : {&board, &top, &tools}) {
        for (const NamedBox& a : *group) {
            EXPECT_TRUE(inside(a.box, design)) << a.name << " " << describe(a.box);
            if (group != &top) {
                EXPECT_FALSE(covers(a.box, banner)) << a.name << " " << describe(a.box);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LevelLayoutTest,
    testing::Values(WindowShape{"Portrait9x16", 720, 1280}, WindowShape{"Taller", 720, 1600},
                    WindowShape{"WiderPortrait", 900, 1280}, WindowShape{"Tablet3x4", 1536, 2048},
                    WindowShape{"Squat", 800, 900}, WindowShape{"Square", 1280, 1280},
                    WindowShape{"Landscape", 1280, 720}, WindowShape{"WideLandscape", 1920, 1080}),
    [](const testing::TestParamInfo<WindowShape>& shape) { return std::string(shape.param.name); });

} // namespace
