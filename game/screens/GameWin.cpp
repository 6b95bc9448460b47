/*
 * Pays out a won play and shows its result window. init() loads the layout, lets settle() decide
 * stars, coins and record, then fills the texts from the members settle() leaves behind;
 * startAnim() runs the star and record animations and binds the buttons. The file-wide s_paid
 * outlives the window and, compared with PlaySession::current(), keeps a second window for the
 * same play from paying again. Settling has to come before the texts and the leaderboard, because
 * both show what it produced.
 */
#include "game/screens/GameWin.h"

#include "Classes/NativeBridge/TQAnalytics.h"
#include "Classes/NativeBridge/TQShare.h"
#include "Classes/TQAudioManager.h"
#include "Classes/TQLangManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelManager.h"
#include "game/screens/Leaderboard.h"
#include "game/screens/PlaySession.h"
#include "game/screens/WindowParts.h"

#include <algorithm>
#include <cstdio>

using engine::Color4B;

namespace {

constexpr const char* COINS_30 = "Resource/Image/CoinBuy/coins_30.png";
constexpr const char* COINS_80 = "Resource/Image/CoinBuy/coins_80.png";
constexpr const char* COINS_200 = "Resource/Image/CoinBuy/coins_200.png";

// What one play was paid, so that a second opening for the same play pays nothing.
struct PaidWin {
    // PlaySession counts from 0, so -1 matches no play until a first win has been paid.
    int session = -1;
    int stage = 0;
    int stars = 0;
    int coins = 0;
    bool newRecord = false;
    std::string picture;
};
// A single slot: each newly paid win overwrites the one before, and it lives in memory only.
PaidWin s_paid;

// The clamp keeps the table index within 0..3, since coinReward() is public and takes any star
// count.
int coinsFor(int stars) {
    return GameWin::COINS_BY_STARS[std::clamp(stars, 0, 3)];
}

// The pattern must hold exactly one integer placeholder; output beyond 47 characters is cut off.
std::string format(const char* pattern, int value) {
    char text[48];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The localised text of `key` with integer values, or the plain text when its placeholders
// do not take them.
template <class... Ints> std::string localised(const char* key, Ints... values) {
    std::string text = TQLangManager::getInstance()->getLocalString(key);
    if constexpr (sizeof...(values) == 0) {
        return text;
    } else {
        std::vector<UIUtils::ArgKind> kinds(sizeof...(values), UIUtils::ArgKind::INTEGER);
        // The text comes from the language data, and passing snprintf a pattern whose placeholders
        // differ from the arguments is undefined behaviour, so the pattern is checked first.
        if (!UIUtils::formatMatches(text, kinds)) {
            return text;
        }
        // A 32-bit integer prints in at most 11 characters, so two values add at most 22 and fit
        // in the 64 spare bytes.
        std::vector<char> buffer(text.size() + 64);
        std::snprintf(buffer.data(), buffer.size(), text.c_str(), values...);
        return buffer.data();
    }
}

} // namespace

// On the newest level earlierStars is ignored: 2 stars give 70 coins with the 80 picture, 3 stars
// give 100 with the 200 picture. On a replay that goes from 1 star to 3, the result is 100 - 40 +
// 10 = 70 coins. The picture only stands for a size class, not the exact amount.
GameWin::CoinReward GameWin::coinReward(bool newestLevel, int stars, int earlierStars) {
    if (newestLevel) {
        int coins = coinsFor(stars);
        return {coins, coins < 71 ? COINS_80 : COINS_200};
    }
    if (stars <= earlierStars) {
        return {REPLAY_COINS, COINS_30};
    }
    int coins = coinsFor(stars) - coinsFor(earlierStars) + REPLAY_COINS;
    // Going from 1 star to 2 pays 40 and keeps the small picture, 1 to 3 pays 70 and takes the
    // middle one, and anything above 70 takes the large one.
    return {coins, coins < 41 ? COINS_30 : coins <= 70 ? COINS_80 : COINS_200};
}

// The higher threshold is tested first, and a score equal to a threshold earns it. With thresholds
// 1000 and 2000, a score of 1000 gives 2 stars and 999 gives 1.
int GameWin::starsForScore(int score, int star2Score, int star3Score) {
    return score >= star3Score ? 3 : score >= star2Score ? 2 : 1;
}

GameWin* GameWin::create(int score) {
    auto* window = new GameWin();
    if (!window->init(score)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

// Nothing is paid until the layout has loaded, so a window that fails on a missing layout leaves
// the play unpaid and a later opening can still settle it.
bool GameWin::init(int score) {
    if (!TQWindow::init()) {
        return false;
    }
    // Step 1.
    TQAudioManager::getInstance()->playEffect("gameover_win.mp3");
    if (!loadContentFromLayout("GameWin.csb")) {
        return false;
    }
    engine::Node* panel = m_contentNode.get();
    panel->setScale(AutoSceneSize::getInstance()->boardScale);
    const int stage = DataManager::getInstance()->getCurrentStage();
    // Step 2.
    window_parts::replaceTitle(panel, stage);
    // The record sprite starts hidden; playRecordStamp() reveals it later, and only for a new
    // record.
    if (engine::Node* record = UIUtils::seekNodeByName(panel, "RecordSprite")) {
        record->setVisible(false);
    }
    m_score = score;
    // Steps 3 to 10.
    settle(stage, score);
    showTexts(score);
    // Step 11.
    setAnims(WINDOW_ANIM_TOP);
    // The best score is read after settle() has passed this result to finishLevel(). The pointer
    // may be null, which the slide helpers accept.
    m_leaderboard = window_parts::addLeaderboard(
        this, stage, LevelManager::getInstance()->getLevelBestScore(stage));
    return true;
}

// Paid plays are recognised by session and stage, not by score. For a new play the order matters:
// the newest-level test, the earlier stars and the old best score are all read before
// finishLevel() records this win, otherwise the win would be compared with itself.
void GameWin::settle(int stage, int score) {
    if (s_paid.session == PlaySession::current() && s_paid.stage == stage) {
        engine::log("[GameWin] play already paid, showing its result again");
        m_stars = s_paid.stars;
        m_coins = s_paid.coins;
        m_coinPicture = s_paid.picture;
        m_isNewRecord = s_paid.newRecord;
        return;
    }
    LevelManager* levels = LevelManager::getInstance();
    DataManager* data = DataManager::getInstance();
    // The win is saved whole: a process ended part-way through finds the level unlocked with
    // its stars, coins and energy, or none of them.
    TQDataManager::SaveBatch batch(*data);
    const StageInfo info = data->getCurrentStageInfo();
    // Step 3.
    m_stars = starsForScore(score, info.star2Score, info.star3Score);
    // Step 4.
    data->getReward(1, 1);
    // Step 5: decided before the result is recorded.
    CoinReward reward =
        coinReward(stage == levels->getUnlockedMaxLevel(), m_stars, levels->getLevelStarNum(stage));
    m_coins = reward.coins;
    m_coinPicture = reward.picture;
    // Step 7.
    m_isNewRecord = levels->getLevelBestScore(stage) < score;
    // Step 8.
    levels->finishLevel(score, m_stars, stage);
    // Step 9.
    TQAnalytics* analytics = TQAnalytics::getInstance();
    const int playLevel = levels->getCurrPlayLevel();
    if (playLevel == levels->getUnlockedMaxLevel()) {
        analytics->logEvent("UnlockLevel", "Level", format("%d", playLevel + 1).c_str());
    }
    analytics->logEvent("LevelStar", format("Level_%d", stage).c_str(),
                        format("Star_%d", m_stars).c_str());
    // Step 10.
    data->getReward(0, m_coins);
    // Both saves run while the batch is still open; it ends when this method returns.
    data->saveToolInfos();
    data->savePowerAndCoin();
    // Remembered only once everything is paid, so the early return above can hand out a complete
    // result.
    s_paid = {PlaySession::current(), stage, m_stars, m_coins, m_isNewRecord, m_coinPicture};
}

// Reads the coin members, so settle() must have run. The score itself comes from the parameter.
void GameWin::showTexts(int score) {
    engine::Node* panel = m_contentNode.get();
    if (auto* picture = UIUtils::seekNodeByName<engine::Sprite>(panel, "CoinRewardSprite")) {
        picture->setTexture(m_coinPicture);
    }
    auto text = [panel](const char* name) {
        return UIUtils::seekNodeByName<engine::ui::Text>(panel, name);
    };
    if (auto* scoreText = text("ScoreText")) {
        scoreText->setString(std::to_string(score));
    }
    if (auto* coins = text("CoinRewardText")) {
        // The two escaped bytes are the UTF-8 multiplication sign, so 40 coins read as ×40.
        coins->setString(format("\xc3\x97%d", m_coins));
    }
    const Color4B rewardOutline(35, 149, 173, 255);
    window_parts::styleText(text("ScoreText"), Color4B(204, 39, 132, 255), Color4B::WHITE, 3, -5);
    window_parts::styleText(text("RewardText"), Color4B(234, 78, 50, 255), Color4B::WHITE, 3, -5);
    for (const char* name : {"CoinRewardText", "EnergyRewardText"}) {
        UIUtils::outlineText(text(name), rewardOutline, 3, -5);
    }
}

void GameWin::startAnim() {
    TQWindow::startAnim();
    // Step 1.
    window_parts::slideLeaderboardIn(m_leaderboard);
    // Steps 2 and 3.
    playStars();
    if (m_isNewRecord) {
        playRecordStamp();
    }
    // Step 4.
    engine::Node* panel = m_contentNode.get();
    auto bind = [panel](const char* name, std::function<void()> handler) {
        return window_parts::bindButton(panel, name, [handler](engine::Ref*) { handler(); });
    };
    // The next button shows up to level 199 and is hidden on level 200.
    if (auto* next = bind("PlayButton", [this] { leaveWith(true); })) {
        next->setVisible(DataManager::getInstance()->getCurrentStage() < LAST_STAGE);
    }
    bind("CloseButton", [this] { leaveWith(false); });
    bind("ShareButton", [this] { onShare(); });
}

// Each earned star waits 0.6 s plus 0.4 s per star before it, so they start at 0.6, 1.0 and 1.4 s,
// and each then shrinks from four times its size for 0.6 s. Stars not earned are hidden, and a
// star absent from the layout is skipped.
void GameWin::playStars() {
    char name[32];
    for (int k = 0; k < 3; ++k) {
        std::snprintf(name, sizeof name, "StarSprite_%d", k + 1);
        engine::Node* star = UIUtils::seekNodeByName(m_contentNode.get(), name);
        if (!star) {
            continue;
        }
        if (k >= m_stars) {
            star->setVisible(false);
            continue;
        }
        star->setVisible(true);
        star->setScale(4);
        // Transparent during its delay, so the enlarged star is not seen waiting.
        star->setOpacity(0);
        // Called when the star starts to shrink, not when it has settled. The sparkle goes to the
        // star's parent, one layer above it, so the star's own scaling and fading do not affect
        // it.
        auto land = [star, k] {
            char sound[32];
            std::snprintf(sound, sizeof sound, "star_%d.mp3", k + 1);
            TQAudioManager::getInstance()->playEffect(sound);
            if (auto* sparkle = engine::ParticleSystemQuad::create("particles/gameWin.plist")) {
                sparkle->setPosition(star->getPosition());
                star->getParent()->addChild(sparkle, star->getLocalZOrder() + 1);
            }
        };
        star->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.6f + 0.4f * k), engine::CallFunc::create(land),
             engine::Spawn::create(
                 {engine::Sequence::create({engine::ScaleTo::create(0.3f, 0.85f),
                                            engine::ScaleTo::create(0.15f, 1.08f),
                                            engine::ScaleTo::create(0.15f, 1.0f)}),
                  engine::FadeIn::create(0.2f)})}));
    }
}

