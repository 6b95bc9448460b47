// The built-in tutorial steps and their shown flags.
#include "game/progress/DataManager.h"

#include "game/progress/TutorialSteps.h"

#include <algorithm>
#include <cstdio>

namespace {

// Sorted by level; a level's steps are shown in table order.
constexpr HelpRow kHelpRows[] = {
    {1, 0, 4, 4, 1, 4, 13, 0, 0, -1, 0},  {1, 1, 6, 2, 2, 7, 2, 1, 1, -1, 0},
    {1, 0, 0, 0, 0, 0, 0, 2, 0, 1, 1},    {1, 0, 0, 0, 0, 0, 0, 3, 1, -1, 1},
    {2, 1, 3, 4, 2, 3, 3, 4, 0, -1, 0},   {2, 2, 5, 2, 3, 6, 2, 5, 1, -1, 0},
    {2, 0, 0, 0, 0, 0, 0, 7, 0, 2, 1},    {3, 4, 5, 3, 3, 4, 5, 8, 1, -1, 0},
    {3, 3, 5, 2, 4, 6, 2, 9, 0, -1, 0},   {3, 0, 0, 0, 0, 0, 0, 10, 1, 3, 1},
    {4, 4, 2, 2, 4, 3, 6, 11, 1, -1, 0},  {4, 0, 0, 0, 0, 0, 0, 12, 0, -1, 1},
    {5, 4, 1, 2, 4, 2, 7, 13, 1, -1, 0},  {5, 4, 2, 2, 4, 3, 6, 14, 0, -1, 0},
    {5, 0, 0, 0, 0, 0, 0, 15, 1, 4, 1},   {6, 1, 4, 4, 1, 4, 8, 16, 1, -1, 0},
    {6, 0, 0, 0, 0, 0, 0, 17, 0, 5, 1},   {8, 4, 4, 3, 3, 5, 1, 18, 1, -1, 0},
    {8, 0, 0, 0, 0, 0, 0, 19, 0, -1, 1},  {11, 0, 0, 0, 4, 2, 14, 20, 1, -1, 1},
    {11, 4, 4, 2, 5, 5, 2, 48, 0, -1, 0}, {11, 0, 0, 0, 0, 0, 0, 21, 1, -1, 1},
    {14, 3, 5, 2, 4, 6, 2, 22, 1, -1, 0}, {16, 0, 0, 0, 0, 0, 0, 23, 1, -1, 1},
    {29, 2, 7, 2, 3, 8, 2, 24, 1, 10, 0}, {35, 0, 0, 0, 0, 0, 0, 25, 1, -1, 1},
    {35, 0, 0, 0, 0, 0, 0, 26, 0, -1, 1}, {37, 0, 0, 0, 0, 0, 0, 27, 1, -1, 1},
    {37, 0, 0, 0, 0, 0, 0, 28, 0, -1, 1}, {38, 0, 0, 0, 0, 0, 0, 29, 1, -1, 1},
    {39, 0, 0, 0, 0, 0, 0, 30, 1, -1, 1}, {40, 0, 0, 0, 0, 0, 0, 31, 1, -1, 1},
    {41, 0, 0, 0, 0, 0, 0, 32, 1, -1, 1}, {41, 0, 0, 0, 0, 0, 0, 33, 0, -1, 1},
    {44, 2, 3, 2, 1, 4, 4, 34, 1, -1, 0}, {44, 0, 0, 0, 0, 0, 0, 35, 1, 13, 1},
    {57, 3, 5, 2, 4, 6, 2, 36, 1, -1, 0}, {57, 0, 0, 0, 0, 0, 0, 37, 1, 12, 1},
    {59, 0, 0, 0, 0, 0, 0, 38, 1, 11, 1}, {67, 0, 0, 0, 0, 0, 0, 39, 1, 14, 1},
    {75, 0, 0, 0, 0, 0, 0, 40, 1, 15, 1}, {81, 0, 0, 0, 0, 0, 0, 41, 1, 16, 1},
    {82, 0, 0, 0, 0, 0, 0, 42, 1, 17, 1}, {99, 0, 0, 0, 0, 0, 0, 43, 1, 18, 1},
};
// Adding or dropping a row stops the build until this number is changed too. A row's place within
// its level is its step number and part of its saved key, so inserting a row before others of the
// same level makes them take over each other's shown flags.
static_assert(sizeof(kHelpRows) / sizeof(kHelpRows[0]) == 44);
// The lookups below stop at the first row of a later level.
static_assert(std::is_sorted(std::begin(kHelpRows), std::end(kHelpRows),
                             [](const HelpRow& a, const HelpRow& b) { return a.level < b.level; }));

// The step-th row of `level` (from 0), or null. The walk stops at the first row of a later
// level, as the table is sorted.
const HelpRow* findHelpRow(int level, int step) {
    int seen = 0;
    for (const HelpRow& row : kHelpRows) {
        if (row.level > level) {
            break;
        }
        // The counter rises only on rows of the wanted level, because the level test comes first.
        // For level 2, step 1, the four rows of level 1 leave it at 0, the first row of level 2
        // compares 0 with 1 and raises it, and the second row matches.
        if (row.level == level && seen++ == step) {
            return &row;
        }
    }
    return nullptr;
}

// Level 11, step 2 gives "help_info_11_2": the level comes first, whereas the public methods take
// the step first. Two ints of the greatest width need 34 bytes with the terminator, so 40 is
// enough.
std::string helpKey(int level, int step) {
    char key[40];
    std::snprintf(key, sizeof key, "help_info_%d_%d", level, step);
    return key;
}

} // namespace

