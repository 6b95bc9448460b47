// Level files: a refused file says why; an accepted one holds only what the board can play.
#include "game/board/BoardCodes.h"
#include "game/board/LevelFile.h"
#include "tests/fuzz/support/FuzzSupport.h"

#include <string_view>

namespace {

bool isVocabularyCode(int code) {
    if (code == board::kEmptyStartCode) {
        return true;
    }
    if (board::isTimeBomb(code)) {
        return board::gemColor(code) <= GEM_COLOR_NONE;
    }
    const int type = board::gemType(code);
    return code >= 0 && board::gemColor(code) <= GEM_COLOR_NONE &&
           (type <= GEM_GOLD || type == GEM_PLAIN_19 || type == GEM_PLAIN_20);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StageInfo base;
    base.stage = 7;
    const LevelFileResult result =
        parseLevelFile(std::string_view(reinterpret_cast<const char*>(data), size), base);
    if (!result.ok) {
        fuzz::require(!result.error.reason.empty(), "a refused level file says why");
        return 0;
    }
    const StageInfo& stage = result.stage;
    fuzz::require(stage.stage == 7, "the level number is the caller's");
    fuzz::require(stage.maxColorCount >= 2 && stage.maxColorCount <= 6, "2..6 colours");
    fuzz::require(stage.star3Score >= 1 && stage.star3Score <= kMaxStar3Score, "Star3Score");
    // The score bar's length, as the rules compute it: must not overflow.
    volatile int bar = static_cast<int>(static_cast<float>(stage.star3Score) * 1.04f);
    (void)bar;
    for (int code : stage.gems) {
        fuzz::require(isVocabularyCode(code), "every gem code is in the vocabulary");
    }
    return 0;
}
