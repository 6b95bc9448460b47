#include "tools/art/Recipes.h"

namespace art {

void registerEffectRecipes() {}

} // namespace art
