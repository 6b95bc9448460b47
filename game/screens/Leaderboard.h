#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "game/screens/RankInfo.h"

#include <string>
#include <vector>

namespace engine::ui {
class ScrollView;
}

// A level's local leaderboard: a horizontal strip of portraits with rank, name and score,
// read from "rankinfo/rankinfo_<level>.json", with the player's best score ranked in. The
// start window and the result windows show it below their content.
class Leaderboard : public engine::Layer {
public:
    using RankList = std::vector<engine::RefPtr<RankInfo>>;

    static constexpr float ENTRY_WIDTH = 220;
    static constexpr float STRIP_HEIGHT = 240;
    static constexpr float SCREEN_WIDTH = 720;
    static constexpr float SCROLL_DELAY = 0.8f;
    static constexpr float SCROLL_TIME = 1.0f;
    // Files larger than this are refused unread.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

    // Null when the layout cannot be loaded. `score` is the player's best score (0: none).
    static Leaderboard* createWithLevelAndScore(int level, int score);
    bool initWithLevelAndScore(int level, int score);

    // The file's entries in ranked order; empty when the file is missing, too large, not
    // JSON or not an array. Reading stops at the first null element; an element that lacks
    // one of its three members (or has one of the wrong type) is skipped with a log line.
    static RankList getRankInfosByLevel(int level);
    static std::string fileName(int level);
    // Inserts `entry` before the first entry whose score is at most its own (so a later entry
    // stands before earlier ones of the same score), else at the end.
    static void insertRanked(RankList& list, RankInfo* entry);

    const RankList& getRankInfos() const { return m_rankInfos; }
    engine::ui::ScrollView* getScrollView() const { return m_scrollView; }
    engine::Node* getMyNode() const { return m_myNode; }
    // The row node of entry `index` (its tag), or null.
    engine::Node* getRowNode(int index) const;

    void onEnter() override;

private:
    Leaderboard() = default;
    bool addRow(int index, const RankInfo& entry, float boardScale);
    void scrollToPlayer();

    RankList m_rankInfos;
    engine::ui::ScrollView* m_scrollView = nullptr;
    engine::Node* m_myNode = nullptr;
};
