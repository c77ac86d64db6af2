#pragma once
// fadeText: fades the text label on its object in, holds it for 2 s, then
// fades it out. The clock's announcements use it.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace islet {
class TextLabel;
}

namespace game {

class fadeText : public islet::Component {
    ISLET_COMPONENT(fadeText)
public:
    // Fades this object's label in over 1 s, holds it 2 s, then fades it out over 1 s. Stops the
    // fades of this component still running, so the new one alone moves the alpha.
    void FadeTextIn();
    // Fades this object's label out over 1 s, after stopping the fades still running.
    void FadeTextOut();
    // Alpha from 0 up by frame time / t each frame until it reaches 1, a 2 s hold, then the fade out.
    islet::Routine FadeTextToFullAlpha(float t, islet::Ref<islet::TextLabel> i);
    // Alpha from 1 down by frame time / t each frame until it reaches 0.
    islet::Routine FadeTextToZeroAlpha(float t, islet::Ref<islet::TextLabel> i);
};

}  // namespace game
