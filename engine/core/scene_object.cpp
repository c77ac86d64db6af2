/*
 * Keeps an object's tag, active flag and component list, and hands each change on to the owning
 * scene. The tag and active setters return early when the value is unchanged and store the new
 * value before calling the scene, so it finds the object already updated. AddComponent reports
 * misuse through the scene and returns nullptr, or, on a removed object, a component already
 * marked removed.
 */
#include "engine/core/scene_object.h"

#include <utility>

#include "engine/core/scene.h"

namespace islet {

ObjectTag& ObjectTag::operator=(std::string value) {
    if (value == value_) return *this;
    // The new tag is in place before TagChanged runs; the old one is passed along because the
    // object no longer holds it.
    std::string old = std::exchange(value_, std::move(value));
    owner_.scene().TagChanged(owner_, old);
    return *this;
}

SceneObject::SceneObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::parent() const {
    Transform* p = transform_.parent();
    return p ? &p->object() : nullptr;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_->RefreshActivation(*this);
}

std::string SceneObject::Path() const {
    std::string path;
    // Walks upward and prepends: Gun under Player gives "/Gun", then "/Player/Gun".
    for (const SceneObject* o = this; o; o = o->parent()) path.insert(0, "/" + o->name);
    return path;
}

const std::string& SceneObject::layerName() const { return scene_->LayerName(layer); }

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) {
        scene_->ReportMisuse(*this, "AddComponent", "no component given");
        return nullptr;
    }
    if (component->object_) {
        scene_->ReportMisuse(*this, "AddComponent",
                             std::string(component->TypeName()) + " is already on " + component->object_->Path());
        // Its object owns it: deleting it here would free it twice.
        (void)component.release();
        return nullptr;
    }
    Component* added = component.get();
    added->object_ = this;
    components_.push_back(std::move(component));
    // GetComponent<T> can return nullptr from this mask alone, without looking at the list, so the
    // mask must grow with every component added.
    componentHooks_ |= added->HookMask();
    if (removed_) {
        // It goes with the object: nothing of it runs and no Ref reaches it, but the caller's pointer stays valid
        // until the end of the frame.
        scene_->ReportMisuse(*this, "AddComponent",
                             std::string("the object was removed; ") + added->TypeName() + " goes with it");
        added->removed_ = true;
        added->ReleaseHandle();
        return added;
    }
    scene_->ComponentAdded(*added);
    return added;
}

}  // namespace islet
