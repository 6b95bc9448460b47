#pragma once

#include "Classes/TQWindow.h"

#include <functional>
#include <string>

class Leaderboard;

// The win window: stars from the final score, coins and one energy as reward, the result
// recorded in level progress, the record stamp when the best score was beaten, and next
// (hidden on the last level), home and share. Opening it a second time for the same play
// shows the same result and pays nothing.
class GameWin : public TQWindow {
public:
    // Coins of a first win of the newest level, by stars (index 0 = no stars).
    static constexpr int COINS_BY_STARS[4] = {0, 40, 70, 100};
    // Coins of a replay that earned no more stars than before, and the bonus on a difference.
    static constexpr int REPLAY_COINS = 10;
    // The last level (levels run from 1): its win has no next level. (Counted from 0, the
    // next button would hide on level 199 while level 200 is still to play.)
    static constexpr int LAST_STAGE = 200;

    struct CoinReward {
        int coins = 0;
        std::string picture;
    };
    // The reward of a win with `stars`: on the newest level the coins of those stars, else
    // 10 plus the coins the new stars add over `earlierStars` (10 alone without more stars).
    static CoinReward coinReward(bool newestLevel, int stars, int earlierStars);
    // 3 from the three-star score, 2 from the two-star score, else 1.
    static int starsForScore(int score, int star2Score, int star3Score);

    static GameWin* create(int score);
    using TQWindow::init;
    bool init(int score);
    void startAnim() override;
    void endAnim() override;

    int getStars() const { return m_stars; }
    bool isNewRecord() const { return m_isNewRecord; }
    int getCoins() const { return m_coins; }
    Leaderboard* getLeaderboard() const { return m_leaderboard; }

    std::function<void()> m_homeCallback;
    std::function<void()> m_retryCallback;
    std::function<void()> m_nextCallback;

private:
    GameWin() = default;
    // Decides and pays the reward of this play once; a repeated opening takes the result
    // paid before.
    void settle(int stage, int score);
    void showTexts(int score);
    void playStars();
    void playRecordStamp();
    void onShare();
    void leaveWith(bool autoNext);

    Leaderboard* m_leaderboard = nullptr;
    int m_score = 0;
    int m_stars = 1;
    bool m_isNewRecord = false;
    int m_coins = 0;
    std::string m_coinPicture;
};
