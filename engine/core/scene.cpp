// The scene's objects: creation, the active-in-hierarchy bookkeeping that
// drives waking, enabling and disabling, removal, and queries.
//
// Design note. Components that take part in the per-frame, physics-step and
// late-frame passes sit in three lists in the order they were enabled. A
// disabled component leaves a hole (nullptr) that is compacted at step 8, so
// a pass can run by index while callbacks add and remove components: a
// component added during a pass is appended beyond the pass's end and waits
// for the next one. Removed objects are unlinked and lose their handles at
// once (every Ref reads absent), but their memory is freed only after the
// current pass, so a component that removes its own object can return safely.

#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/assert.h"

namespace islet {

namespace {
const char* const untagged = "Untagged";
bool Findable(const SceneObject& o) {
    return o.isLive() && !o.isRemoved() && o.activeInHierarchy();
}
}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    Clear();
    systemLookups_.clear();
    systems_.clear();
}

void Scene::SetLayers(std::vector<std::string> names) {
    // Keeps "Default" at index 0, the entry LayerName falls back on for an index out of range. A
    // list holding just "Water" becomes Default 0, Water 1.
    if (names.empty() || names.front() != "Default") names.insert(names.begin(), "Default");
    layers_ = std::move(names);
}

int Scene::LayerIndex(const std::string& name) const {
    auto it = std::find(layers_.begin(), layers_.end(), name);
    return it == layers_.end() ? -1 : static_cast<int>(it - layers_.begin());
}

const std::string& Scene::LayerName(int index) const {
    if (index < 0 || index >= static_cast<int>(layers_.size())) return layers_.front();
    return layers_[static_cast<std::size_t>(index)];
}

// --- Creation and the tree --------------------------------------------------

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
    if (parent && (!parent->object().live_ || parent->object().removed_)) {
        ReportMisuse(parent->object(), "CreateObject",
                     "cannot create \"" + name + "\" under " +
                         (parent->object().removed_ ? "a removed object"
                                                    : "a template (use CreateDetached and SetParent to build one)") +
                         "; it is made outside the scene and removed at the end of the frame");
        // The caller still gets an object to fill in, but nothing of it runs and nothing keeps it.
        SceneObject* stray = CreateDetached(std::move(name));
        Remove(*stray);
        return stray;
    }
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* object = owned.get();
    object->ownerSlot_ = owned_.size();
    owned_.push_back(std::move(owned));
    object->live_ = true;
    if (parent) {
        object->transform_.parent_ = parent;
        parent->children_.push_back(&object->transform_);
    } else {
        roots_.push_back(object);
    }
    bool parentActive = !parent || parent->object().activeInHierarchy_;
    object->activeInHierarchy_ = parentActive && object->activeSelf_;
    object->woken_ = object->activeInHierarchy_;
    return object;
}

// The object is owned but not live: adding components or changing its activation runs no hooks
// until Attach or AttachAll brings its tree into the scene.
SceneObject* Scene::CreateDetached(std::string name) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* object = owned.get();
    object->ownerSlot_ = owned_.size();
    owned_.push_back(std::move(owned));
    detached_.push_back(object);
    return object;
}

void Scene::Attach(SceneObject& root, Transform* parent) {
    if (!CanAttach(root, "Attach")) return;
    if (parent && (!parent->object().live_ || parent->object().removed_)) {
        ReportMisuse(root, "Attach",
                     std::string("cannot attach under ") +
                         (parent->object().removed_ ? "a removed object" : "a template") + " (" +
                         parent->object().Path() + "); the tree stays outside the scene");
        return;
    }
    std::erase(detached_, &root);
    std::vector<SceneObject*> subtree;
    CollectSubtree(root, subtree);
    for (SceneObject* o : subtree) o->live_ = true;
    if (parent) {
        root.transform_.parent_ = parent;
        parent->children_.push_back(&root.transform_);
    } else {
        roots_.push_back(&root);
    }
    // Everything of the tree is inactive until now; activation runs the hooks.
    for (SceneObject* o : subtree) o->activeInHierarchy_ = false;
    RefreshActivation(root);
}

