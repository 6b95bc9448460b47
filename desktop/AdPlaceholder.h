#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace engine {
class Node;
}

namespace desktop {

// The desktop's stand-in for the phone's banner ad: a grey strip saying "Ad" where the ad
// network's banner would show, `height` design units high across the screen's width, at the
// bottom ("BOTTOM") or the top ("TOP") of a screen of `screen`. Auto-released.
engine::Node* createBannerPlaceholder(const std::string& position, const engine::Size& screen,
                                      float height);

// Asks the host's stand-in ad network whether a banner was asked for and, when so, draws the
// placeholder over every scene from now on (the director's notification node). True when a
// placeholder is shown.
bool showBannerPlaceholder();

} // namespace desktop
