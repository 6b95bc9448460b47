/*
 * Builds leaderboard entries, which last only while a holder such as RankList's RefPtr retains
 * them.
 */
#include "game/screens/RankInfo.h"

RankInfo* RankInfo::create(const std::string& picPath, const std::string& name, int score) {
    auto* info = new RankInfo();
    info->m_picPath = picPath;
    info->m_name = name;
    info->m_score = score;
    info->autorelease();
    return info;
}
