#pragma once
// Components, an asset and a record used by the content tests.

#include <array>
#include <string>
#include <vector>

#include "engine/data/registry.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {

// Angry is 5 rather than 1, so its value differs from its position in the list.
enum class Mood { Calm, Angry = 5 };
ISLET_ENUM(Mood, {"Calm", 0}, {"Angry", 5})

class Paint : public Asset {
    ISLET_ASSET(Paint)
public:
    Color color{1, 1, 1, 1};
    float shine = 0;
};

struct Volley {
    ISLET_RECORD(Volley)
    int count = 0;
    float delay = 0;
    Ref<SceneObject> spawnPoint;
};

// Every kind of field, and a hook log.
class Gadget : public Component {
    ISLET_COMPONENT(Gadget)
public:
    int count = 0;
    float speed = 1;
    bool armed = false;
    std::string label;
    Mood mood = Mood::Calm;
    Vec2 size{0, 0};
    Vec3 offset{0, 0, 0};
    Quat turn{1, 0, 0, 0};
    Color tint{1, 1, 1, 1};
    Ref<SceneObject> target;
    Ref<Transform> anchor;
    Ref<Gadget> partner;
    Ref<Component> anything;
    AssetRef<Paint> paint;
    std::vector<Ref<SceneObject>> items;
    std::array<int, 3> slots{0, 0, 0};
    std::vector<Volley> waves;
    Ref<SceneObject> spawn;

    // Shared by all gadgets, so a new one can log hooks that run before the test holds a pointer
    // to it.
    static inline Recorder* recorder = nullptr;
    int taps = 0;

    void Bump() { ++count; }
    void AddCount(int n) { count += n; }
    void OnWake() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnTap() override { ++taps; }
};

// A field with a rule that a file's value must keep.
class Ruler : public Component {
    ISLET_COMPONENT(Ruler)
public:
    float length = 1;
};

// A plain second type, for "#Type" picks.
class Marker : public Component {
    ISLET_COMPONENT(Marker)
public:
    int id = 0;
    Ref<Marker> next;
};

}  // namespace islet::testing
