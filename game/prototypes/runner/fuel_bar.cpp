/*
 * Drives the fuel slider and its fill colour from the run's shared score. OnFirstFrame sets the
 * slider's top, and OnFrame then moves the value and recolours the fill from the result.
 */
#include "game/prototypes/runner/fuel_bar.h"

#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/ui/gradient.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/prototypes/runner/crossroad.h"

namespace game {

using namespace islet;

ISLET_REGISTER(FuelBar) {
  type.Field("slider", &FuelBar::slider)
      .Field("Gradient", &FuelBar::Gradient)
      .Field("fill", &FuelBar::fill)
      .Field("Consumpsion", &FuelBar::Consumpsion)
      .Op("SetFuel", &FuelBar::SetFuel);
}

namespace {
constexpr float kMaxFuel = 150;
constexpr float kDrainPerFrame = 2;
} // namespace

void FuelBar::SetFuel(int fuel) {
  if (Slider *bar = slider.get())
    bar->SetValue(static_cast<float>(fuel));
}

void FuelBar::OnFirstFrame() {
  if (Slider *bar = slider.get())
    bar->SetMaxValue(kMaxFuel);
}

void FuelBar::OnFrame() {
  Slider *bar = slider.get();
  if (!bar)
    return;
  if (Consumpsion) {
    // The step ignores frame time: a full bar of 150 is empty after 75 frames.
    bar->SetValue(bar->value() - kDrainPerFrame);
  } else {
    // Closes a deltaTime share of the gap: with 0.02 s frames, a gap of 50 shrinks by 1.
    bar->SetValue(Lerp(bar->value(), Crossroad::score, scene().time.deltaTime));
  }
  if (Image *image = fill.get())
    if (const islet::Gradient *colours = Gradient.get())
      image->color = colours->Evaluate(bar->normalizedValue());
}

} // namespace game
