#pragma once

#include <string>
#include <vector>

class GameBase;

// What must hold on the board after every frame, whatever the rules did during it:
// - every piece and cell code decodes (known piece type and colour, known cell kinds);
// - a piece stands only on a cell that may hold one (never on a hole);
// - no piece is both in an animated move and marked as come to rest;
// - no goal counter is negative or beyond its target;
// - every piece marked busy has busy time left to run.
// Debug and sanitizer builds run it at the end of every frame of the rules engine; the board
// tests run it after every frame they step.
namespace BoardCheck {

// One line per broken rule, naming the cell or goal slot; empty when the board is sound.
std::vector<std::string> problems(const GameBase& base);

// Debug and sanitizer builds: logs every problem and stops the program when there is one.
// Release builds: does nothing.
void expectSound(const GameBase& base);

} // namespace BoardCheck
