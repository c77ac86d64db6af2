/*
 * Turns a text document into a time-ordered list of input steps and tells whether those steps can
 * work in given scenes. Read parses the text, fills a step from each map through StepReader and
 * collects errors with their positions instead of stopping at the first; a single error means no
 * script is returned. Check then looks up the objects that steps name and accepts a step that fits
 * at least one of the scenes. It reports at the line and column stored in the step, since sorting
 * loses the document's order.
 */
#include "engine/script/input_script.h"

#include <algorithm>
#include <cmath>

#include "engine/data/doc.h"
#include "engine/data/object_path.h"
#include "engine/input/input.h"

namespace islet {
namespace {

// A list of exactly this length is allowed; a longer one is refused before a single step is read.
constexpr std::size_t kMaxSteps = 1'000'000;

// Checks nodes and copies them into a step's fields. When a reader returns false it has already
// recorded the error at the node's line and column, so the caller need not report it again.
class StepReader {
public:
    StepReader(const std::string& file, ContentErrors& errors) : file_(file), errors_(errors) {}

    void Error(const DocNode& at, const std::string& key, const std::string& message) {
        errors_.Add(file_, at.line, at.column, key, message);
        ok_ = false;
    }
    bool ok() const { return ok_; }

    bool Number(const DocNode& node, const std::string& key, double& out) {
        // NaN has to be refused here, because the later test for a time below 0 would let it
        // through.
        if (ScalarNumber(node, out) && std::isfinite(out)) return true;
        Error(node, key, "expected a number");
        return false;
    }
    bool Pair(const DocNode& node, const std::string& key, Vec2& out) {
        double a, b;
        if (node.isSequence() && node.items.size() == 2 && ScalarNumber(node.items[0], a) && ScalarNumber(node.items[1], b) &&
            std::isfinite(a) && std::isfinite(b)) {
            out = Vec2(static_cast<float>(a), static_cast<float>(b));
            return true;
        }
        Error(node, key, "expected a list of 2 numbers");
        return false;
    }
    bool Text(const DocNode& node, const std::string& key, std::string& out) {
        if (node.isScalar() && !node.scalar.empty()) {
            out = node.scalar;
            return true;
        }
        Error(node, key, "expected text");
        return false;
    }
    bool Key(const DocNode& node, const std::string& key, std::string& out) {
        if (!Text(node, key, out)) return false;
        if (IsKeyName(out)) return true;
        Error(node, key, "unknown key \"" + out + "\" (keys: " + KeyNameList() + ")");
        return false;
    }
    // A registered component type's name.
    bool ComponentTypeName(const DocNode& node, const std::string& key, std::string& out) {
        if (!Text(node, key, out)) return false;
        if (Registry::Get().FindComponent(out)) return true;
        Error(node, key, "unknown component type \"" + out + "\"");
        return false;
    }
    bool Path(const DocNode& node, const std::string& key, std::string& out) {
        if (!Text(node, key, out)) return false;
        // Text has refused an empty string, so front() has a character to read.
        if (out.front() == '/') return true;
        Error(node, key, "expected an object path from the scene root (\"/Hud/Button\")");
        return false;
    }

    void Pointer(const DocNode& node, const std::string& key, ScriptStep& step) {
        if (!node.isMap()) {
            Error(node, key, "expected {x, y, state}");
            return;
        }
        // Set only once a number has been read, so an x that is no number gives two errors: one
        // for its value and one that the pointer needs x and y.
        bool hasX = false, hasY = false;
        for (const DocNode& item : node.items) {
            std::string at = key + "." + item.key;
            double v;
            if (item.key == "x" || item.key == "y") {
                if (!Number(item, at, v)) continue;
                (item.key == "x" ? step.axes.x : step.axes.y) = static_cast<float>(v);
                (item.key == "x" ? hasX : hasY) = true;
            } else if (item.key == "state") {
                if (item.scalar == "down") step.pointerState = ScriptStep::PointerState::Down;
                else if (item.scalar == "held") step.pointerState = ScriptStep::PointerState::Held;
                else if (item.scalar == "up") step.pointerState = ScriptStep::PointerState::Up;
                else Error(item, at, "expected down, held or up");
            } else {
                errors_.Add(file_, item.keyLine, item.keyColumn, at, "unknown key");
                ok_ = false;
            }
        }
        if (!hasX || !hasY) Error(node, key, "a pointer needs x and y");
    }

