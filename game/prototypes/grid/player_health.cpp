/*
 * Reaches a health component through the engine's type registry instead of its class: Find picks
 * it by registered type name, and the other functions look its fields up by name on each call. A
 * missing field, or one that is not an int, reads as 0 and ignores writes.
 */
#include "game/prototypes/grid/player_health.h"

#include "engine/data/registry.h"

namespace game::player_health {

namespace {

int* IntField(islet::Component& health, const char* name) {
    const islet::ComponentType& type = health.Type();
    const islet::FieldInfo* field = type.FindField(name);
    // The type check guards the cast below: a field registered as a float gives nullptr instead of
    // being read as an int.
    if (!field || field->type != &islet::FieldTypeOf<int>()) return nullptr;
    return static_cast<int*>(type.FieldAddress(*field, type.self(health)));
}

}  // namespace

islet::Component* Find(islet::SceneObject& holder) {
    for (const auto& c : holder.components())
        if (c->Type().name == "PlayerHP") return c.get();
    return nullptr;
}

int Current(islet::Component& health) {
    int* current = IntField(health, "currentHealth");
    return current ? *current : 0;
}

void SetCurrent(islet::Component& health, int value) {
    if (int* current = IntField(health, "currentHealth")) *current = value;
}

void Heal(islet::Component& health, int heal) {
    // A registered operation takes precedence, so the component's own rule decides; the field
    // arithmetic serves only a type without one.
    if (health.Type().FindOp("Heal")) {
        islet::OpArg arg;
        arg.kind = islet::ArgKind::Int;
        arg.i = heal;
        islet::InvokeOperation(health, "Heal", arg);
        return;
    }
    int* current = IntField(health, "currentHealth");
    int* maximum = IntField(health, "maxHealth");
    if (current && maximum && *current < *maximum) *current += heal;
}

}  // namespace game::player_health
