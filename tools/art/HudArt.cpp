#include "tools/art/Recipes.h"

namespace art {

void registerHudRecipes() {}

} // namespace art