    void Call(const DocNode& node, const std::string& key, ScriptStep& step) {
        if (!node.isMap()) {
            Error(node, key, "expected {path, component, op, arg}");
            return;
        }
        // Kept so that the operation is checked after the loop: op may come before component in
        // the map, and the check needs both.
        const DocNode* opNode = nullptr;
        for (const DocNode& item : node.items) {
            std::string at = key + "." + item.key;
            if (item.key == "path") {
                Path(item, at, step.text);
            } else if (item.key == "component") {
                ComponentTypeName(item, at, step.component);
            } else if (item.key == "op") {
                Text(item, at, step.op);
                opNode = &item;
            } else if (item.key == "arg") {
                Json value = DocToJson(item);
                // The order of the tests picks the kind. A whole number that fits an int, such as
                // 7, becomes Int; 3000000000 does not survive the trip through a 32-bit int and
                // becomes Float, like 1.5.
                if (value.is_boolean()) step.arg = OpArg{ArgKind::Bool, 0, 0, value.get<bool>(), {}};
                else if (value.is_number_integer() && value.get<long long>() == static_cast<int>(value.get<long long>()))
                    step.arg = OpArg{ArgKind::Int, static_cast<int>(value.get<long long>()), 0, false, {}};
                else if (value.is_number() && std::isfinite(value.get<double>()))
                    step.arg = OpArg{ArgKind::Float, 0, value.get<float>(), false, {}};
                else if (value.is_string()) step.arg = OpArg{ArgKind::String, 0, 0, false, value.get<std::string>()};
                else Error(item, at, "expected an int, float, bool or text argument");
            } else {
                errors_.Add(file_, item.keyLine, item.keyColumn, at, "unknown key");
                ok_ = false;
            }
        }
        // Text leaves the field empty when it fails, so a path or op that is not text gets this
        // error as well. A path that only lacks its leading slash was stored and passes.
        if (step.text.empty() || step.op.empty()) {
            Error(node, key, "a call needs a path and an op");
            return;
        }
        if (opNode) Operation(*opNode, key + ".op", step);
    }

