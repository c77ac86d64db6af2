#pragma once
// Button: a tappable rectangle. A tap calls the operation named in content
// (op on the component target, with argument converted to what op takes) and
// then every listener added by code, only while the button is interactable
// and active. Its image is tinted normalColor, or disabledColor when it is
// not interactable.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/registry.h"
#include "engine/ui/image.h"

namespace islet {

class Button : public Component {
    ISLET_COMPONENT(Button)
public:
    bool interactable = true;
    Ref<Component> target;  // whose operation a tap calls ("/Menu/Manager#MenuManager")
    std::string op;         // the operation's name; empty calls none
    std::string argument;   // for an operation that takes an int, float, bool or string
    Ref<Image> image;       // the image to tint; the Image on this object when unset
    Color normalColor = Color::White();
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Calls f on every tap after the bound operation; returns an id for RemoveListener.
    int AddListener(std::function<void()> f);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    // The tint the window multiplies into the image's colour.
    Color tint() const { return interactable ? normalColor : disabledColor; }
    // The image that shows this button, or nullptr.
    Image* targetImage() const;
    // Whether a tap would do something now.
    bool isTappable() const { return interactable && isActiveAndEnabled(); }

    void OnTap() override;

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace islet
