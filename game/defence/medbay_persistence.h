#pragma once
// MedbayLoad: on a medbay slot; when it is enabled and the store remembers the
// medbay as bought ("Medbay" + id), the slot is unlocked without payment.
// MedbaySave: on the built medbay; marks it bought the first time it is enabled.

#include "game/common/ownership.h"
#include "game/common/pref_keys.h"

namespace game {

class MedbayLoad : public OwnershipLoadWhenEnabled<prefkey::medbay> {
    ISLET_COMPONENT(MedbayLoad)
};

class MedbaySave : public OwnershipSaveWhenEnabled {
    ISLET_COMPONENT(MedbaySave)
};

}  // namespace game
