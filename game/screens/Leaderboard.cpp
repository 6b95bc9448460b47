/*
 * Builds a level's ranking strip from a JSON file and the player's best score. The file's entries
 * are sorted into a list as they are read, the player is inserted last, and each entry then
 * becomes one row of the scroll view, tagged with its index. Row creation also remembers the
 * player's row, which scrollToPlayer() uses shortly after the layer enters the scene. The list
 * must be complete before rows are added, because rank, position, medal and content width all
 * follow from it.
 */
#include "game/screens/Leaderboard.h"

#include "Classes/Utils/UIUtils.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/app/AutoSceneSize.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

using engine::Color4B;

namespace {

constexpr int MEDAL_COUNT = 3;

// The three members of one element, or false when one is missing or of another type.
bool readEntry(const rapidjson::Value& element, std::string& picPath, std::string& name,
               int& score) {
    // FindMember may only be called on a JSON object, so other element types are turned away
    // first.
    if (!element.IsObject()) {
        return false;
    }
    auto pic = element.FindMember("picPath");
    auto who = element.FindMember("name");
    auto points = element.FindMember("score");
    // Each iterator is compared with the end before its value is read; swapping the two tests
    // would read past the members. IsInt also turns away fractions and numbers outside the int
    // range, so 12.5 is not a valid score.
    if (pic == element.MemberEnd() || !pic->value.IsString() || who == element.MemberEnd() ||
        !who->value.IsString() || points == element.MemberEnd() || !points->value.IsInt()) {
        return false;
    }
    // The outputs are written only after all three members have passed, so a rejected element
    // leaves them untouched.
    picPath = pic->value.GetString();
    name = who->value.GetString();
    score = points->value.GetInt();
    return true;
}

} // namespace

// Level 7 gives "rankinfo/rankinfo_7.json".
std::string Leaderboard::fileName(int level) {
    char name[64];
    std::snprintf(name, sizeof name, "rankinfo/rankinfo_%d.json", level);
    return name;
}

// Relies on the list already being in descending order, which holds as long as entries are added
// only through here. Inserting 500 into 900, 500, 300 puts it second, ahead of the older 500. The
// list's RefPtr keeps the auto-released entry alive.
void Leaderboard::insertRanked(RankList& list, RankInfo* entry) {
    auto at = std::find_if(list.begin(), list.end(), [entry](const engine::RefPtr<RankInfo>& e) {
        return e->getScore() <= entry->getScore();
    });
    list.insert(at, engine::RefPtr<RankInfo>(entry));
}

Leaderboard::RankList Leaderboard::getRankInfosByLevel(int level) {
    RankList list;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string path = files->fullPathForFilename(fileName(level));
    if (path.empty()) {
        return list;
    }
    std::error_code error;
    std::uintmax_t bytes = std::filesystem::file_size(path, error);
    // The size is checked before the content is loaded, so an oversized file never reaches memory
    // or the parser. A file of exactly 64 KiB is still accepted.
    if (error || bytes > MAX_FILE_BYTES) {
        engine::log("[Leaderboard] rank file refused (unreadable or too large): level %d", level);
        return list;
    }
    std::string json = files->getStringFromFile(path);
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsArray()) {
        engine::log("[Leaderboard] rank file is not a JSON array: level %d", level);
        return list;
    }
    for (const rapidjson::Value& element : document.GetArray()) {
        // A null element ends the list, unlike a malformed one: in [a, null, b] the entry b is
        // never read.
        if (element.IsNull()) {
            break;
        }
        std::string picPath, name;
        int score = 0;
        if (!readEntry(element, picPath, name, score)) {
            engine::log("[Leaderboard] rank entry skipped (needs name, picPath, score): level %d",
                        level);
            continue;
        }
        insertRanked(list, RankInfo::create(picPath, name, score));
    }
    return list;
}

Leaderboard* Leaderboard::createWithLevelAndScore(int level, int score) {
    auto* board = new Leaderboard();
    if (!board->initWithLevelAndScore(level, score)) {
        delete board;
        return nullptr;
    }
    board->autorelease();
    return board;
}

