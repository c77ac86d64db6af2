#pragma once
// FuelBar: the runner's fuel gauge. Its slider runs from 0 to 150; each frame
// it either drains by 2 (while consuming) or eases toward the run's score,
// and the fill image takes the gradient's colour at the slider's place.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"

namespace islet {
class Gradient;
class Image;
class Slider;
} // namespace islet

namespace game {

class FuelBar : public islet::Component {
  ISLET_COMPONENT(FuelBar)
public:
  islet::Ref<islet::Slider> slider;
  islet::AssetRef<islet::Gradient> Gradient;
  islet::Ref<islet::Image> fill;
  bool Consumpsion = false; // draining: 2 a frame, whatever the frame time

  // The slider's value becomes fuel (within its range).
  void SetFuel(int fuel);

private:
  void OnFirstFrame() override;
  void OnFrame() override;
};

} // namespace game
