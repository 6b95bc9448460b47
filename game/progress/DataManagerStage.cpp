// The level file reader of the game data manager.

#include "engine/base/Log.h"
#include "engine/platform/FileLimits.h"
#include "engine/platform/FileUtils.h"
#include "game/board/LevelFile.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelManager.h"

bool DataManager::loadGameMap(GAMEMODE mode, int level) {
    // The level number is stored here and in the stage record before anything can fail. After a
    // false return getCurrentStage therefore names the requested level, while the rest of the
    // record still belongs to the one loaded before, so callers must check the result.
    LevelManager::getInstance()->setCurrPlayLevel(level);
    m_stageInfo.stage = level;
    // Other modes read no file and report false, with the level number already changed.
    if (mode != GAMEMODE_LEVEL) {
        return false;
    }

    const std::string name = levelFileName(level);
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(name)) {
        engine::log("[loadGameMap] %s: missing", name.c_str());
        return false;
    }
    std::string text;
    const auto readError = files->readResource(name, engine::file_limits::kLevelBytes, text);
    if (readError == engine::fs_util::ReadError::TooLarge) {
        engine::log("[loadGameMap] %s: larger than %zu bytes; refused unread", name.c_str(),
                    engine::file_limits::kLevelBytes);
        return false;
    }
    if (readError != engine::fs_util::ReadError::None) {
        engine::log("[loadGameMap] %s: %s", name.c_str(), engine::fs_util::describe(readError));
        return false;
    }
    // A refused file leaves the record as it was (the level number aside).
    const LevelFileResult result = parseLevelFile(text, m_stageInfo);
    if (!result.ok) {
        engine::log("[loadGameMap] %s: key \"%s\" %s", name.c_str(), result.error.key.c_str(),
                    result.error.reason.c_str());
        return false;
    }
    // The record is replaced as a whole, and only after the entire text was accepted, so no mix of
    // two levels can arise.
    m_stageInfo = result.stage;
    return true;
}
