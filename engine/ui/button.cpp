#include "engine/ui/button.h"

#include <algorithm>
#include <charconv>

#include "engine/core/scene.h"

namespace islet {
namespace {

// Converts the button's argument text to what the operation takes; false when it does not fit.
bool ParseArgument(ArgKind kind, const std::string& text, OpArg& arg) {
    arg.kind = kind;
    const char* end = text.data() + text.size();
    switch (kind) {
        case ArgKind::None: return true;
        case ArgKind::String: arg.s = text; return true;
        case ArgKind::Bool:
            if (text == "true" || text == "1") arg.b = true;
            else if (text == "false" || text == "0" || text.empty()) arg.b = false;
            else return false;
            return true;
        case ArgKind::Int: {
            if (text.empty()) return true;
            auto [at, ec] = std::from_chars(text.data(), end, arg.i);
            return ec == std::errc() && at == end;
        }
        case ArgKind::Float: {
            if (text.empty()) return true;
            auto [at, ec] = std::from_chars(text.data(), end, arg.f);
            return ec == std::errc() && at == end;
        }
    }
    return false;
}

}  // namespace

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
            const OpInfo* info = receiver->Type().FindOp(op);
            OpArg arg;
            std::string error;
            if (!info) {
                scene().log.Error("Button " + object().Path() + ": " + receiver->TypeName() + " has no operation \"" + op + "\"");
            } else if (!ParseArgument(info->arg, argument, arg)) {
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
