/*
 * Registers the animation graph and the records nested in it under field names, and finds a state
 * by name. A graph holds its parameters and states by value, and each state holds its own
 * conditions and events. Conditions refer to parameters by name.
 */
#include "engine/present/animation_graph.h"

namespace islet {

ISLET_REGISTER_RECORD(AnimationParameter) {
    type.Field("name", &AnimationParameter::name).Field("kind", &AnimationParameter::kind).Field("value", &AnimationParameter::value);
}

ISLET_REGISTER_RECORD(AnimationCondition) {
    type.Field("parameter", &AnimationCondition::parameter)
        .Field("test", &AnimationCondition::test)
        .Field("threshold", &AnimationCondition::threshold);
}

ISLET_REGISTER_RECORD(AnimationEvent) {
    type.Field("time", &AnimationEvent::time).Field("op", &AnimationEvent::op).Field("argument", &AnimationEvent::argument);
}

ISLET_REGISTER_RECORD(AnimationState) {
    type.Field("name", &AnimationState::name)
        .Field("clip", &AnimationState::clip)
        .Field("length", &AnimationState::length)
        .Field("speed", &AnimationState::speed)
        .Field("loop", &AnimationState::loop)
        .Field("interruptible", &AnimationState::interruptible)
        .Field("conditions", &AnimationState::conditions)
        .Field("events", &AnimationState::events);
}

ISLET_REGISTER_ASSET(AnimationGraph, "animation_graph") {
    type.Field("parameters", &AnimationGraph::parameters).Field("states", &AnimationGraph::states);
}

// Scans in list order, so of two states with one name the first wins. The pointer leads into
// states and goes stale when that vector changes.
const AnimationState* AnimationGraph::FindState(const std::string& name) const {
    for (const AnimationState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace islet
