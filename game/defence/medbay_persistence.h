#pragma once
// MedbayLoad: on a medbay slot; when it is enabled and the store remembers the
// medbay as bought ("Medbay" + id), the slot is unlocked without payment.
// MedbaySave: on the built medbay; marks it bought the first time it is enabled.

#include "game/common/ownership.h"

namespace game {

class MedbayLoad : public OwnershipLoad {
    ISLET_COMPONENT(MedbayLoad)
public:
    const char* KeyPrefix() const override;
    void OnEnable() override { RestoreIfOwned(); }
};

class MedbaySave : public OwnershipSave {
    ISLET_COMPONENT(MedbaySave)
public:
    void OnEnable() override { MarkOwned(); }
};

}  // namespace game
