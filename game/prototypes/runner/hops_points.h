#pragma once
// HopsPoints: a score trigger of the runner: each time a collider tagged
// "Player" enters it, the run's score grows by 10.

#include "engine/core/component.h"

namespace game {

class HopsPoints : public islet::Component {
  ISLET_COMPONENT(HopsPoints)

private:
  void OnTriggerEnter(const islet::Collider &other) override;
};

} // namespace game
