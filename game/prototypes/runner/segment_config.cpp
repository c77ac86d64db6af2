/*
 * Deals three colours out to three groups of objects, once, on the first frame. The groups are
 * gathered into one array, the colour array is shuffled, and group i then hands colors[i] to each
 * of its objects through Config. Colours must be shuffled before the loop, as Config takes the
 * colour at that moment.
 */
#include "game/prototypes/runner/segment_config.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "game/prototypes/runner/pickup_collision.h"
#include "game/prototypes/runner/randomizer.h"
#include "game/prototypes/runner/zone_collision.h"

namespace game {

using namespace islet;

ISLET_REGISTER(SegmentConfig) {
    type.Field("colors", &SegmentConfig::colors)
        .Field("placeholderRed", &SegmentConfig::placeholderRed)
        .Field("placeholderBlue", &SegmentConfig::placeholderBlue)
        .Field("placeholderGreen", &SegmentConfig::placeholderGreen)
        .Field("pieces", &SegmentConfig::pieces);
}

void SegmentConfig::OnFirstFrame() {
    // Replaces whatever pieces held before; the position here decides which shuffled colour a
    // group gets.
    pieces = {placeholderRed, placeholderBlue, placeholderGreen};
    Randomizer::Randomize(colors, scene().random);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (const Ref<SceneObject>& held : pieces[i]) {
            SceneObject* o = held.get();
            if (!o) continue;
            // An object carrying both components is configured as a pickup only. Unset references
            // were skipped above.
            if (auto* pickup = o->GetComponent<PickupCollision>()) {
                pickup->Config(colors[i]);
            } else if (auto* zone = o->GetComponent<ZoneCollision>()) {
                zone->Config(colors[i]);
            } else {
                // Neither a pickup nor a zone: it keeps its looks, and the segment goes on without it.
                scene().log.Error(o->Path() +
                                  ": a coloured group of SegmentConfig holds neither a PickupCollision "
                                  "nor a ZoneCollision; it is left uncoloured");
            }
        }
    }
}

}  // namespace game
