/*
 * Moves the player's progress between the inherited key-value store and the objects that hold it
 * while the game runs. loadGameData checks the numbers that have a known range, hands the values
 * to the energy, coin, audio and level managers, and installs call-backs that lead back to the
 * save methods here. A save method asks those managers for their current values, writes them and
 * flushes once. The tools have no such call-back: they live in this object with a changed mark,
 * and reach the store when saveToolInfos is called.
 */
#include "game/progress/DataManager.h"

#include "Classes/TQAudioManager.h"
#include "engine/base/Log.h"
#include "engine/base/Singletons.h"
#include "engine/platform/Clock.h"
#include "game/progress/CoinManager.h"
#include "game/progress/EnergyManager.h"
#include "game/progress/LevelManager.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
// Highest tool count we accept from the saved data; far above anything the game hands out.
constexpr std::int32_t kMaxToolCount = 1000000;

// The longer pattern has 16 fixed characters, so even the widest int (11 characters) and the
// terminator fit in 32. Tool 3 with "tool_hold_%d" gives "tool_hold_3".
std::string toolKey(const char* pattern, int tool) {
    char key[32];
    std::snprintf(key, sizeof key, pattern, tool);
    return key;
}

} // namespace

// ---- ToolInfo ----

namespace {

// The stored form (count + offset) saturates so that neither it nor the count overflows.
std::int32_t clampStored(std::int64_t stored) {
    // The low bound keeps stored - kCountOffset from dropping below the smallest int. At the top
    // the stored form stops at 2147483647, so the largest count that can be read back is
    // 2147475728.
    const std::int64_t low = static_cast<std::int64_t>(kIntMin) + ToolInfo::kCountOffset;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(stored, low, kIntMax));
}

} // namespace

void ToolInfo::setHoldCount(std::int32_t count) {
    // An equal count returns before the mark is touched, so a tool whose value did not change is
    // not written again.
    if (count == getHoldCount()) {
        return;
    }
    // The count is widened before the offset is added, because a count near the int maximum would
    // overflow in 32 bits.
    m_holdCount = clampStored(static_cast<std::int64_t>(count) + kCountOffset);
    m_changed = true;
}

void ToolInfo::addHoldCount(std::int32_t delta) {
    // The delta goes straight onto the stored form, as the offset cancels out: a count of 3 is
    // stored as 7922, a delta of -1 makes it 7921, and that reads back as 2. The count is not held
    // at zero, and a delta of 0 still sets the mark.
    m_holdCount = clampStored(static_cast<std::int64_t>(m_holdCount) + delta);
    m_changed = true;
}

void ToolInfo::setNewShowed(bool shown) {
    m_newShowed = shown;
    m_changed = true;
}

// ---- DataManager ----

namespace {
engine::Singleton<DataManager> s_instance;
} // namespace

DataManager* DataManager::getInstance() {
    // The constructor is private, so creation is passed in as a lambda written inside a member
    // function, where access is allowed.
    return s_instance.get([] { return new DataManager(); },
                          [](DataManager* instance) { delete instance; });
}

DataManager::DataManager() {
    setListSeparator("$$$");
    reset();
}

// The fresh ToolInfo entries hold one piece each and are unmarked, so a saveToolInfos right after
// this writes no tool. The energy, coin, audio and level managers keep their values and
// call-backs.
void DataManager::reset() {
    boardOrigin = engine::Vec2();
    coinToolSelected = {};
    m_toolInfos.clear();
    for (int tool = 0; tool < kToolCount; ++tool) {
        m_toolInfos.push_back(engine::make_ref<ToolInfo>());
    }
    m_gameMode = GAMEMODE_LEVEL;
    m_stageInfo = StageInfo();
}

std::int32_t DataManager::readInteger(const char* key, std::int32_t def, std::int32_t low,
                                      std::int32_t high) {
    // A value out of range falls back to the default, not to the nearer bound: a saved
    // "game_power" of -3 loads as 8, not 0. The default is returned unchecked, so callers must
    // pass one that lies inside the range. The store itself is not corrected here.
    const std::int32_t value = getIntegerForKeyWithDefault(key, def, false);
    if (value < low || value > high) {
        engine::log("[DataManager] \"%s\": saved value %d outside %d..%d, using %d", key, value,
                    low, high, def);
        return def;
    }
    return value;
}

