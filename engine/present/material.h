#pragma once
// Material: a named surface colour shared by every renderer that uses it.
// Changing a material's colour changes it for all of them at once.

#include "engine/core/color.h"
#include "engine/data/asset.h"
#include "engine/data/registry.h"

namespace islet {

class Material : public Asset {
    ISLET_ASSET(Material)
public:
    Color color = Color::White();
};

}  // namespace islet
