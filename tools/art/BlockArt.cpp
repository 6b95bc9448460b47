#include "tools/art/Recipes.h"

namespace art {

void registerBlockRecipes() {}

} // namespace art
