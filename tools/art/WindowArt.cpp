#include "tools/art/Recipes.h"

namespace art {

void registerWindowRecipes() {}

} // namespace art
