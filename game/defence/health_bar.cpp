/*
 * Drives a slider and its fill image from whole-number health. SetMaxHealth writes both widgets at
 * once, while SetHealth just records a goal that OnFrame then approaches. The goal and the easing
 * switch are public, so an owner such as PlayerHP can also set them directly.
 */
#include "game/defence/health_bar.h"

#include "engine/core/color.h"
#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/ui/gradient.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

namespace game {

using islet::Color;

namespace {
// How fast the bar closes on its target: a fraction of the gap per second.
constexpr float easeRate = 3;
}  // namespace

ISLET_REGISTER(HealthBar) {
    type.Field("slider", &HealthBar::slider)
        .Field("gradient", &HealthBar::gradient)
        .Field("fill", &HealthBar::fill)
        .Field("currentValue", &HealthBar::currentValue)
        .Field("setHealth", &HealthBar::setHealth)
        .Op("SetMaxHealth", &HealthBar::SetMaxHealth)
        .Op("SetHealth", &HealthBar::SetHealth);
}

// Leaves currentValue alone: while easing is on, the caller must set it too, or OnFrame pulls the
// slider back toward the old goal.
void HealthBar::SetMaxHealth(int health) {
    if (islet::Slider* s = slider.get()) {
        s->SetMaxValue(static_cast<float>(health));
        s->SetValue(static_cast<float>(health));
    }
    if (islet::Image* image = fill.get()) image->color = gradient ? gradient->Evaluate(1) : Color::White();
}

void HealthBar::SetHealth(int health) {
    setHealth = true;
    currentValue = static_cast<float>(health);
}

void HealthBar::OnFrame() {
    if (!setHealth) return;
    const float step = scene().time.deltaTime * easeRate;
    islet::Slider* s = slider.get();
    if (!s) return;
    // At 0.02 s a frame, step is 0.06: a gap of 50 closes by 3, then by 2.82.
    s->SetValue(islet::Lerp(s->value(), currentValue, step));
    if (islet::Image* image = fill.get()) {
        const Color toward = gradient ? gradient->Evaluate(s->normalizedValue()) : Color::White();
        image->color = Color::Lerp(image->color, toward, step);
    }
}

}  // namespace game
