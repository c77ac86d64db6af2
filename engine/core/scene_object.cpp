/*
 * Switches an object on or off, follows its parent links and takes ownership of components.
 * SetActive and AddComponent change the object's own state first, then hand over to the Scene,
 * which does the waking and enabling.
 */
#include "engine/core/scene_object.h"

#include "engine/core/assert.h"
#include "engine/core/scene.h"

namespace islet {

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
    for (const SceneObject* o = this; o; o = o->parent()) path.insert(0, "/" + o->name);
    return path;
}

const std::string& SceneObject::layerName() const { return scene_->LayerName(layer); }

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    ISLET_ASSERT(component && !component->object_, "add a new component to one object only");
    Component* added = component.get();
    // The back pointer and list entry come before ComponentAdded, since a component waking there
    // may already call GetComponent.
    added->object_ = this;
    components_.push_back(std::move(component));
    scene_->ComponentAdded(*added);
    return added;
}

}  // namespace islet
