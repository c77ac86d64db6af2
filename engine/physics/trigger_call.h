#pragma once
// TriggerCall: scene data's answer to "when something enters here": when a
// collider with the tag enters this object's trigger volume, it switches on
// the objects of activate and those at the paths of activatePaths (looked up
// in the scene at that moment, so a template can name the scene's objects),
// then calls op on target. With once set it answers the first entry only.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace islet {

class TriggerCall : public Component {
    ISLET_COMPONENT(TriggerCall)
public:
    std::string tag = "Player";              // whose entry counts; empty: anyone's
    std::vector<Ref<SceneObject>> activate;  // switched on
    std::vector<std::string> activatePaths;  // scene paths of objects switched on ("/Canvas/LoseScreen")
    Ref<Component> target;                   // whose operation is called
    std::string op;                          // empty calls none
    bool once = true;
    bool answered = false;  // an entry was answered

private:
    void OnTriggerEnter(const Collider& other) override;
};

}  // namespace islet
