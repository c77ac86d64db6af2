#include "game/progress/fade_text.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/ui/text_label.h"

namespace game {

using islet::NextFrame;
using islet::Ref;
using islet::Routine;
using islet::TextLabel;

namespace {
constexpr double holdSeconds = 2;
constexpr float fadeSeconds = 1;
}  // namespace

ISLET_REGISTER(fadeText) {
    type.Op("FadeTextIn", &fadeText::FadeTextIn).Op("FadeTextOut", &fadeText::FadeTextOut);
}

// A fade still running would pull the same alpha the other way every frame (an announcement that
// comes while the last one fades out would never show), so a new fade ends the old ones first.
void fadeText::FadeTextIn() {
    StopAllRoutines();
    StartRoutine(FadeTextToFullAlpha(fadeSeconds, GetComponent<TextLabel>()));
}

void fadeText::FadeTextOut() {
    StopAllRoutines();
    StartRoutine(FadeTextToZeroAlpha(fadeSeconds, GetComponent<TextLabel>()));
}

// The alpha is not clamped: a label that overshoots stays above 1 until the fade out sets it to 1.
Routine fadeText::FadeTextToFullAlpha(float t, Ref<TextLabel> i) {
    if (!i) co_return;
    i->color.a = 0;
    // The reference is tested again after each wait, since the label may be gone by the next
    // frame. With t at 1, frames of 0.02 s need about 50 steps.
    while (i && i->color.a < 1) {
        i->color.a += scene().time.deltaTime / t;
        co_await NextFrame();
    }
    if (!i) co_return;
    co_await islet::Seconds(holdSeconds);
    StartRoutine(FadeTextToZeroAlpha(fadeSeconds, GetComponent<TextLabel>()));
}

Routine fadeText::FadeTextToZeroAlpha(float t, Ref<TextLabel> i) {
    if (!i) co_return;
    i->color.a = 1;
    while (i && i->color.a > 0) {
        // The last step can leave alpha slightly below 0, which ends the loop.
        i->color.a -= scene().time.deltaTime / t;
        co_await NextFrame();
    }
}

}  // namespace game
