/*
 * Feeds small C++ snippets to ReadClassLayouts as raw strings and compares the result with
 * hand-written expectations. The first test is a table that looks at field names, access and
 * opt-out marks alone, flattened into short strings by Describe. The other two read one snippet
 * each and check other parts of a layout: name, bases, line numbers, macros, public functions and
 * public statics. No source is read from disk and the tests share no state; the file names passed
 * in are mere labels.
 */
#include "tests/layout/class_layout.h"

#include <gtest/gtest.h>

namespace islet::testing {
namespace {

// "name" for a public field, "-name" for a non-public one, "name!" for one carrying the opt-out comment.
std::vector<std::string> Describe(const ClassLayout& layout) {
    std::vector<std::string> out;
    // The two marks sit on either side of the name, so both can show at once: a private field with
    // the opt-out comment would read "-name!". In the cases below `due_` becomes "-due_" and
    // `velocity` becomes "velocity!".
    for (const FieldDecl& f : layout.fields) out.push_back((f.isPublic ? "" : "-") + f.name + (f.notSaved ? "!" : ""));
    return out;
}

// To cover another construct, add a row with its source and the fields expected from it. Order
// counts, because the vectors are compared element by element. Line numbers are not checked here.
TEST(ClassLayout, ReadsTheDataMembersOfTheHouseStyle) {
    struct Case {
        const char* name;
        const char* source;
        std::vector<std::string> fields;
    } cases[] = {
        {"component with initialisers, references and containers",
         R"(
class SlimeFarmHandler : public islet::Component {
    ISLET_COMPONENT(SlimeFarmHandler)
public:
    islet::Ref<SlimeFarmLoad> load;
    int slimeCapacity = 0;
    islet::Vec3 center{0, 0.5f, 0};
    std::vector<islet::Ref<islet::SceneObject>> slimesInBarn;
    std::map<std::string, int> byName = {{"a", 1}, {"b", 2}};
    std::array<IkTarget, 4> ikGoals;

    void Collect();
    islet::Routine RandomPoint(islet::Ref<islet::SceneObject> go);
    void OnCollisionBegin(const islet::Collision& collision) override;
};)",
         {"load", "slimeCapacity", "center", "slimesInBarn", "byName", "ikGoals"}},
        {"the component macro leaves the body private",
         R"(
class Hidden : public Component {
    ISLET_COMPONENT(Hidden)
    int counter_ = 0;
public:
    float speed = 1;
};)",
         {"-counter_", "speed"}},
        {"statics, using, friends, templates and functions with bodies are no fields",
         R"(
class Hub : public Component {
    ISLET_COMPONENT(Hub)
public:
    static islet::Ref<Hub> Instance;
    static constexpr int kMost{4};
    using Handler = std::function<void()>;
    friend bool operator==(const Hub& a, const Hub& b) { return &a == &b; }
    template <class T>
    T* Find() const { return nullptr; }
    bool CanSpawnEnemy() const { return enemiesSpawned < enemySpawnCount; }
    int enemiesSpawned = 0;
    Hub() = default;
    ~Hub() override;
    explicit operator bool() const { return true; }
    [[nodiscard]] int Count() const;
    int enemySpawnCount = 0;
};)",
         {"enemiesSpawned", "enemySpawnCount"}},
        {"several declarators, callables, arrays and bit-fields",
         R"(
class Probe : public Component {
    ISLET_COMPONENT(Probe)
public:
    std::function<void(Probe&)> onWake, onEnable{}, onFrame = nullptr;
    std::function<void()> onTap = [] { DoNothing(); };
    int slots[3] = {0, 0, 0};
    unsigned flags : 4;
    mutable int reads = 0;
};)",
         {"onWake", "onEnable", "onFrame", "onTap", "slots", "flags", "reads"}},
        {"nested types are skipped, a field of a nested type is kept",
         R"(
class Controller : public Component {
    ISLET_COMPONENT(Controller)
public:
    enum class Mode { Idle, Run };
    struct Step {
        float at;
        int index;
    };
    Mode mode = Mode::Idle;
    std::vector<Step> steps;
private:
    struct Due {
        float at;
    } due_;
};)",
         {"mode", "steps", "-due_"}},
        {"literals and comments that look like code",
         R"(
struct Texts {
    std::string open = "{ not a block; ";  // a comment with { braces;
    /* int ghost = 0; */
    char quote = '"';
    int big = 1'000'000;
    std::string close = "}";
};)",
         {"open", "quote", "big", "close"}},
        {"the opt-out comment, on the line or just above it, needs a reason",
         R"(
class Mover : public Component {
    ISLET_COMPONENT(Mover)
public:
    float speed = 1;
    Vec3 velocity{0, 0, 0};  // not saved: rebuilt from the body every step
    // not saved: a cache of the path, recomputed on load
    std::vector<Vec3> path;
    int unexplained = 0;  // not saved:
};)",
         {"speed", "velocity!", "path!", "unexplained"}},
        {"a constructor's initialiser list with braces",
         R"(
struct Collision {
    Collision(const Collider& other, const Vec3& p) : collider(other), point{p} {}
    const Collider& collider;
    Vec3 point;
};)",
         {"collider", "point"}},
        {"preprocessor lines",
         R"(
#define ISLET_WIDE(Name) \
    int Name##Count = 0;
struct Plain {
#if defined(WIDE)
    int wide = 0;
#endif
    int narrow = 0;
};)",
         {"wide", "narrow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ClassLayout> layouts = ReadClassLayouts(c.source, "case.h");
        // Calling front() on an empty vector is undefined, so a row that yields no class ends the
        // whole test here and the rows after it do not run.
        ASSERT_FALSE(layouts.empty());
        // Only the first layout is compared. The Controller row also defines the nested Step and
        // Due, which get layouts of their own; the outer class is expected ahead of them.
        EXPECT_EQ(Describe(layouts.front()), c.fields);
    }
}