std::vector<std::int32_t> DataManager::readLevelList(const char* key, std::int32_t low,
                                                     std::int32_t high) {
    std::vector<std::int32_t> list;
    getVectorForKey(key, list, false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] < low || list[i] > high) {
            engine::log("[DataManager] \"%s\": entry %zu value %d outside %d..%d, using 0", key, i,
                        list[i], low, high);
            // The position in the list stands for the level, so a bad entry is zeroed in place;
            // erasing it would shift the results of later levels. Both callers use a low bound of
            // 0, which keeps the replacement in range.
            list[i] = 0;
        }
    }
    if (list.size() > static_cast<std::size_t>(kLevelCount)) {
        engine::log("[DataManager] \"%s\": %zu entries, more than %d levels; kept as read", key,
                    list.size(), kLevelCount);
    }
    // The list only ever grows here: an empty one becomes 200 zeros, while a longer one keeps its
    // extra entries.
    if (list.size() < static_cast<std::size_t>(kLevelCount)) {
        list.resize(kLevelCount, 0);
    }
    return list;
}

void DataManager::loadGameData() {
    EnergyManager* energy = EnergyManager::getInstance();
    CoinManager* coins = CoinManager::getInstance();
    const std::int32_t now = static_cast<std::int32_t>(engine::getClock().nowSeconds());

    // 1-5: energy, coins and gems.
    energy->setMaxPower(readInteger("game_max_power", EnergyManager::kDefaultMaxPower, 1, kIntMax));
    coins->initCoinAmount(readInteger("game_coin", 0, 0, kIntMax));
    coins->initGemAmount(readInteger("game_gem", 0, 0, kIntMax));
    // With no saved time the recovery clock starts now; starting from 0 would count the whole
    // clock value as waiting time and credit points for it. This value has no range check.
    energy->setLastRecoveryTime(
        getIntegerForKeyWithDefault("last_power_recovery_time", now, false));
    // Must come after the maximum and the recovery time. setPower cuts to the maximum, so with
    // that still 0 a saved 5 would become 0; and when it cuts, it restarts the recovery clock,
    // which a later setLastRecoveryTime would undo.
    energy->setPower(readInteger("game_power", EnergyManager::kDefaultMaxPower, 0, kIntMax));
    energy->setSaveCallback([this] { savePowerAndCoin(); });

    // 6: audio switches.
    TQAudioManager* audio = TQAudioManager::getInstance();
    audio->setSaveCallback(nullptr); // loading is not a change to save
    audio->setBackgroundMusicOn(getBoolForKeyWithDefault("IsBackgroundMusicOn", true, false));
    audio->setSoundEffectOn(getBoolForKeyWithDefault("IsSoundEffectOn", true, false));
    audio->setSaveCallback([this] { saveMusicAndEffects(); });

    // 7-8: level progress. Unlocking past the last level makes the highest value one more
    // than the levels tracked: 201, or more when a saved list is longer and kept as read.
    std::vector<std::int32_t> stars = readLevelList("LevelStar", 0, 3);
    std::vector<std::int32_t> scores = readLevelList("LevelScore", 0, kIntMax);
    // The cap of one below the int maximum leaves room for tracked + 1 in the range below. The
    // sizes have to be taken before the lists are moved away.
    const auto tracked = static_cast<std::int32_t>(
        std::min<std::size_t>(std::max(stars.size(), scores.size()), kIntMax - 1));
    LevelManager* levels = LevelManager::getInstance();
    levels->initLevelData(readInteger("UnlockLevelNum", 1, 1, tracked + 1), std::move(stars),
                          std::move(scores));
    levels->setSaveCallback([this] { saveStageInfos(); });

    // 9: tools.
    m_toolInfos.clear();
    for (int tool = 0; tool < kToolCount; ++tool) {
        engine::RefPtr<ToolInfo> info = engine::make_ref<ToolInfo>();
        info->setHoldCount(readInteger(toolKey("tool_hold_%d", tool).c_str(), 1, 0, kMaxToolCount));
        info->setNewShowed(
            getBoolForKeyWithDefault(toolKey("tool_new_showed_%d", tool).c_str(), false, false));
        // Both setters above may have set the mark, setNewShowed even for an equal value. Cleared
        // here, it keeps the next save from writing back what was just read.
        info->setChanged(false);
        m_toolInfos.push_back(info);
    }
}

