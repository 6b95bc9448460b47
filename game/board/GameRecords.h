#pragma once

// Small reference-counted records for queued board work.

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "game/board/GameEnums.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// A request to make a piece on a cell after a delay. `bombDelay` < -1: the new piece is left
// alone; -1: it is destroyed at once; >= 0: it gets a pending detonation of that many seconds.
class DelayGemCreate : public engine::Ref {
public:
    DelayGemCreate() = default;
    DelayGemCreate(int pos_, int code_, float delay_, float bombDelay_)
        : pos(pos_), code(code_), delay(delay_), bombDelay(bombDelay_) {}

    int pos = -1;
    int code = 0;
    float delay = 0;
    float bombDelay = -1;
};

// Dealing: at the end of the delay the piece on `pos` scales out and is cleared.
class DelayGemClear : public engine::Ref {
public:
    DelayGemClear() = default;
    DelayGemClear(int pos_, float delay_) : pos(pos_), delay(delay_) {}

    int pos = -1;
    float delay = 0;
};

// Counts the delay of every queued record down by dt and hands each one that comes due to
// `act`, after taking it out of the queue, so that what it sets off cannot disturb the walk.
// Records queued meanwhile are walked in the same call.
template <class Record, class Act>
void takeDueRecords(std::vector<engine::RefPtr<Record>>& queue, float dt, Act act) {
    for (std::size_t k = 0; k < queue.size();) {
        Record* record = queue[k].get();
        record->delay = std::max(record->delay - dt, 0.0f);
        if (record->delay > 0) {
            ++k;
            continue;
        }
        const engine::RefPtr<Record> due = std::move(queue[k]);
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(k));
        act(*due);
    }
}

// A queued blast.
class SpecialBomb : public engine::Ref {
public:
    SPECIAL_BOMB_TYPE type = BOMB_COLUMN;
    int color = 0;
    int pos = -1;
    float delay = 0;
};

// A special gem to make after a match; exactly one of the four counts is 1.
class NewSpcialGemInfos : public engine::Ref {
public:
    int rowFour = 0;
    int columnFour = 0;
    int five = 0;
    int cross = 0;
    int pos = -1;
};

// Bees to release at pieces of a colour (7: any plain gem).
class BeeInfos : public engine::Ref {
public:
    int count = 0;
    int color = 0;
};
