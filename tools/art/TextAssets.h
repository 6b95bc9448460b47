#pragma once

#include "tools/art/Catalogue.h"

#include <string>

// Catalogue entries that are data rather than pictures: the particle effect property lists.
namespace art {

std::string textAsset(const CatalogueEntry& entry);

} // namespace art
