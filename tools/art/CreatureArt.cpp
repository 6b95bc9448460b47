#include "tools/art/Recipes.h"

namespace art {

void registerCreatureRecipes() {}

} // namespace art
