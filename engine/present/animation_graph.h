#pragma once
// AnimationGraph: the states an animation controller moves between (an asset,
// shared by every controller that names it).
//
// Every frame the controller picks its state: the first state in the list
// whose conditions all hold (a state without conditions always holds, so put
// the resting state last; when nothing holds at the start, the last state
// plays, and later the current state keeps playing). A state that is not interruptible plays to the end
// of its clip before the choice is made again. A trigger that a chosen state
// tests is used up when that state is entered.
//
// Events sit at times within a state's clip and call an operation by name
// (with an optional argument) on the controller's object, or failing that on
// the nearest parent that has it: enemies strike and shoot this way. A
// looping clip calls its events again on every loop.

#include <string>
#include <vector>

#include "engine/data/asset.h"
#include "engine/data/registry.h"

namespace islet {

enum class AnimationParameterKind { Bool, Trigger, Float, Int };
ISLET_ENUM(AnimationParameterKind, {"Bool", 0}, {"Trigger", 1}, {"Float", 2}, {"Int", 3})

struct AnimationParameter {
    ISLET_RECORD(AnimationParameter)
    std::string name;
    AnimationParameterKind kind = AnimationParameterKind::Bool;
    float value = 0;  // bools and triggers: 0 or 1; ints: whole numbers
};

// If and IfNot test a bool or trigger; the others compare a float or int with threshold.
enum class ConditionTest { If, IfNot, Greater, Less, Equals, NotEqual };
ISLET_ENUM(ConditionTest, {"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5})

struct AnimationCondition {
    ISLET_RECORD(AnimationCondition)
    std::string parameter;
    ConditionTest test = ConditionTest::If;
    float threshold = 0;
};

struct AnimationEvent {
    ISLET_RECORD(AnimationEvent)
    float time = 0;  // seconds into the clip
    std::string op;
    std::string argument;
};

struct AnimationState {
    ISLET_RECORD(AnimationState)
    std::string name;
    std::string clip;   // the clip the window plays; empty shows the rest pose
    float length = 1;   // seconds of the clip at speed 1
    float speed = 1;
    bool loop = true;
    bool interruptible = true;
    std::vector<AnimationCondition> conditions;
    std::vector<AnimationEvent> events;
};

class AnimationGraph : public Asset {
    ISLET_ASSET(AnimationGraph)
public:
    std::vector<AnimationParameter> parameters;  // with their starting values
    std::vector<AnimationState> states;

    // The state with this name, or nullptr.
    const AnimationState* FindState(const std::string& name) const;
};

}  // namespace islet
