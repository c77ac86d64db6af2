/*
 * Runs a tap in two stages: first the operation bound by name in content, looked up on the
 * target's type at the moment of the tap, then the listeners that code has added. A failure in the
 * first stage is logged and does not stop the second. Both stages sit behind one check of
 * isTappable.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/present/op_argument.h"

namespace islet {

ISLET_REGISTER(Button) {
    type.Field("interactable", &Button::interactable)
        .Field("target", &Button::target)
        .Field("op", &Button::op)
        .Field("argument", &Button::argument)
        .Field("image", &Button::image)
        .Field("normalColor", &Button::normalColor)
        .Field("disabledColor", &Button::disabledColor)
        .Op("OnTap", &Button::OnTap);
}

int Button::AddListener(std::function<void()> f) {
    listeners_.emplace_back(nextListener_, std::move(f));
    return nextListener_++;
}

// An id that is unknown or already removed matches nothing, and ids count up from 1 without reuse,
// so an old id does not drop a newer listener.
void Button::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

Image* Button::targetImage() const { return image ? image.get() : GetComponent<Image>(); }

void Button::OnTap() {
    if (!isTappable()) return;
    if (!op.empty()) {
        Component* receiver = target.get();
        if (!receiver) {
            scene().log.Error("Button " + object().Path() + ": no target for \"" + op + "\"");
        } else {
            // The lookup comes first because info->arg decides how the argument text is converted,
            // and info is null for an unknown name.
            const OpInfo* info = receiver->Type().FindOp(op);
            OpArg arg;
            std::string error;
            if (!info) {
                scene().log.Error("Button " + object().Path() + ": " + receiver->TypeName() + " has no operation \"" + op + "\"");
            } else if (!ParseOpArgument(info->arg, argument, arg)) {
                scene().log.Error("Button " + object().Path() + ": \"" + argument + "\" does not fit " + op);
            } else if (!InvokeOperation(*receiver, op, arg, &error)) {
                scene().log.Error("Button " + object().Path() + ": " + error);
            }
        }
    }
    // A listener may add or remove listeners: call the ones there were at the tap.
    auto calls = listeners_;
    for (auto& [id, call] : calls) call();
}

}  // namespace islet
