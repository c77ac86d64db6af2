#pragma once
// AnimationController: plays the states of an AnimationGraph on its object,
// driven by named parameters, and calls the graph's events (see
// animation_graph.h). Controllers advance at step 6 of the frame, before
// tweens; a disabled controller stands still and calls nothing.
//
// Reading or writing a parameter the controller does not have reads false or
// 0, changes nothing and logs one warning per name.
//
// After advancing, the inverse-kinematics pass calls OnInverseKinematics(0)
// on every enabled component of the object; those set the goals of the feet
// and hands here, and the window poses the limbs toward them.

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/registry.h"
#include "engine/present/animation_graph.h"

namespace islet {

enum class IkGoal { LeftFoot, RightFoot, LeftHand, RightHand };
ISLET_ENUM(IkGoal, {"LeftFoot", 0}, {"RightFoot", 1}, {"LeftHand", 2}, {"RightHand", 3})

struct IkTarget {
    ISLET_RECORD(IkTarget)
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float positionWeight = 0;  // 0 keeps the animated pose, 1 reaches the goal
    float rotationWeight = 0;
};

class AnimationController : public Component {
    ISLET_COMPONENT(AnimationController)
public:
    AssetRef<AnimationGraph> graph;
    float speed = 1;     // multiplies every state's speed
    bool ikPass = true;  // whether the inverse-kinematics pass runs
    // The parameters and their values now: the graph's are merged in when the controller wakes
    // (or first advances or is used after graph is set), keeping values already here.
    std::vector<AnimationParameter> parameters;
    std::string state;      // the state playing, empty before the first advance
    float stateTime = 0;    // seconds into the state's clip (speeds applied)
    std::array<IkTarget, 4> ikGoals;  // by IkGoal

    bool GetBool(const std::string& name);
    void SetBool(const std::string& name, bool value);
    float GetFloat(const std::string& name);
    void SetFloat(const std::string& name, float value);
    int GetInteger(const std::string& name);
    void SetInteger(const std::string& name, int value);
    // A trigger stays set until a state that tests it is entered, or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;

    // Enters a state now, from the start of its clip; false when the graph has no such state.
    bool Play(const std::string& stateName);
    // Fraction of the clip played: 0..1 for a single play, counting up through the loops of a looping one.
    float normalizedTime() const;

    void SetIkPosition(IkGoal goal, const Vec3& position) { ikGoals[Index(goal)].position = position; }
    void SetIkRotation(IkGoal goal, const Quat& rotation) { ikGoals[Index(goal)].rotation = rotation; }
    void SetIkPositionWeight(IkGoal goal, float weight);
    void SetIkRotationWeight(IkGoal goal, float weight);
    const IkTarget& ikGoal(IkGoal goal) const { return ikGoals[Index(goal)]; }

    // Picks the state, moves its clip on by deltaTime seconds, calls its events, runs the IK pass.
    void Advance(float deltaTime);

private:
    void OnWake() override { MergeGraphParameters(); }
    void OnEnable() override;
    void MergeGraphParameters();
    static std::size_t Index(IkGoal goal) { return static_cast<std::size_t>(goal); }
    AnimationParameter* Find(const std::string& name, const char* use);
    bool Holds(const AnimationState& s) const;
    bool TestsSetTrigger(const AnimationState& s) const;
    void Enter(const AnimationState& s);
    void CallEvents(const AnimationState& s, float from, float to);
    void CallEvent(const AnimationEvent& e);
    void WarnOnce(const std::string& key, const std::string& text);

    struct DueEvent {
        float at;
        std::size_t index;
    };
    std::vector<DueEvent> due_;  // reused each advance
    const AnimationGraph* merged_ = nullptr;  // the graph whose parameters are in the list
    bool entered_ = false;  // the state began this advance: events at its start are due
    std::vector<std::string> warned_;
};

}  // namespace islet