void Scene::AttachAll(const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> subtree;
    for (SceneObject* root : roots) {
        if (!CanAttach(*root, "AttachAll")) continue;
        std::size_t first = subtree.size();
        CollectSubtree(*root, subtree);
        for (std::size_t i = first; i < subtree.size(); ++i) subtree[i]->live_ = true;
        roots_.push_back(root);
    }
    std::erase_if(detached_, [](SceneObject* o) { return o->live_; });
    // The objects that come on: active themselves under active parents, in tree order.
    std::vector<SceneObject*> changed;
    for (SceneObject* o : subtree) {
        SceneObject* p = o->parent();
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->activeInHierarchy_);
        if (o->activeInHierarchy_) changed.push_back(o);
    }
    ActivateObjects(changed);
}

bool Scene::CanAttach(SceneObject& root, const char* operation) {
    if (root.scene_ != this) {
        ReportMisuse(root, operation, "the object belongs to another scene");
        return false;
    }
    if (root.removed_) {
        ReportMisuse(root, operation, "the object was removed");
        return false;
    }
    if (root.live_ || root.transform_.parent_) {
        ReportMisuse(root, operation,
                     root.live_ ? "the object is already in the scene"
                                : "only the top of a detached tree can be attached, not a part of it");
        return false;
    }
    return true;
}

bool Scene::Reparent(SceneObject& object, SceneObject* newParent) {
    const char* refusal = nullptr;
    if (object.removed_) {
        refusal = "the object was removed";
    } else if (newParent) {
        if (newParent->scene_ != this)
            refusal = "the new parent belongs to another scene";
        else if (newParent->removed_)
            refusal = "the new parent was removed";
        else if (newParent->transform_.IsChildOf(object.transform_))
            refusal = "an object cannot become a child of itself or of its own children";
        else if (newParent->live_ != object.live_)
            refusal = object.live_
                          ? "an object of the scene cannot move into a template (Clone copies one into the scene)"
                          : "a part of a template cannot move into the scene (Clone or Attach bring it in)";
    }
    if (refusal) {
        std::string where = newParent ? " (" + newParent->Path() + ")" : std::string();
        ReportMisuse(object, "SetParent", refusal + where);
        return false;
    }
    Transform& t = object.transform_;
    if (t.parent_) {
        std::erase(t.parent_->children_, &t);
    } else {
        std::erase(object.live_ ? roots_ : detached_, &object);
    }
    t.parent_ = newParent ? &newParent->transform_ : nullptr;
    if (newParent)
        newParent->transform_.children_.push_back(&t);
    else
        (object.live_ ? roots_ : detached_).push_back(&object);
    RefreshActivation(object);
    return true;
}

// Gives -1 for an object that has a parent, since both lists hold roots only.
int Scene::RootIndex(const SceneObject& object) const {
    const auto& list = object.live_ ? roots_ : detached_;
    auto it = std::find(list.begin(), list.end(), &object);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Scene::CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) const {
    // Depth first, parents before children, children in order.
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        const auto& kids = o->transform_.children_;
        // Pushing in reverse makes the first child pop first. With children A and B, B is pushed
        // before A, so A and its whole branch come out before B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
    }
}

// --- Activation ---------------------------------------------------------------

void Scene::RefreshActivation(SceneObject& object) {
    SceneObject* parent = object.parent();
    bool now = object.activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (!object.live_) {
        // Templates and trees being built keep the flag for their own queries, nothing runs.
        std::vector<SceneObject*> subtree;
        CollectSubtree(object, subtree);
        for (SceneObject* o : subtree) {
            SceneObject* p = o->parent();
            o->activeInHierarchy_ = o->activeSelf_ && (!p || p->activeInHierarchy_);
        }
        return;
    }
    // Descendants depend on this object's flag, so when it does not change, nothing below it
    // changes either.
    if (now == object.activeInHierarchy_) return;

    // The objects whose state changes: this one and the descendants that follow it.
    std::vector<SceneObject*> changed;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // A descendant that is switched off itself was inactive before and stays so; its whole
        // branch is skipped.
        if (o != &object && !o->activeSelf_) continue;
        o->activeInHierarchy_ = now;
        changed.push_back(o);
        const auto& kids = o->transform_.children_;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
    }

    if (now) {
        ActivateObjects(changed);
    } else {
        // Switching off runs in reverse tree order, children before their parents.
        for (auto it = changed.rbegin(); it != changed.rend(); ++it) {
            SceneObject* o = *it;
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.on_) Disable(c);
            }
            // This includes components that were already disabled: Disable alone leaves timed work
            // running, while deactivating the object ends it.
            for (auto& c : o->components_) StopTimedWork(*c);
        }
    }
}