// Returns false when the strip, its scroll view or any row layout is missing, and the creator then
// deletes the board. A missing or broken rank file is no failure; the strip then shows just the
// player, or nothing when the score is 0.
bool Leaderboard::initWithLevelAndScore(int level, int score) {
    if (!Layer::init()) {
        return false;
    }
    const float boardScale = AutoSceneSize::getInstance()->boardScale;
    // Step 1: the strip.
    engine::Node* root = engine::ui::LayoutReader::load("RankLayer.csb");
    engine::Node* panel = root ? UIUtils::seekNodeByName(root, "BasePanel") : nullptr;
    if (!panel) {
        engine::log("[Leaderboard] RankLayer.csb has no BasePanel");
        return false;
    }
    // A node can have only one parent, so the panel is detached from the loaded root before it
    // joins this layer. Passing false leaves its actions and timers in place.
    panel->removeFromParentAndCleanup(false);
    addChild(panel);
    if (auto* background = UIUtils::seekNodeByName<engine::ui::ImageView>(panel, "BgImage")) {
        background->ignoreContentAdaptWithSize(false);
        background->setContentSize({SCREEN_WIDTH, STRIP_HEIGHT * boardScale});
    }
    m_scrollView = UIUtils::seekNodeByName<engine::ui::ScrollView>(panel, "ScrollView");
    if (!m_scrollView) {
        engine::log("[Leaderboard] RankLayer.csb has no ScrollView");
        return false;
    }
    // Steps 2 and 3: the file's entries, then the player's.
    m_rankInfos = getRankInfosByLevel(level);
    // Added after the file's entries, so the player stands ahead of rivals with the same score.
    if (score > 0) {
        insertRanked(m_rankInfos, RankInfo::create("me_circle.png", RankInfo::PLAYER_NAME, score));
    }
    // Step 4.
    float width = std::max(SCREEN_WIDTH, m_rankInfos.size() * ENTRY_WIDTH * boardScale);
    m_scrollView->setInnerContainerSize({width, STRIP_HEIGHT});
    // Step 5.
    for (std::size_t i = 0; i < m_rankInfos.size(); ++i) {
        if (!addRow(static_cast<int>(i), *m_rankInfos[i], boardScale)) {
            return false;
        }
    }
    return true;
}

// Index counts from 0 and the rank shown is index + 1. Child nodes absent from the row layout are
// skipped; only a missing row layout fails.
bool Leaderboard::addRow(int index, const RankInfo& entry, float boardScale) {
    engine::Node* row = engine::ui::LayoutReader::load("RankNode.csb");
    if (!row) {
        return false;
    }
    row->setScale(boardScale);
    // getRowNode() finds the row again by this tag.
    row->setTag(index);
    // At scale 1 the rows stand at x = 110, 330, 550 and so on, each in the middle of its 220-wide
    // slot.
    row->setPosition(ENTRY_WIDTH * boardScale * index + ENTRY_WIDTH / 2, 120 * boardScale);
    m_scrollView->addChild(row);
    if (entry.isPlayer()) {
        // Kept for scrollToPlayer(); the scroll view owns the row.
        m_myNode = row;
        if (auto* frame = UIUtils::seekNodeByName<engine::Sprite>(row, "PortraitBgSprite")) {
            frame->setTexture("rank_head_me.png");
        }
    }
    if (auto* portrait = UIUtils::seekNodeByName<engine::Sprite>(row, "PortraitSprite")) {
        portrait->setTexture("rankpic/" + entry.getPicPath());
    }
    auto* rank = UIUtils::seekNodeByName<engine::ui::Text>(row, "RankText");
    if (rank) {
        rank->setString(std::to_string(index + 1));
        rank->setTextColor(Color4B(204, 39, 132, 255));
        rank->enableOutline(Color4B::WHITE, 3);
    }
    if (auto* scoreText = UIUtils::seekNodeByName<engine::ui::Text>(row, "ScoreText")) {
        scoreText->setString(std::to_string(entry.getScore()));
        scoreText->setTextColor(Color4B(217, 90, 127, 255));
    }
    if (auto* name = UIUtils::seekNodeByName<engine::ui::Text>(row, "NameText")) {
        name->setString(entry.getName());
        name->setTextColor(Color4B(79, 139, 165, 255));
    }
    // The first three rows show a medal in place of the rank number: index 0 loads
    // image/rank_1.png.
    if (index < MEDAL_COUNT) {
        char medal[32];
        std::snprintf(medal, sizeof medal, "image/rank_%d.png", index + 1);
        if (auto* sprite = engine::Sprite::create(medal)) {
            sprite->setName("MedalSprite");
            sprite->setPosition(-46, -60);
            row->addChild(sprite);
        }
        if (rank) {
            rank->setVisible(false);
        }
    }
    return true;
}

engine::Node* Leaderboard::getRowNode(int index) const {
    return m_scrollView ? m_scrollView->getInnerContainer()->getChildByTag(index) : nullptr;
}

// The scroll is scheduled again at every entry to the scene, not just at the first.
void Leaderboard::onEnter() {
    Layer::onEnter();
    scheduleOnce([this](float) { scrollToPlayer(); }, SCROLL_DELAY, "scrollToPlayer");
}

// Brings the player's row to the middle of the screen. With 10 entries at scale 1 the content is
// 2200 wide, so 1480 can scroll; a player at index 5 stands at 1210, needs 1210 - 360 = 850 and
// scrolls to about 57 percent.
void Leaderboard::scrollToPlayer() {
    if (!m_myNode || !m_scrollView) {
        return;
    }
    float scrollable = m_scrollView->getInnerContainerSize().width - SCREEN_WIDTH;
    float x = m_myNode->getPositionX() - SCREEN_WIDTH / 2;
    // Rows left of the screen's middle need no scrolling, and the first test also prevents a
    // division by zero. Near the right end the ratio passes 1, for example 1730 / 1480 at index 9,
    // and is capped at 100 percent.
    if (scrollable > 0 && x > 0) {
        m_scrollView->scrollToPercentHorizontal(std::min(x / scrollable, 1.0f) * 100, SCROLL_TIME,
                                                true);
    }
}
