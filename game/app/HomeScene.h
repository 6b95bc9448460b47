#pragma once

namespace engine {
class Scene;
}

// The home screen every exit leads to: the title's start button, a level's home button. One
// function, so the whole game changes its home in one place.
engine::Scene* createWorldMapScene();

// Makes the home screen the running scene; false when it cannot be built.
bool showWorldMap();