void DataManager::savePowerAndCoin() {
    EnergyManager* energy = EnergyManager::getInstance();
    CoinManager* coins = CoinManager::getInstance();
    setIntegerForKey("game_max_power", energy->getMaxPower(), false);
    setIntegerForKey("game_coin", coins->getCurrentCoin(), false);
    setIntegerForKey("game_gem", coins->getCurrentGem(), false);
    setIntegerForKey("game_power", energy->getPower(), false);
    setIntegerForKey("last_power_recovery_time", energy->getLastRecoveryTime(), false);
    flush();
}

void DataManager::saveMusicAndEffects() {
    TQAudioManager* audio = TQAudioManager::getInstance();
    setBoolForKey("IsBackgroundMusicOn", audio->isBackgroundMusicOn(), false);
    setBoolForKey("IsSoundEffectOn", audio->isSoundEffectOn(), false);
    flush();
}

void DataManager::saveToolInfos() {
    // The index in the list is the number in the key, so the order of m_toolInfos must not change.
    // The flush after the loop runs even when no tool was marked.
    for (int tool = 0; tool < static_cast<int>(m_toolInfos.size()); ++tool) {
        ToolInfo* info = m_toolInfos[static_cast<std::size_t>(tool)].get();
        if (!info->isChanged()) {
            continue;
        }
        info->setChanged(false);
        setIntegerForKey(toolKey("tool_hold_%d", tool).c_str(), info->getHoldCount(), false);
        setBoolForKey(toolKey("tool_new_showed_%d", tool).c_str(), info->isNewShowed(), false);
    }
    flush();
}

void DataManager::saveStageInfos() {
    LevelManager* levels = LevelManager::getInstance();
    setVectorForKey("LevelStar", levels->getBestStars(), false);
    setVectorForKey("LevelScore", levels->getBestScores(), false);
    // This number may be one more than the longer list has entries, and loadGameData accepts it up
    // to there. Anything higher would load as 1.
    setIntegerForKey("UnlockLevelNum", levels->getUnlockedMaxLevel(), false);
    flush();
}

// The pointer is borrowed from m_toolInfos. reset and loadGameData rebuild that list, so fetch it
// again after either instead of keeping it.
ToolInfo* DataManager::getToolInfo(int tool) const {
    if (tool < 0 || tool >= static_cast<int>(m_toolInfos.size())) {
        return nullptr;
    }
    return m_toolInfos[static_cast<std::size_t>(tool)].get();
}

int DataManager::getToolHoldCount(int tool) const {
    const ToolInfo* info = getToolInfo(tool);
    return info ? info->getHoldCount() : 0;
}

void DataManager::getReward(int type, int amount) {
    if (type == 0) {
        CoinManager::getInstance()->changeCoinAmount(amount, -1);
    } else if (type == 1) {
        // The amount is ignored for this type: one point is added whatever the caller passes.
        EnergyManager::getInstance()->addPower(1);
    } else if (type >= 2 && type <= 7) {
        // Types 2 to 7 map to tools 0 to 5, so type 4 with amount 3 adds three pieces of tool 2.
        // The tool is only marked as changed; the caller still has to run saveToolInfos to keep
        // it.
        if (ToolInfo* info = getToolInfo(type - 2)) {
            // The sum is formed in 64 bits and capped before narrowing, so a large reward cannot
            // wrap round to a negative count.
            info->setHoldCount(static_cast<std::int32_t>(std::min<std::int64_t>(
                static_cast<std::int64_t>(info->getHoldCount()) + amount, kIntMax)));
        }
    }
}
