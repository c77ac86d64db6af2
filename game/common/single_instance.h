#pragma once
// Shared single instances of the game scene (the ledger, the hub, the buy
// panels): the first live one registers; a newcomer that wakes while a live
// one is registered is removed and the registration stays valid.

#include <fmt/format.h>

#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace game {

// Registers newcomer in instance unless a live one is registered; otherwise removes the
// newcomer's component and logs a warning naming both objects. True when newcomer registered.
template <class T>
bool RegisterSingleInstance(islet::Ref<T>& instance, T& newcomer) {
    T* live = instance.get();
    if (!live || live == &newcomer || live->isRemoved()) {
        instance = &newcomer;
        return true;
    }
    newcomer.scene().log.Warning(fmt::format("a second {} on {} was removed; the {} on {} stays registered",
                                             T::kTypeName, newcomer.object().Path(), T::kTypeName,
                                             live->object().Path()));
    // Disabled first, so the newcomer gets no hooks before its removal at the end of the frame.
    newcomer.SetEnabled(false);
    newcomer.scene().Remove(static_cast<islet::Component&>(newcomer));
    return false;
}

}  // namespace game
