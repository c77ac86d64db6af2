#pragma once
// Scene: owns the objects of the running game and runs the frame.
//
// One frame (frame.cpp), in this order:
//   1. input latches              6. animation, tweens, navigation advance
//   2. physics steps              7. late-frame work
//   3. first frames               8. removals take effect
//   4. per-frame work             9. the window draws
//   5. routines and timed calls  10. end of frame: end-of-frame routines,
//                                     their removals, a requested scene load
//
// Waking and enabling run at once when an object becomes active in the
// hierarchy: every component of the subtree wakes (parents first), then every
// enabled component is enabled. Switching off disables children first.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/system.h"
#include "engine/core/time.h"

namespace islet {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Time time;
    Random random;
    Log log;

    // Layers: named per game; index 0 is "Default".
    void SetLayers(std::vector<std::string> names);
    const std::vector<std::string>& layerNames() const { return layers_; }
    int LayerIndex(const std::string& name) const;  // -1 when unknown
    const std::string& LayerName(int index) const;

    // --- Objects ---------------------------------------------------------
    // A live, active object under parent (or at the root); empty, so nothing wakes yet. Under a template or a
    // removed parent the misuse is logged and the object is made outside the scene, removed at the frame's end.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // An object outside the running scene (templates, trees being built): nothing of it runs.
    SceneObject* CreateDetached(std::string name);
    // Makes a detached tree part of the running scene under parent; if it is active it wakes and is enabled now.
    // Anything but the top of a detached tree of this scene, or a parent outside the scene, is logged and refused.
    void Attach(SceneObject& root, Transform* parent);
    // Attaches detached trees at the top level together: every one wakes before any is enabled (scene loads).
    void AttachAll(const std::vector<SceneObject*>& roots);
    const std::vector<SceneObject*>& roots() const { return roots_; }
    const std::vector<SceneObject*>& detachedRoots() const { return detached_; }
    std::size_t objectCount() const { return owned_.size(); }

    // Removal at the end of this frame (step 8), after delaySeconds of scaled time, or at once.
    void Remove(SceneObject& object, float delaySeconds = 0);
    void Remove(Component& component);
    void RemoveNow(SceneObject& object);
    // Removes every object, live and detached, at once.
    void Clear();

