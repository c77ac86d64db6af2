#include "apps/islet/menu_start.h"

#include "engine/data/registry.h"
#include "engine/input/input_actions.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"

namespace islet::app {
namespace {

Component* FindEnabled(Scene& scene, const ComponentType& type) {
    Component* found = nullptr;
    scene.ForEachObject(
        [&](SceneObject& object) {
            for (const auto& c : object.components())
                if (!found && c->enabled() && type.isInstance(*c)) found = c.get();
        },
        false);
    return found;
}

// The menu's continue button, or nullptr when it has none.
const Button* ContinueButton(Component& menu, const ComponentType& type) {
    const FieldInfo* field = type.FindField("loadButton");
    if (!field || field->type != &FieldTypeOf<Ref<Button>>()) return nullptr;
    return static_cast<const Ref<Button>*>(field->address(type.self(menu)))->get();
}

}  // namespace

std::string StartFromMenu(Scene& scene) {
    const ComponentType* type = Registry::Get().FindComponent("MenuManager");
    Component* menu = type ? FindEnabled(scene, *type) : nullptr;
    if (!menu) return {};
    // The menu greys out Continue when nothing is stored. A menu without that button cannot say, so a
    // store that holds anything is continued: a new game would delete it.
    const Button* continueButton = ContinueButton(*menu, *type);
    bool goOn = continueButton ? continueButton->interactable : !Prefs::Of(scene).Entries().empty();
    // Through the input layer, so that a recording of the run holds the press.
    if (!CallOperation(*menu, goOn ? "LoadGame" : "NewGame", OpArg{}, "islet play"))
        return "the menu cannot be passed (see the log)";
    return goOn ? "continuing the stored game" : "starting a new game";
}

}  // namespace islet::app