// Works in two passes, waking the components of all these objects before enabling them, so an
// OnEnable can use what another component's OnWake set up. Hooks may add components, hence the
// loops by index, and may switch off or remove the object, hence the checks before each component.
void Scene::ActivateObjects(const std::vector<SceneObject*>& changed) {
    for (SceneObject* o : changed) {
        o->woken_ = true;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            if (o->removed_ || !o->activeInHierarchy_) break;
            Wake(*o->components_[i]);
        }
    }
    for (SceneObject* o : changed) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            if (o->removed_ || !o->activeInHierarchy_) break;
            Component& c = *o->components_[i];
            // A hook of an earlier component may already have enabled or removed this one.
            if (c.enabled_ && !c.on_ && !c.removed_) Enable(c);
        }
    }
}

void Scene::ComponentAdded(Component& c) {
    SceneObject& o = c.object();
    // A component added to an inactive or detached object waits; ActivateObjects wakes it when the
    // object comes on.
    if (!o.live_ || !o.activeInHierarchy_) return;
    Wake(c);
    // OnWake may have disabled or removed the component or switched off its object, so the
    // conditions are read again.
    if (c.enabled_ && !c.on_ && !c.removed_ && o.activeInHierarchy_) Enable(c);
}

void Scene::ComponentEnabledChanged(Component& c) {
    SceneObject& o = c.object();
    // A change made before the component is woken needs no action here, because enabled_ is read
    // again after the waking.
    if (!o.live_ || !o.activeInHierarchy_ || !c.woken_ || c.removed_) return;
    if (c.enabled_ && !c.on_)
        Enable(c);
    else if (!c.enabled_ && c.on_)
        Disable(c);
}

void Scene::Wake(Component& c) {
    if (c.woken_ || c.removed_) return;
    // Set before the hook, so a nested activation cannot run OnWake twice.
    c.woken_ = true;
    Guard(c, "OnWake", [&] { c.OnWake(); });
}

void Scene::Enable(Component& c) {
    c.on_ = true;
    std::uint32_t mask = c.HookMask();
    for (int list = 0; list < 3; ++list) {
        // Bit n of the mask puts the component in list n; a mask of 5 means lists 0 and 2.
        if (!(mask & (1u << list))) continue;
        lists_[list].push_back(&c);
        // The slot is the index plus one, so 0 can mean not listed: the third entry stores 3 and
        // sits at index 2.
        c.listSlot_[list] = static_cast<std::uint32_t>(lists_[list].size());
    }
    // The queued flag keeps a component that is disabled and enabled again before its first frame
    // from being queued twice.
    if (!c.hadFirstFrame_ && !c.queuedFirstFrame_) {
        c.queuedFirstFrame_ = true;
        firstFrameQueue_.emplace_back(&c);
    }
    // The hook comes after the bookkeeping, so an OnEnable that disables its own component finds
    // the list slots to clear.
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
}

