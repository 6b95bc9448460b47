#include "tools/art/Recipes.h"

namespace art {

void registerMapRecipes() {}

} // namespace art
