#pragma once
// References: the shared table of slime colour materials.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class References : public islet::Component {
    ISLET_COMPONENT(References)
public:
    // The last table that woke.
    static islet::Ref<References> Instance;

private:
    void OnWake() override;
};

}  // namespace game