void Scene::Disable(Component& c) {
    // The component is marked off and taken out of the lists before OnDisable, so a disable
    // requested inside the hook is not run again.
    c.on_ = false;
    Unlist(c);
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::Unlist(Component& c) {
    for (int list = 0; list < 3; ++list) {
        if (c.listSlot_[list] == 0) continue;
        lists_[list][c.listSlot_[list] - 1] = nullptr;
        c.listSlot_[list] = 0;
        // CompactLists skips a list whose hole count is zero, so each cleared entry has to be
        // counted.
        ++holes_[list];
    }
}

void Scene::StopTimedWork(Component& c) {
    if (!c.hasTimedWork_) return;
    for (auto& s : systems_) s->StopTimedWork(c);
    c.hasTimedWork_ = false;
}

// --- Removal --------------------------------------------------------------------

void Scene::Remove(SceneObject& object, float delaySeconds) {
    if (object.removed_) return;
    // The due time is in scaled time, and a negative delay counts as zero. A delay of 2 requested
    // at time 10 is carried out by the first flush at time 12 or later.
    pendingObjects_.push_back(PendingRemoval{Ref<SceneObject>(&object), time.time + std::max(0.0f, delaySeconds)});
}

void Scene::Remove(Component& component) {
    if (component.removed_) return;
    pendingComponents_.emplace_back(&component);
}

void Scene::RemoveNow(SceneObject& object) {
    if (object.removed_) return;
    // The tree is unlinked and its Refs read absent on return, but the memory stays in
    // deadObjects_ until a flush or Clear empties it.
    DestroyTree(object);
}

void Scene::FlushRemovals() {
    // Removals requested by OnRemove hooks run in the same flush.
    for (std::size_t i = 0; i < pendingComponents_.size(); ++i)
        if (Component* c = pendingComponents_[i].get()) DestroyComponent(*c);
    // Component removals requested from here on, by hooks of the objects destroyed below, stay
    // queued for the next flush.
    pendingComponents_.clear();

    std::size_t keep = 0;
    for (std::size_t i = 0; i < pendingObjects_.size(); ++i) {
        // Copied because DestroyTree can run hooks that append to pendingObjects_ and move its
        // storage.
        PendingRemoval entry = pendingObjects_[i];
        SceneObject* o = entry.object.get();
        if (!o || o->removed_) continue;
        if (entry.due > time.time + 1e-9) {
            // Entries not yet due slide to the front in their order; the resize below cuts off the
            // rest.
            pendingObjects_[keep++] = entry;
            continue;
        }
        DestroyTree(*o);
    }
    pendingObjects_.resize(keep);
    deadComponents_.clear();
    deadObjects_.clear();
}

void Scene::DestroyComponent(Component& c) {
    if (c.removed_) return;
    c.removed_ = true;
    if (c.on_) Disable(c);
    Guard(c, "OnRemove", [&] { c.OnRemove(); });
    StopTimedWork(c);
    SceneObject& o = c.object();
    auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](auto& p) { return p.get() == &c; });
    if (it == o.components_.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    o.components_.erase(it);
    o.componentHooks_ = 0;
    for (const auto& left : o.components_) o.componentHooks_ |= left->HookMask();
    owned->ReleaseHandle();
    deadComponents_.push_back(std::move(owned));
}

void Scene::DestroyTree(SceneObject& root) {
    std::vector<SceneObject*> subtree;
    CollectSubtree(root, subtree);
    // The whole tree is marked before any hook runs, so a hook that asks to remove one of these
    // objects has no effect, and a running ActivateObjects stops at them.
    for (SceneObject* o : subtree) o->removed_ = true;
    // Disable children first, then let every component let go.
    if (root.live_ && root.activeInHierarchy_) {
        for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
            for (auto& c : (*it)->components_)
                if (c->on_) Disable(*c);
    }
    // OnRemove starts once the pass above has disabled the tree. Components that were never woken,
    // or belong to a detached tree, get no OnRemove.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        for (auto& c : (*it)->components_) {
            if (c->removed_) continue;
            c->removed_ = true;
            if (c->on_) Disable(*c);
            if (root.live_ && c->woken_) Guard(*c, "OnRemove", [&] { c->OnRemove(); });
            StopTimedWork(*c);
        }
    }
    // Unlink from the tree.
    Transform& t = root.transform_;
    // Only the root's link is cut; links inside the tree can stay, since all of it goes together.
    if (t.parent_) {
        std::erase(t.parent_->children_, &t);
        t.parent_ = nullptr;
    } else {
        std::erase(root.live_ ? roots_ : detached_, &root);
    }
    // Handles are released after the last hook, so the hooks above can still reach the rest of the
    // tree through Refs.
    for (SceneObject* o : subtree) {
        for (auto& c : o->components_) c->ReleaseHandle();
        o->transform_.ReleaseHandle();
        o->ReleaseHandle();
        Disown(*o);
    }
}

void Scene::Disown(SceneObject& object) {
    if (object.tag != untagged) Untag(object, object.tag);
    std::size_t slot = object.ownerSlot_;
    ISLET_ASSERT(slot < owned_.size() && owned_[slot].get() == &object, "each object is owned once");
    deadObjects_.push_back(std::move(owned_[slot]));
    if (slot + 1 != owned_.size()) {
        owned_[slot] = std::move(owned_.back());
        owned_[slot]->ownerSlot_ = slot;
    }
    owned_.pop_back();
}

void Scene::Clear() {
    for (auto& s : systems_) s->SceneClearing(*this);
    tagged_.clear();
    while (!roots_.empty()) DestroyTree(*roots_.back());
    while (!detached_.empty()) DestroyTree(*detached_.back());
    pendingObjects_.clear();
    pendingComponents_.clear();
    firstFrameQueue_.clear();
    deadComponents_.clear();
    deadObjects_.clear();
    CompactLists();
}

