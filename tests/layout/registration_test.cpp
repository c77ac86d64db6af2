// Every registered type's registration against its class: a public field left
// out of ISLET_REGISTER is silently reset by cloning and missing from
// snapshots and scene files, and a registered name that is neither a field nor
// a public accessor of the class points at nothing a reader of the header
// would find.

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "engine/data/registry.h"
#include "tests/layout/class_layout.h"

namespace islet::testing {
namespace {

namespace fs = std::filesystem;

// The engine's own bases: what they hold is bookkeeping the engine reads and writes itself.
const std::set<std::string> kEngineRoots = {"Component", "Asset", "Object"};

// The classes of some sources, by name.
class ClassIndex {
public:
    explicit ClassIndex(std::vector<ClassLayout> classes) : classes_(std::move(classes)) {}

    // The class that declares itself with the macro, e.g. ISLET_COMPONENT(Name).
    const ClassLayout* Declared(const std::string& name, const char* macro) const {
        for (const ClassLayout& c : classes_)
            if (c.name == name && c.Invokes(macro)) return &c;
        return nullptr;
    }
    // A class of that name, preferably from a header, for walking bases.
    const ClassLayout* Any(const std::string& name) const {
        const ClassLayout* found = nullptr;
        for (const ClassLayout& c : classes_) {
            if (c.name != name) continue;
            if (c.file.ends_with(".h")) return &c;
            if (!found) found = &c;
        }
        return found;
    }
    const std::vector<ClassLayout>& classes() const { return classes_; }

private:
    std::vector<ClassLayout> classes_;
};

// Every class of the headers and sources under engine/ and game/.
const ClassIndex& Tree() {
    static const ClassIndex tree = [] {
        std::vector<ClassLayout> classes;
        for (const char* folder : {"engine", "game"}) {
            fs::path root = fs::path(ISLET_SOURCE_DIR) / folder;
            if (!fs::exists(root)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(root)) {
                std::string ext = entry.path().extension().string();
                if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
                std::ifstream in(entry.path());
                std::stringstream text;
                text << in.rdbuf();
                std::string rel = fs::relative(entry.path(), ISLET_SOURCE_DIR).generic_string();
                for (ClassLayout& layout : ReadClassLayouts(text.str(), rel)) classes.push_back(std::move(layout));
            }
        }
        return ClassIndex(std::move(classes));
    }();
    return tree;
}

std::string Demangled(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && readable ? readable.get() : mangled;
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

struct Subject {
    std::string label;  // "component SlimeFarmHandler"
    std::string className;
    const char* macro;
    std::vector<std::string> registered;
};

// The class and its bases up to the engine's roots, most derived first.
std::vector<const ClassLayout*> Lineage(const ClassLayout& top, const ClassIndex& index) {
    std::vector<const ClassLayout*> chain{&top};
    for (std::size_t i = 0; i < chain.size() && chain.size() < 16; ++i)
        for (const std::string& base : chain[i]->bases)
            if (!kEngineRoots.count(base))
                if (const ClassLayout* b = index.Any(base)) chain.push_back(b);
    return chain;
}

std::string Where(const ClassLayout& c, int line) {
    return c.file + ":" + std::to_string(line);
}

// The problems of one registered type, one line each.
std::vector<std::string> Problems(const Subject& s, const ClassIndex& index) {
    const ClassLayout* declared = index.Declared(s.className, s.macro);
    if (!declared)
        return {s.label + ": no class " + s.className + " with " + s.macro + "(" + s.className +
                ") found under engine/ or game/"};
    std::vector<std::string> problems;
    std::set<std::string> registered(s.registered.begin(), s.registered.end());
    std::set<std::string> members;
    for (const ClassLayout* c : Lineage(*declared, index)) {
        members.insert(c->publicFunctions.begin(), c->publicFunctions.end());
        members.insert(c->publicStatics.begin(), c->publicStatics.end());
        for (const FieldDecl& f : c->fields) {
            members.insert(f.name);
            if (!f.isPublic || f.notSaved || registered.count(f.name)) continue;
            problems.push_back(s.className + "." + f.name + " (" + Where(*c, f.line) +
                               "): a public field left out of the registration; register it, or mark its line " +
                               "// not saved: <why>");
        }
    }
    for (const std::string& name : s.registered)
        if (!members.count(name))
            problems.push_back(s.className + " (" + Where(*declared, declared->line) + "): registers \"" + name +
                               "\", which is no field (or accessor) of the class or its bases");
    return problems;
}

std::vector<Subject> RegisteredTypes() {
    std::vector<Subject> subjects;
    auto names = [](const TypeInfo& t) {
        std::vector<std::string> out;
        for (const FieldInfo& f : t.fields) out.push_back(f.name);
        return out;
    };
    for (const ComponentType* t : Registry::Get().components())
        subjects.push_back({"component " + t->name, t->name, "ISLET_COMPONENT", names(*t)});
    for (const AssetType* t : Registry::Get().assets()) {
        // An asset registers under its kind ("material"): its class is what it creates.
        std::unique_ptr<Asset> sample = t->create();
        const Asset& made = *sample;
        subjects.push_back({"asset " + t->name, Demangled(typeid(made).name()), "ISLET_ASSET", names(*t)});
    }
    for (const ClassLayout& c : Tree().classes())
        if (c.Invokes("ISLET_RECORD"))
            if (const RecordType* t = Registry::Get().FindRecord(c.name))
                subjects.push_back({"record " + t->name, t->name, "ISLET_RECORD", names(*t)});
    return subjects;
}

TEST(Registration, EveryPublicFieldOfARegisteredTypeIsRegisteredByItsName) {
    std::vector<Subject> subjects = RegisteredTypes();
    ASSERT_GT(subjects.size(), 40u) << "the engine's and the game's types are linked in";
    std::vector<std::string> problems;
    for (const Subject& s : subjects)
        for (const std::string& p : Problems(s, Tree())) problems.push_back(p);
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " registration problems:" << all;
}

// The check itself finds what it is for, in a fixture in the house style: a field left out, a base's
// field left out (its registration forgot the base), a registered name the class lacks, a class not found.
TEST(Registration, TheCheckNamesTheTypeAndTheField) {
    ClassIndex index(ReadClassLayouts(R"(
class Weapon : public islet::Component {
    ISLET_COMPONENT(Weapon)
public:
    int damage = 1;
};

class Turret : public Weapon {
    ISLET_COMPONENT(Turret)
public:
    float range = 8;
    int ammo = 10;
    Vec3 aim{0, 0, 1};  // not saved: follows the target every frame
    static int built;
    void Fire();
    float heat() const { return heat_; }

private:
    float heat_ = 0;
};)",
                                      "turret.h"));
    EXPECT_EQ(Problems({"component Turret", "Turret", "ISLET_COMPONENT", {"range", "ammo", "damage", "heat", "built"}}, index),
              std::vector<std::string>{});
    EXPECT_EQ(
        Problems({"component Turret", "Turret", "ISLET_COMPONENT", {"range", "reach"}}, index),
        (std::vector<std::string>{
            "Turret.ammo (turret.h:12): a public field left out of the registration; register it, or mark its "
            "line // not saved: <why>",
            "Turret.damage (turret.h:5): a public field left out of the registration; register it, or mark "
            "its line // not saved: <why>",
            "Turret (turret.h:8): registers \"reach\", which is no field (or accessor) of the class or its bases"}));
    EXPECT_EQ(Problems({"component Tower", "Tower", "ISLET_COMPONENT", {}}, index),
              (std::vector<std::string>{
                  "component Tower: no class Tower with ISLET_COMPONENT(Tower) found under engine/ or game/"}));
}

}  // namespace
}  // namespace islet::testing
