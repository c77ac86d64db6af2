/*
 * Registers the material asset type with its single colour field.
 */
#include "engine/present/material.h"

#include "engine/data/registry.h"

namespace islet {

ISLET_REGISTER_ASSET(Material, "material") { type.Field("color", &Material::color); }

}  // namespace islet
