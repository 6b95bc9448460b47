#pragma once

// Connects the world map to the screens above it: a level button opens the level start
// window, its play button the game scene; the map drops the last level's board and honours
// the win window's "next"; home from a level returns to a new map centred on the level just
// played. Called once at start-up, after the saved data is loaded. The exit dialog is the
// application's to connect (WorldScene::links().openExitWindow).
void installWorldSceneLinks();
