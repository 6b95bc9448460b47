#pragma once

namespace engine {
class Scene;
}

// The home screen the title's start button opens: a new world map centred on the newest
// level unlocked. One function, so the title's way home is named in one place.
engine::Scene* createWorldMapScene();
