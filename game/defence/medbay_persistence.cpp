#include "game/defence/medbay_persistence.h"

#include "engine/data/registry.h"
#include "game/common/pref_keys.h"

namespace game {

ISLET_REGISTER(MedbayLoad) {
    type.Base<OwnershipLoad>();
}
ISLET_REGISTER(MedbaySave) {
    type.Base<OwnershipSave>();
}

const char* MedbayLoad::KeyPrefix() const {
    return prefkey::medbay;
}

}  // namespace game
