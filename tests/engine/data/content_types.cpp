/*
 * Registers the content tests' types, tying the names used in content files to members and to
 * callable operations. Gadget's callbacks also log to a recorder shared by all gadgets, so a test
 * can check when loading wakes them.
 */
#include "tests/engine/data/content_types.h"

namespace islet::testing {

ISLET_REGISTER_ASSET(Paint, "paint") {
    type.Field("color", &Paint::color).Field("shine", &Paint::shine);
}

ISLET_REGISTER_RECORD(Volley) {
    type.Field("count", &Volley::count).Field("delay", &Volley::delay).Field("spawnPoint", &Volley::spawnPoint);
}

ISLET_REGISTER(Gadget) {
    type.Field("count", &Gadget::count)
        .Field("speed", &Gadget::speed)
        .Field("armed", &Gadget::armed)
        .Field("label", &Gadget::label)
        .Field("mood", &Gadget::mood)
        .Field("size", &Gadget::size)
        .Field("offset", &Gadget::offset)
        .Field("turn", &Gadget::turn)
        .Field("tint", &Gadget::tint)
        .Field("target", &Gadget::target)
        .Field("anchor", &Gadget::anchor)
        .Field("partner", &Gadget::partner)
        .Field("anything", &Gadget::anything)
        .Field("paint", &Gadget::paint)
        .Field("items", &Gadget::items)
        .Field("slots", &Gadget::slots)
        .Field("waves", &Gadget::waves)
        .Field("spawn", &Gadget::spawn)
        .Op("Bump", &Gadget::Bump)
        .Op("AddCount", &Gadget::AddCount);
}

void Gadget::OnWake() {
    // The recorder is static and null until a test sets it; without one, gadgets run silently.
    // Entries carry the object's name, which tells several gadgets apart.
    if (recorder) recorder->Add(object().name + ".OnWake");
}
void Gadget::OnEnable() {
    if (recorder) recorder->Add(object().name + ".OnEnable");
}
void Gadget::OnFirstFrame() {
    if (recorder) recorder->Add(object().name + ".OnFirstFrame");
}

ISLET_REGISTER(Ruler) {
    // The unary plus turns the lambda into a plain function pointer. The rule is strict, so a
    // length of 0 is refused as well as a negative one.
    type.Field(
        "length", &Ruler::length, +[](const float& length) { return length > 0; }, "a length is more than 0");
}

ISLET_REGISTER(Marker) {
    type.Field("id", &Marker::id).Field("next", &Marker::next);
}

}  // namespace islet::testing
