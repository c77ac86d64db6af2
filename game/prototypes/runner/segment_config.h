#pragma once
// SegmentConfig: colours a track segment's pickups and zones. Its three
// groups of objects get the three colours in a shuffled order, so any group
// may get any colour; each object is configured as a pickup when it carries
// one and as a zone otherwise.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/prototypes/runner/block_color.h"

namespace game {

class SegmentConfig : public islet::Component {
    ISLET_COMPONENT(SegmentConfig)
public:
    std::array<BlockColor, 3> colors{BlockColor::Blue, BlockColor::Green, BlockColor::Red};
    std::vector<islet::Ref<islet::SceneObject>> placeholderRed;         // group 0
    std::vector<islet::Ref<islet::SceneObject>> placeholderBlue;        // group 1
    std::vector<islet::Ref<islet::SceneObject>> placeholderGreen;       // group 2
    std::array<std::vector<islet::Ref<islet::SceneObject>>, 3> pieces;  // the groups, filled on the first frame

private:
    void OnFirstFrame() override;
};

}  // namespace game