    // --- Queries (objects active in the hierarchy, tree order) -----------
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // By tag the order is the order in which the objects took the tag, and the cost grows with the
    // number of objects that carry it, not with the scene ("Untagged" walks the tree).
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindObjectsWithTag(const std::string& tag) const;
    // The same into out (cleared first), which keeps its memory from call to call.
    void FindObjectsWithTag(const std::string& tag, std::vector<SceneObject*>& out) const;
    // The first active object with this name.
    SceneObject* Find(const std::string& name) const;
    // Visits every live object in tree order (parents before children).
    void ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive = true) const;
    // The object at a path of names from the root ("/Hud/Joystick"), active or not.
    SceneObject* FindByPath(const std::string& path) const;

    // --- Systems ---------------------------------------------------------
    System& AddSystem(std::unique_ptr<System> system);
    // The first system that is a T. Each type's answer is kept until a system is added: components ask for
    // their systems many times a frame.
    template <class T>
    T* GetSystem() const {
        const std::size_t slot = SystemSlot<T>();
        if (slot < systemLookups_.size() && systemLookups_[slot].known) return static_cast<T*>(systemLookups_[slot].system);
        T* found = nullptr;
        for (const auto& s : systems_)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        if (slot >= systemLookups_.size()) systemLookups_.resize(slot + 1);
        systemLookups_[slot] = {found, true};
        return found;
    }
    template <class T, class... Args>
    T& GetOrAddSystem(Args&&... args) {
        if (T* existing = GetSystem<T>()) return *existing;
        return static_cast<T&>(AddSystem(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    // --- Frame -----------------------------------------------------------
    // Runs one whole frame of deltaTime unscaled seconds.
    void RunFrame(float deltaTime);
    // Runs one physics step on its own: components' physics steps, then the simulation.
    void RunPhysicsStep();
    // Called at step 9 of every frame.
    void SetDrawCallback(std::function<void()> draw) { draw_ = std::move(draw); }

    // --- Scene loading ---------------------------------------------------
    // Builds the scene of a build index into this scene; false when it cannot.
    using SceneLoader = std::function<bool(Scene&, int buildIndex)>;
    void SetSceneLoader(SceneLoader loader, int sceneCount);
    // Requests a load by build index; it takes effect at the end of the frame.
    void LoadScene(int buildIndex);
    // Clears and loads at once (start-up, tools).
    bool LoadSceneNow(int buildIndex);
    int buildIndex() const { return buildIndex_; }
    int sceneCount() const { return sceneCount_; }
    // Loads that could not be done (a bad index or content that does not load), since the scene was made.
    int failedLoads() const { return failedLoads_; }
    const std::string& sceneName() const { return sceneName_; }
    void SetCurrentScene(int buildIndex, std::string name);

    // --- Fault containment -------------------------------------------------
    // Runs a callback of a component; a fault is logged with its path and the callback's name.
    template <class F>
    void Guard(const Component& component, const char* callback, F&& call) noexcept {
        try {
            call();
        } catch (const std::exception& e) {
            ReportFault(component, callback, e.what());
        } catch (...) {
            ReportFault(component, callback, "unknown fault");
        }
    }
    void ReportFault(const Component& component, const char* callback, const char* what);
    // Logs game code's misuse of an engine operation on an object, which then does nothing: path, operation, why.
    void ReportMisuse(const SceneObject& object, const char* operation, const std::string& what);

    // Used by Transform and SceneObject. Reparent refuses (logged, false) what would break the tree.
    bool Reparent(SceneObject& object, SceneObject* newParent);
    int RootIndex(const SceneObject& object) const;
    void RefreshActivation(SceneObject& object);
    // Wakes every component of these newly active objects, then enables them (parents first).
    void ActivateObjects(const std::vector<SceneObject*>& changed);
    void ComponentAdded(Component& component);
    void ComponentEnabledChanged(Component& component);
    // Used by ObjectTag: object's tag has changed from old.
    void TagChanged(SceneObject& object, const std::string& old);

private:
    enum List { kFrameList = 0, kPhysicsList = 1, kLateList = 2 };

    bool CanAttach(SceneObject& root, const char* operation);
    void Wake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void Unlist(Component& c);
    void StopTimedWork(Component& c);
    void RunList(List list, void (Component::*hook)(), const char* name);
    void CompactLists();
    void RunFirstFrames();
    void FlushRemovals();
    void DestroyTree(SceneObject& root);
    void DestroyComponent(Component& c);
    void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) const;
    void Disown(SceneObject& object);
    template <class F>
    void ForEachSystem(F&& call);

    void Untag(SceneObject& object, const std::string& tag);

    std::vector<std::string> layers_{"Default"};
    // Every object of the scene (live or not) with a tag other than "Untagged", by tag.
    std::unordered_map<std::string, std::vector<SceneObject*>> tagged_;
    std::vector<std::unique_ptr<SceneObject>> owned_;
    std::vector<SceneObject*> roots_;
    std::vector<SceneObject*> detached_;
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;

    std::vector<Component*> lists_[3];
    std::size_t holes_[3] = {0, 0, 0};
    std::vector<Ref<Component>> firstFrameQueue_;
    std::vector<Ref<Component>> firstFrameBatch_;

    struct PendingRemoval {
        Ref<SceneObject> object;
        double due;
    };
    std::vector<PendingRemoval> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;

    std::vector<std::unique_ptr<System>> systems_;
    // GetSystem's answers by type (SystemSlot); cleared when a system is added.
    struct SystemLookup {
        void* system = nullptr;
        bool known = false;
    };
    mutable std::vector<SystemLookup> systemLookups_;
    static std::size_t NewSystemSlot();
    template <class T>
    static std::size_t SystemSlot() {
        static const std::size_t slot = NewSystemSlot();
        return slot;
    }
    std::vector<System*> stageSystems_;  // the systems one frame stage walks (frame.cpp)
    std::function<void()> draw_;
    double physicsAccumulator_ = 0;

    SceneLoader loader_;
    int sceneCount_ = 0;
    int buildIndex_ = -1;
    int pendingLoad_ = -1;
    int failedLoads_ = 0;
    std::string sceneName_;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    std::vector<const SceneObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty() && !found) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (!includeInactive && !o->activeInHierarchy()) continue;
        found = o->GetComponent<T>();
        const auto& kids = o->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
    }
    return found;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (const SceneObject* root : roots_) {
        auto some = root->GetComponentsInChildren<T>(includeInactive);
        found.insert(found.end(), some.begin(), some.end());
    }
    return found;
}

}  // namespace islet