TEST(ClassLayout, ReadsNamesBasesLinesAndMacros) {
    std::vector<ClassLayout> layouts = ReadClassLayouts(R"(namespace game {
enum class Kind { A, B };
class BoxCollider final : public islet::Collider, private Helper<int, 2> {
    ISLET_COMPONENT(BoxCollider)
public:
    Vec3 size{1, 1, 1};
    ColliderShape shape() const override;
    void Resize(const Vec3& to) { size = to; }
    bool operator==(const BoxCollider& other) const;
    struct Inner {
        ISLET_RECORD(Inner)
        int x = 0;
    };
};
}  // namespace game
)",
                                                        "box.h");
    // `enum class Kind` must yield no layout in spite of its `class` keyword, while the nested
    // Inner gets its own, after the class around it. The indexing below relies on this count,
    // hence the ASSERT.
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts[0].name, "BoxCollider");
    EXPECT_EQ(layouts[0].line, 3);
    // `islet::Collider` loses its qualifier, and the comma inside `Helper<int, 2>` must not split
    // that base in two.
    EXPECT_EQ(layouts[0].bases, (std::vector<std::string>{"Collider", "Helper"}));
    EXPECT_TRUE(layouts[0].Invokes("ISLET_COMPONENT"));
    // Checked first because the next line dereferences the pointer.
    ASSERT_NE(layouts[0].FindField("size"), nullptr);
    EXPECT_EQ(layouts[0].FindField("size")->line, 6);
    // A declaration and a function with a body both count, but `operator==` is not listed.
    EXPECT_EQ(layouts[0].publicFunctions, (std::vector<std::string>{"shape", "Resize"}));
    EXPECT_EQ(layouts[1].name, "Inner");
    EXPECT_TRUE(layouts[1].Invokes("ISLET_RECORD"));
    // `x` carries no dash because the members of a struct are public by default.
    EXPECT_EQ(Describe(layouts[1]), (std::vector<std::string>{"x"}));
}

TEST(ClassLayout, ReadsPublicStaticVariablesApartFromFields) {
    std::vector<ClassLayout> layouts = ReadClassLayouts(R"(class ScoreSystem : public islet::Component {
public:
    static int slimeScore;
    static constexpr int kLimit = 3;
    static int Count();
    int nextGold = 5;
private:
    static int hidden_;
};
)",
                                                        "score.h");
    ASSERT_EQ(layouts.size(), 1u);
    // `Count()` is static too but is a function, so it stays out, and `hidden_` is left out for
    // being private.
    EXPECT_EQ(layouts[0].publicStatics, (std::vector<std::string>{"slimeScore", "kLimit"}));
    EXPECT_EQ(Describe(layouts[0]), (std::vector<std::string>{"nextGold"}));
}

}  // namespace
}  // namespace islet::testing
