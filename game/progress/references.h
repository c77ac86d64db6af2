#pragma once
// References: the shared table of slime colour materials.

#include "engine/core/component.h"
#include <vector>

#include "engine/core/ref.h"
#include "engine/data/asset.h"

namespace islet {
class Material;
}

namespace game {

class References : public islet::Component {
    ISLET_COMPONENT(References)
public:
    // The last table that woke.
    static islet::Ref<References> Instance;

    // The slime colours; stored farm slimes come back in a random one of them.
    std::vector<islet::AssetRef<islet::Material>> slimeMats;

private:
    void OnWake() override;
};

}  // namespace game