void GameWin::playRecordStamp() {
    engine::Node* record = UIUtils::seekNodeByName(m_contentNode.get(), "RecordSprite");
    if (!record) {
        return;
    }
    record->setScale(2);
    record->setOpacity(0);
    // The stamp starts 0.4 s after the last earned star does: with 3 stars that star starts at 1.4
    // s and the stamp at 1.8 s. Show is needed because init() made the sprite invisible, and
    // fading alone would not bring it back.
    record->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.0f + 0.4f * (m_stars - 1)), engine::Show::create(),
         engine::Spawn::create(
             {engine::FadeIn::create(0.5f),
              engine::Sequence::create({engine::ScaleTo::create(0.4f, 0.9f),
                                        engine::ScaleTo::create(0.1f, 1.1f),
                                        engine::ScaleTo::create(0.1f, 1.0f)})})}));
}

// Both ways out run the same home callback once the window has closed; the next button only sets
// the auto-next flag first, so the callback can already see it. The callback is copied into the
// closure, which therefore needs nothing from this window when it runs.
void GameWin::leaveWith(bool autoNext) {
    setOnClosed([autoNext, home = m_homeCallback](engine::Node*) {
        if (autoNext) {
            GameBase::m_isLevelAutoNext = true;
        }
        if (home) {
            home();
        }
    });
    closeWindow();
}

// The content text receives the score first and the level second, so a translation must use its
// placeholders in that order.
void GameWin::onShare() {
    const int level = DataManager::getInstance()->getCurrentStage();
    TQShare::Content content{
        {"content", localised("share_content", m_score, level)},
        {"title", localised("share_title")},
        {"description", localised("share_description", level)},
        {"url", localised("share_url")},
        {"type", "2"},
        {"siteUrl", localised("share_site_url")},
        {"site", localised("share_site")},
        {"extInfo", localised("share_ext_info")},
        {"image", engine::KeyValueStore::getInstance()->getStringForKey("share_img_path")},
    };
    TQShare::showShareMenu(nullptr, content, nullptr);
}

// A win whose leaderboard could not be built closes the same way, since the slide ignores null.
void GameWin::endAnim() {
    window_parts::slideLeaderboardOut(m_leaderboard, window_parts::LEADERBOARD_GONE_Y);
    TQWindow::endAnim();
}
