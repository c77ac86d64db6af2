/*
 * Registers the two medbay components on their ownership bases, without fields.
 */
#include "game/defence/medbay_persistence.h"

#include "engine/data/registry.h"

namespace game {

ISLET_REGISTER(MedbayLoad) {
    type.Base<OwnershipLoad>();
}
ISLET_REGISTER(MedbaySave) {
    type.Base<OwnershipSave>();
}

}  // namespace game