    // The call's operation exists on its component type, or on some type when it names none.
    void Operation(const DocNode& node, const std::string& key, const ScriptStep& step) {
        if (!step.component.empty()) {
            const ComponentType* type = Registry::Get().FindComponent(step.component);
            // An unknown type was reported when its name was read, so nothing is added here.
            if (!type || type->FindOp(step.op)) return;
            std::string known;
            for (const OpInfo& op : type->ops) known += (known.empty() ? "" : ", ") + op.name;
            Error(node, key,
                  "unknown operation \"" + step.op + "\" of " + step.component +
                      (known.empty() ? " (it has none)" : " (it has " + known + ")"));
            return;
        }
        // With no component named, one registered type with this operation is enough; whether the
        // object at the path has it is left to Check.
        for (const ComponentType* type : Registry::Get().components())
            if (type->FindOp(step.op)) return;
        Error(node, key, "unknown operation \"" + step.op + "\": no component type has one");
    }

private:
    const std::string& file_;
    ContentErrors& errors_;
    bool ok_ = true;
};

struct ActionName {
    const char* key;
    ScriptStep::Action action;
};
// Ties the key written in a step to its action. A new action needs a row here and a case in Read's
// switch, or its value is not read.
constexpr ActionName kActions[] = {
    {"joystick", ScriptStep::Action::Joystick}, {"key", ScriptStep::Action::Key},   {"pointer", ScriptStep::Action::Pointer},
    {"tap", ScriptStep::Action::Tap},           {"call", ScriptStep::Action::Call}, {"walk_to", ScriptStep::Action::WalkTo},
    {"chase", ScriptStep::Action::Chase},       {"snapshot", ScriptStep::Action::Snapshot},
    {"hold", ScriptStep::Action::Hold},         {"release", ScriptStep::Action::Release},
};

}  // namespace

std::optional<InputScript> InputScript::Read(const std::string& text, const std::string& file, ContentErrors& errors) {
    // Errors gather here first, so the result depends on this text alone and not on errors the
    // caller's list already holds.
    ContentErrors found;
    std::optional<DocNode> doc = ParseDoc(text, file, found);
    InputScript script;
    script.file = file;
    StepReader reader(file, found);
    // A null document is let through and gives a script without steps.
    if (doc && !doc->isSequence() && !doc->isNull()) reader.Error(*doc, {}, "an input script is a list of steps");
    if (doc && doc->items.size() > kMaxSteps) reader.Error(*doc, {}, "more than " + std::to_string(kMaxSteps) + " steps");
    if (doc && doc->isSequence() && found.empty()) {
        for (std::size_t i = 0; i < doc->items.size(); ++i) {
            const DocNode& entry = doc->items[i];
            std::string key = std::string("[") + std::to_string(i) + "]";
            if (!entry.isMap()) {
                reader.Error(entry, key, "expected a step: {at: SECONDS, ACTION: VALUE}");
                continue;
            }
            ScriptStep step;
            step.line = entry.line;
            step.column = entry.column;
            // Points at the step's one action key. Null after the loop means the step named none,
            // which step.action by itself could not show.
            const DocNode* actionNode = nullptr;
            bool hasAt = false;
            for (const DocNode& item : entry.items) {
                std::string at = key + "." + item.key;
                if (item.key == "at") {
                    hasAt = reader.Number(item, at, step.at);
                    if (hasAt && step.at < 0) {
                        reader.Error(item, at, "a time cannot be negative");
                        hasAt = false;
                    }
                    continue;
                }
                if (item.key == "radius") {
                    double r;
                    if (reader.Number(item, at, r)) {
                        if (r < 0) reader.Error(item, at, "a radius cannot be negative");
                        step.radius = static_cast<float>(r);
                    }
                    continue;
                }
                auto known = std::find_if(std::begin(kActions), std::end(kActions),
                                          [&](const ActionName& a) { return item.key == a.key; });
                if (known == std::end(kActions)) {
                    found.Add(file, item.keyLine, item.keyColumn, at, "unknown action");
                    continue;
                }
                if (actionNode) {
                    found.Add(file, item.keyLine, item.keyColumn, at, "one action per step");
                    continue;
                }
                actionNode = &item;
                step.action = known->action;
            }
            // Asks whether the key is missing, as a time that is there but wrong has been reported
            // above.
            if (!hasAt && !entry.Find("at")) reader.Error(entry, key, "a step needs at (seconds)");
            if (!actionNode) {
                // found also holds errors of this step and of earlier ones, so this is said only
                // while nothing else has been reported; a step with an unknown action gets one
                // message, not two.
                if (found.empty()) reader.Error(entry, key, "a step needs an action");
                continue;
            }
            std::string at = key + "." + actionNode->key;
            const DocNode& value = *actionNode;
            switch (step.action) {
                case ScriptStep::Action::Joystick:
                    // Each axis is tested by itself: [1, 1] passes although its length is above 1,
                    // and [0, 1.5] is refused.
                    if (reader.Pair(value, at, step.axes) && (std::abs(step.axes.x) > 1 || std::abs(step.axes.y) > 1))
                        reader.Error(value, at, "joystick axes lie in -1..1");
                    break;
                case ScriptStep::Action::WalkTo: reader.Pair(value, at, step.axes); break;
                case ScriptStep::Action::Chase:
                    reader.ComponentTypeName(value, at, step.text);
                    break;
                case ScriptStep::Action::Key:
                case ScriptStep::Action::Hold:
                case ScriptStep::Action::Release:
                    reader.Key(value, at, step.text);
                    break;
                case ScriptStep::Action::Snapshot: reader.Text(value, at, step.text); break;
                case ScriptStep::Action::Tap: reader.Path(value, at, step.text); break;
                case ScriptStep::Action::Pointer: reader.Pointer(value, at, step); break;
                case ScriptStep::Action::Call: reader.Call(value, at, step); break;
            }
            bool walks = step.action == ScriptStep::Action::WalkTo || step.action == ScriptStep::Action::Chase;
            // Checked after the loop because radius may be written before the action in the map.
            if (entry.Find("radius") && !walks)
                reader.Error(*entry.Find("radius"), key + ".radius", "radius belongs to walk_to and chase");
            script.steps.push_back(std::move(step));
        }
    }
    errors.Append(found);
    if (!found.empty()) return std::nullopt;
    // A stable sort keeps steps with equal times in file order: tap at 2, key at 1, call at 2
    // becomes key, tap, call. It comes last, so the index in the messages counts steps as written.
    std::stable_sort(script.steps.begin(), script.steps.end(), [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
    return script;
}

namespace {

// What is wrong with a step in a scene: empty when it fits; closeness tells how far the step got, so a
// script that fits no scene is told about the one where it came closest.
struct Misfit {
    int closeness = 0;  // 0: no object at the path; 1: the object lacks the operation; 2: the argument
    std::string text;
};

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "an int argument";
        case ArgKind::Float:
            return "a float argument";
        case ArgKind::Bool:
            return "a bool argument";
        case ArgKind::String:
            return "a text argument";
    }
    return "a different argument";
}

// Tries the step's conditions in order and returns at the first that does not hold, so closeness
// grows with the progress made. Only tap and call name an object here; steps with other actions
// fit without a look at the scene.
Misfit StepProblem(const ScriptStep& step, Scene& scene) {
    if (step.action != ScriptStep::Action::Tap && step.action != ScriptStep::Action::Call) return {};
    SceneObject* object = FindFromRoots(scene.roots(), step.text);
    if (!object) return {0, "no object at \"" + step.text + "\""};
    if (step.action != ScriptStep::Action::Call) return {};
    const ComponentType* wanted = step.component.empty() ? nullptr : Registry::Get().FindComponent(step.component);
    if (!step.component.empty() && !wanted) return {1, "unknown component type \"" + step.component + "\""};
    const Component* target = nullptr;
    // The first component with the operation decides, even if a later one has the same operation
    // with another argument.
    for (const auto& c : object->components()) {
        if (wanted && !wanted->isInstance(*c)) continue;
        if (c->Type().FindOp(step.op)) {
            target = c.get();
            break;
        }
    }
    if (!target)
        return {1, "\"" + step.text + "\" has no " + (step.component.empty() ? "component" : step.component) +
                       " with an operation \"" + step.op + "\""};
    ArgKind wants = target->Type().FindOp(step.op)->arg;
    // A call without an argument is accepted whatever the operation takes, and an int may stand in
    // for a float. So 3 fits an operation that wants a float, but 1.5 for one that wants an int is
    // a misfit of closeness 2.
    bool fits = wants == step.arg.kind || step.arg.kind == ArgKind::None ||
                (wants == ArgKind::Float && step.arg.kind == ArgKind::Int);
    if (wants == ArgKind::None && step.arg.kind != ArgKind::None) fits = false;
    if (!fits) return {2, std::string(target->TypeName()) + "." + step.op + " takes " + ArgKindName(wants)};
    return {};
}

}  // namespace

bool InputScript::Check(Scene& scene, ContentErrors& errors) const { return Check(std::vector<Scene*>{&scene}, errors); }

// One fitting scene is enough for a step, and different steps may fit different scenes. The loop
// goes on after a misfit, so one call can add several errors.
bool InputScript::Check(const std::vector<Scene*>& scenes, ContentErrors& errors) const {
    bool ok = true;
    for (const ScriptStep& step : steps) {
        // Stays empty when there are no scenes; the step then passes without an error.
        std::optional<Misfit> closest;
        bool fits = false;
        for (Scene* scene : scenes) {
            Misfit misfit = StepProblem(step, *scene);
            if (misfit.text.empty()) {
                fits = true;
                break;
            }
            // Only a strictly closer misfit replaces the kept one, so the first scene wins a tie.
            // With closeness 0 in one scene and 1 in the next, the message comes from the next.
            if (!closest || misfit.closeness > closest->closeness) closest = std::move(misfit);
        }
        if (fits || !closest) continue;
        errors.Add(file, step.line, step.column, {}, closest->text);
        ok = false;
    }
    return ok;
}

}  // namespace islet