// The span refers to the constant table itself, so it stays valid for the whole run and nothing
// has to be freed.
std::span<const HelpRow> tutorialStepTable() {
    return kHelpRows;
}

int DataManager::getHelpCountByStage(int level) {
    if (level < 0) {
        level = getCurrentStage();
    }
    // Valid steps run from 0 to this count minus 1. Level 11 gives 3; level 7 has no rows and
    // gives 0, the walk ending at the first row of level 8.
    int count = 0;
    for (const HelpRow& row : kHelpRows) {
        if (row.level > level) {
            break;
        }
        count += row.level == level ? 1 : 0;
    }
    return count;
}

bool DataManager::getIfHelpShowed(int step, int level) {
    if (level < 0) {
        level = getCurrentStage();
    }
    // A step that was never recorded reads as not shown. The step is not compared with the table,
    // so a number without a row also gives false unless a flag was saved under it.
    return getBoolForKeyWithDefault(helpKey(level, step).c_str(), false, false);
}

void DataManager::setIfHelpShowed(int step, bool shown, int level) {
    if (level < 0) {
        level = getCurrentStage();
    }
    setBoolForKey(helpKey(level, step).c_str(), shown, false);
    // Each call flushes by itself, so marking several steps means several flushes.
    flush();
}

HELP_INFO* DataManager::getHelpInfo(int step, int level) {
    if (level < 0) {
        level = getCurrentStage();
    }
    // A step past the last row of the level gives null just like a negative one, so a caller can
    // count up from 0 until null comes back.
    const HelpRow* row = step < 0 ? nullptr : findHelpRow(level, step);
    if (!row) {
        return nullptr;
    }
    auto* info = new HELP_INFO();
    // Cells are numbered row by row, nine to a row: column 4, row 5 is 4 + 5 * 9 = 49.
    // HELP_INFO::targetCell relies on this width, moving by 9 for up and down and by 1 for left
    // and right.
    info->cell = row->column + row->row * 9;
    info->moveDirection = row->direction;
    info->maskKind = row->maskKind;
    info->maskCell = row->maskColumn + row->maskRow * 9;
    info->tipId = row->tip;
    info->tipStyle = row->style;
    info->tipPicture = row->picture;
    info->showOkButton = row->ok > 0;
    // The reference from new is handed to the autorelease pool, so a caller that needs the record
    // for longer must retain it.
    info->autorelease();
    return info;
}
