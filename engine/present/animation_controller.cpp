/*
 * Plays animation graphs: once a frame the scene's system advances its enabled controllers in
 * turn. An advance may enter the first state in graph order whose conditions hold, then moves the
 * clip time, calls the events it passed and runs the inverse-kinematics hooks. Parameters of every
 * kind keep their value as a float, and entering a state resets the triggers it tests. Events and
 * hooks can change the controller or its object while it advances, so enabled flags, state and
 * list sizes are checked again after them.
 */
#include "engine/present/animation_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/present/op_argument.h"

namespace islet {
namespace {

// The controllers of a scene in the order they were first enabled.
class AnimationSystem : public System {
public:
    int order() const override { return 10; }
    std::vector<Ref<AnimationController>> controllers;

    void Advance(Scene& scene, float deltaTime) override {
        std::erase_if(controllers, [](const Ref<AnimationController>& c) { return !c.get(); });
        // An event may enable another controller: it joins from the next frame.
        const std::size_t count = controllers.size();
        for (std::size_t i = 0; i < count; ++i) {
            // The reference is resolved at each step, since the events of an earlier controller
            // may have removed this one.
            AnimationController* c = controllers[i].get();
            if (!c || !c->isActiveAndEnabled()) continue;
            scene.Guard(*c, "Advance", [&] { c->Advance(deltaTime); });
        }
    }
};

}  // namespace

ISLET_REGISTER_RECORD(IkTarget) {
    type.Field("position", &IkTarget::position)
        .Field("rotation", &IkTarget::rotation)
        .Field("positionWeight", &IkTarget::positionWeight)
        .Field("rotationWeight", &IkTarget::rotationWeight);
}

ISLET_REGISTER(AnimationController) {
    type.Field("graph", &AnimationController::graph)
        .Field("speed", &AnimationController::speed)
        .Field("ikPass", &AnimationController::ikPass)
        .Field("parameters", &AnimationController::parameters)
        .Field("state", &AnimationController::state)
        .Field("stateTime", &AnimationController::stateTime)
        .Field("ikGoals", &AnimationController::ikGoals)
        .Op("SetTrigger", &AnimationController::SetTrigger)
        .Op("ResetTrigger", &AnimationController::ResetTrigger)
        .Op("Play", &AnimationController::Play);
}

// Comparing with merged_ makes repeated calls cheap, so every parameter access can start here. A
// name already in the list keeps its value: one set to 3 stays 3 though the graph says 1.
// Parameters from an earlier graph stay too.
void AnimationController::MergeGraphParameters() {
    if (graph.get() == merged_) return;
    merged_ = graph.get();
    if (!merged_) return;
    for (const AnimationParameter& p : merged_->parameters)
        if (!HasParameter(p.name)) parameters.push_back(p);
}

// A disabled controller stays in the list, so enabling it again must not add a second entry, or it
// would advance twice a frame. It also keeps its place in the order.
void AnimationController::OnEnable() {
    auto& list = scene().GetOrAddSystem<AnimationSystem>().controllers;
    if (std::none_of(list.begin(), list.end(), [this](const Ref<AnimationController>& c) { return c.get() == this; }))
        list.push_back(this);
}

// The key, not the text, decides what counts as a repeat; its leading word keeps a parameter and a
// state of the same name apart.
void AnimationController::WarnOnce(const std::string& key, const std::string& text) {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    scene().log.Warning(text);
}

// The pointer leads into the parameters vector, so use it before anything can add to the list. The
// use argument only completes the warning.
AnimationParameter* AnimationController::Find(const std::string& name, const char* use) {
    MergeGraphParameters();
    for (AnimationParameter& p : parameters)
        if (p.name == name) return &p;
    WarnOnce("parameter " + name, "AnimationController " + object().Path() + " has no parameter \"" + name + "\" to " + use);
    return nullptr;
}

bool AnimationController::HasParameter(const std::string& name) const {
    return std::any_of(parameters.begin(), parameters.end(), [&](const AnimationParameter& p) { return p.name == name; });
}

bool AnimationController::GetBool(const std::string& name) {
    AnimationParameter* p = Find(name, "read");
    return p && p->value != 0;
}

void AnimationController::SetBool(const std::string& name, bool value) {
    if (AnimationParameter* p = Find(name, "set")) p->value = value ? 1.0f : 0.0f;
}

float AnimationController::GetFloat(const std::string& name) {
    AnimationParameter* p = Find(name, "read");
    return p ? p->value : 0.0f;
}

void AnimationController::SetFloat(const std::string& name, float value) {
    if (AnimationParameter* p = Find(name, "set")) p->value = value;
}

int AnimationController::GetInteger(const std::string& name) {
    AnimationParameter* p = Find(name, "read");
    // Rounds to the nearest whole number, halves away from zero: 2.5 reads as 3 and -2.5 as -3.
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}

void AnimationController::SetInteger(const std::string& name, int value) {
    // Whole numbers up to 16777216 in size pass through the float unchanged.
    if (AnimationParameter* p = Find(name, "set")) p->value = static_cast<float>(value);
}

// A trigger is set like a bool; what sets it apart is that Enter clears it.
void AnimationController::SetTrigger(const std::string& name) { SetBool(name, true); }

void AnimationController::ResetTrigger(const std::string& name) { SetBool(name, false); }

void AnimationController::SetIkPositionWeight(IkGoal goal, float weight) {
    ikGoals[Index(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}

void AnimationController::SetIkRotationWeight(IkGoal goal, float weight) {
    ikGoals[Index(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

// Ignores the state's conditions and whether the current state is interruptible. Naming the state
// already playing restarts it.
bool AnimationController::Play(const std::string& stateName) {
    const AnimationState* s = graph ? graph->FindState(stateName) : nullptr;
    if (!s) {
        WarnOnce("state " + stateName, "AnimationController " + object().Path() + " has no state \"" + stateName + "\"");
        return false;
    }
    Enter(*s);
    return true;
}

float AnimationController::normalizedTime() const {
    const AnimationState* s = graph ? graph->FindState(state) : nullptr;
    if (!s || s->length <= 0) return 0;
    // A looping clip of 2 seconds at stateTime 5 gives 2.5, halfway through its third loop.
    return stateTime / s->length;
}

// All conditions must hold, so a state without any always does and hides the states after it in
// the graph. A condition on a parameter that is not in the list fails without a warning.
bool AnimationController::Holds(const AnimationState& s) const {
    for (const AnimationCondition& c : s.conditions) {
        auto it = std::find_if(parameters.begin(), parameters.end(), [&](const AnimationParameter& p) { return p.name == c.parameter; });
        if (it == parameters.end()) return false;
        float v = it->value;
        bool ok = false;
        switch (c.test) {
            case ConditionTest::If: ok = v != 0; break;
            case ConditionTest::IfNot: ok = v == 0; break;
            case ConditionTest::Greater: ok = v > c.threshold; break;
            case ConditionTest::Less: ok = v < c.threshold; break;
            case ConditionTest::Equals: ok = v == c.threshold; break;
            case ConditionTest::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Tells Advance whether a fresh trigger asks for a finished state to play again.
bool AnimationController::TestsSetTrigger(const AnimationState& s) const {
    for (const AnimationCondition& c : s.conditions)
        for (const AnimationParameter& p : parameters)
            if (p.name == c.parameter && p.kind == AnimationParameterKind::Trigger && p.value != 0) return true;
    return false;
}

// Clearing the tested triggers makes one SetTrigger good for one entry. With entered_ set,
// CallEvents counts an event at the very start of the clip as due.
void AnimationController::Enter(const AnimationState& s) {
    state = s.name;
    stateTime = 0;
    entered_ = true;
    for (const AnimationCondition& c : s.conditions)
        for (AnimationParameter& p : parameters)
            if (p.name == c.parameter && p.kind == AnimationParameterKind::Trigger) p.value = 0;
}

void AnimationController::Advance(float deltaTime) {
    MergeGraphParameters();
    if (graph && !graph->states.empty()) {
        const AnimationState* current = graph->FindState(state);
        // A single play is held at its length once it gets there, so reaching the length marks the
        // end. A looping state never finishes, and if it is not interruptible this method does not
        // leave it for another.
        bool finished = current && !current->loop && stateTime >= current->length;
        if (!current || current->interruptible || finished) {
            const AnimationState* chosen = nullptr;
            for (const AnimationState& s : graph->states)
                if (Holds(s)) {
                    chosen = &s;
                    break;
                }
            // Choosing the current state again normally lets it run on. It restarts only when it
            // has finished and a trigger it tests is set: a 0.5 second hit that has ended plays
            // again on a new hit. With no current state and no match, the last state of the graph
            // is the fallback.
            if (chosen && (chosen != current || (finished && TestsSetTrigger(*chosen)))) Enter(*chosen);
            else if (!current && !chosen) Enter(graph->states.back());
        }
        if (const AnimationState* s = graph->FindState(state)) {
            float from = stateTime;
            float to = stateTime + deltaTime * speed * s->speed;
            if (!s->loop) to = std::min(to, std::max(s->length, 0.0f));
            // Time never runs backward, so a negative speed stands still. For a single play of
            // length 1, a step from 0.95 to 1.05 is first cut to 1.
            stateTime = std::max(to, from);
            CallEvents(*s, from, stateTime);
        }
        entered_ = false;
    }
    // Checked again because an event may have just disabled the controller.
    if (!ikPass || !isActiveAndEnabled()) return;
    // By index: a hook may add a component, which then takes part from the next frame.
    const auto& components = object().components();
    const std::size_t count = components.size();
    // The second bound covers a hook that removes components and shortens the list.
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->isActiveAndEnabled()) scene().Guard(*c, "OnInverseKinematics", [c] { c->OnInverseKinematics(0); });
    }
}

// Calls the events whose times fall in (from, to] of the clip, or [from, to] when the state
// has just begun; a looping clip's events recur every length seconds.
void AnimationController::CallEvents(const AnimationState& s, float from, float to) {
    // An empty step still matters: a state entered with a deltaTime of 0 calls its events at time
    // 0.
    if (s.events.empty() || to < from) return;
    // Taken out while the events run, so a nested advance cannot disturb this list.
    std::vector<DueEvent> due;
    due.swap(due_);
    due.clear();
    const bool fromIncluded = entered_;
    for (std::size_t i = 0; i < s.events.size(); ++i) {
        float e = s.events[i].time;
        // A loop of no length is treated as a single play, since the loop count below divides by
        // the length.
        if (!s.loop || s.length <= 0) {
            if ((fromIncluded ? e >= from : e > from) && e <= to) due.push_back({e, i});
            continue;
        }
        e = std::clamp(e, 0.0f, s.length);
        // k is the first loop in which the event is due. With length 2, an event at 0.5 and from
        // at 2.5, floor(1) + 1 gives 2, so it comes next at 4.5; the call at 2.5 belonged to the
        // step before.
        double k = fromIncluded ? std::ceil((from - e) / s.length) : std::floor((from - e) / s.length) + 1;
        // For a state just entered, an event at the clip's end gives ceil(-1), which would place
        // it at time 0 instead of at the end.
        k = std::max(k, 0.0);
        // A frame longer than many loops calls each event at most a few times, not without end.
        for (int n = 0; n < 16 && e + k * s.length <= to; ++n, k += 1) due.push_back({static_cast<float>(e + k * s.length), i});
    }
    // Loops mix the events, so they are sorted by time; the index keeps events of equal time in
    // the graph's order.
    std::sort(due.begin(), due.end(), [](const DueEvent& a, const DueEvent& b) { return a.at != b.at ? a.at < b.at : a.index < b.index; });
    const AnimationState* playing = &s;
    for (const DueEvent& d : due) {
        // An event may switch the controller off or send it to another state: the rest wait.
        if (!isActiveAndEnabled() || state != playing->name) break;
        CallEvent(s.events[d.index]);
    }
    due.clear();
    // Hands the emptied buffer back, so the next advance reuses its memory.
    if (due_.empty()) due_.swap(due);
}

// Searches from the object up through its parents and stops at the first level that has the
// operation, where every enabled component offering it is called.
void AnimationController::CallEvent(const AnimationEvent& e) {
    for (SceneObject* o = &object(); o; o = o->parent()) {
        const auto& components = o->components();
        const std::size_t count = components.size();
        bool found = false;
        for (std::size_t i = 0; i < count && i < components.size(); ++i) {
            Component* c = components[i].get();
            const OpInfo* op = c->isActiveAndEnabled() ? c->Type().FindOp(e.op) : nullptr;
            if (!op) continue;
            // Set before the argument is parsed, so a bad argument gets its own warning and does
            // not send the search on to the parents.
            found = true;
            OpArg arg;
            if (!ParseOpArgument(op->arg, e.argument, arg)) {
                WarnOnce("argument " + e.op, "Animation event " + e.op + " of " + object().Path() + ": \"" + e.argument +
                                                 "\" does not fit the operation");
                continue;
            }
            InvokeOperation(*c, e.op, arg);
        }
        if (found) return;
    }
    WarnOnce("event " + e.op, "Animation event " + e.op + " of " + object().Path() + ": nothing on the object or its parents has this operation");
}

}  // namespace islet