// --- Queries --------------------------------------------------------------------

void Scene::ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive) const {
    std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Everything below an inactive object is inactive too, so the whole branch can be skipped.
        if (!includeInactive && !o->activeInHierarchy_) continue;
        visit(*o);
        const auto& kids = o->transform_.children_;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
    }
}

namespace {

// The first active object in tree order that matches, without walking the rest of the tree.
template <class Match>
SceneObject* FirstActive(const std::vector<SceneObject*>& roots, Match&& match) {
    std::vector<SceneObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        if (match(*o)) return o;
        const auto& kids = o->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
    }
    return nullptr;
}

}  // namespace

SceneObject* Scene::FindWithTag(const std::string& tag) const {
    if (tag == untagged) return FirstActive(roots_, [&](const SceneObject& o) { return o.tag == tag; });
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return nullptr;
    for (SceneObject* o : it->second)
        if (Findable(*o)) return o;
    return nullptr;
}

std::vector<SceneObject*> Scene::FindObjectsWithTag(const std::string& tag) const {
    std::vector<SceneObject*> found;
    FindObjectsWithTag(tag, found);
    return found;
}

void Scene::FindObjectsWithTag(const std::string& tag, std::vector<SceneObject*>& out) const {
    out.clear();
    if (tag == untagged) {
        ForEachObject(
            [&](SceneObject& o) {
                if (o.tag == tag) out.push_back(&o);
            },
            false);
        return;
    }
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return;
    for (SceneObject* o : it->second)
        if (Findable(*o)) out.push_back(o);
}

void Scene::TagChanged(SceneObject& object, const std::string& old) {
    if (old != untagged) Untag(object, old);
    if (object.tag != untagged) tagged_[object.tag.str()].push_back(&object);
}

void Scene::Untag(SceneObject& object, const std::string& tag) {
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return;
    std::erase(it->second, &object);
    if (it->second.empty()) tagged_.erase(it);
}

SceneObject* Scene::Find(const std::string& name) const {
    return FirstActive(roots_, [&](const SceneObject& o) { return o.name == name; });
}

SceneObject* Scene::FindByPath(const std::string& path) const {
    std::string_view rest(path);
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    // For "/Level/Door/Handle" the head is "Level", and "Door/Handle" is left for Transform::Find.
    // Roots may share a name, so a failed search moves on to the next one. Inactive roots are
    // considered too, unlike in Find.
    std::size_t slash = rest.find('/');
    std::string_view head = rest.substr(0, slash);
    for (SceneObject* root : roots_) {
        if (root->name != head) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform_.Find(rest.substr(slash + 1))) return &t->object();
    }
    return nullptr;
}

// --- Faults -----------------------------------------------------------------------

void Scene::ReportFault(const Component& component, const char* callback, const char* what) {
    std::string path = component.object_ ? component.object().Path() : std::string("(no object)");
    log.Error(path + " " + component.TypeName() + "." + callback + ": " + what);
}

void Scene::ReportMisuse(const SceneObject& object, const char* operation, const std::string& what) {
    log.Error(object.Path() + " " + operation + ": " + what);
}

void GuardedEventCall(Component* owner, const std::function<void()>& call) {
    owner->scene().Guard(*owner, "event", call);
}

// --- Loading ------------------------------------------------------------------------

void Scene::SetSceneLoader(SceneLoader loader, int sceneCount) {
    loader_ = std::move(loader);
    sceneCount_ = sceneCount;
}

// Only records the request: RunFrame loads at the end of the frame, and a later call in the same
// frame replaces an earlier one.
void Scene::LoadScene(int index) { pendingLoad_ = index; }

bool Scene::LoadSceneNow(int index) {
    pendingLoad_ = -1;
    if (!loader_ || index < 0 || index >= sceneCount_) {
        log.Error("Scene with build index " + std::to_string(index) + " cannot be loaded");
        ++failedLoads_;
        return false;
    }
    Clear();
    if (loader_(*this, index)) return true;
    ++failedLoads_;
    return false;
}

void Scene::SetCurrentScene(int index, std::string name) {
    buildIndex_ = index;
    sceneName_ = std::move(name);
}

}  // namespace islet
