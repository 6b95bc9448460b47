#pragma once

// The built-in tutorial-step table (game/progress/DataManagerHelp.cpp), sorted by level; a
// level's steps are shown in table order. `DataManager::getHelpInfo` copies one row into a
// HELP_INFO.

#include <span>

struct HelpRow {
    int level;
    int column;
    int row;
    int direction;
    int maskColumn;
    int maskRow;
    int maskKind;
    int tip;
    int style;
    int picture;
    int ok;
};

std::span<const HelpRow> tutorialStepTable();
