// Content benchmarks: loading a scene of 5,000 objects (goal under 100 ms),
// cloning a 50-object template with 20 references (goal under 50 µs), and
// writing a snapshot of 5,000 objects. A large file is read by several
// parsers at once, so the reading and loading figures are wall-clock time;
// the CPU column counts the calling thread only.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/data/clone.h"
#include "engine/data/content.h"
#include "engine/data/snapshot.h"

namespace islet {
namespace {

class BenchPart : public Component {
    ISLET_COMPONENT(BenchPart)
public:
    int id = 0;
    float weight = 1;
    Vec3 offset{0, 0, 0};
    std::string label;
    Ref<SceneObject> link;
    Ref<BenchPart> partner;
};
ISLET_REGISTER(BenchPart) {
    type.Field("id", &BenchPart::id)
        .Field("weight", &BenchPart::weight)
        .Field("offset", &BenchPart::offset)
        .Field("label", &BenchPart::label)
        .Field("link", &BenchPart::link)
        .Field("partner", &BenchPart::partner);
}

// Groups of objects: a group root and its children, each with a component and two references.
std::string SceneText(int groups, int perGroup) {
    std::string text = "objects:\n";
    char line[256];
    for (int g = 0; g < groups; ++g) {
        std::snprintf(line, sizeof line, "  - name: G%d\n    position: [%d, 0, 0]\n", g, g);
        text += line;
        std::snprintf(line, sizeof line, "    components: [{type: BenchPart, id: %d, label: group}]\n    children:\n", g);
        text += line;
        for (int i = 1; i < perGroup; ++i) {
            std::snprintf(line, sizeof line, "      - name: P%d\n        position: [0, %d, 0]\n", i, i);
            text += line;
            std::snprintf(line, sizeof line,
                          "        components:\n          - {type: BenchPart, id: %d, weight: 2.5, offset: [1, 2, 3], "
                          "link: /G%d, partner: \"/G%d/P%d#BenchPart\"}\n",
                          i, g, g, i == 1 ? 2 : i - 1);
            text += line;
        }
    }
    return text;
}

ContentSource MemorySource(const std::string& text) {
    ContentSource source;
    source.read = [text](const std::string&) -> std::optional<std::string> { return text; };
    return source;
}

// The YAML reading alone, for comparison with the whole load.
void ParseScene5000(benchmark::State& state) {
    const std::string text = SceneText(100, 50);
    for (auto _ : state) {
        ContentErrors errors;
        benchmark::DoNotOptimize(ParseDoc(text, "scene.yaml", errors));
    }
}
BENCHMARK(ParseScene5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same file read by a single parser, as a file that cannot be cut is.
void ParseScene5000OneParser(benchmark::State& state) {
    const std::string text = SceneText(100, 50);
    for (auto _ : state) {
        ContentErrors errors;
        benchmark::DoNotOptimize(ParseDoc(text, "scene.yaml", errors, {}, DocThreads{0, 1}));
    }
}
BENCHMARK(ParseScene5000OneParser)->Unit(benchmark::kMillisecond);

void ParseFlow5000(benchmark::State& state) {
    std::string text = "objects:\n";
    char line[256];
    for (int g = 0; g < 100; ++g) {
        std::snprintf(line, sizeof line, "  - name: G%d\n    children:\n", g);
        text += line;
        for (int i = 1; i < 50; ++i) {
            std::snprintf(line, sizeof line, "      - {name: P%d, position: [0, %d, 0], components: [{type: BenchPart, id: %d, weight: 2.5, offset: [1, 2, 3], link: /G%d, partner: \"/G%d/P%d#BenchPart\"}]}\n", i, i, i, g, g, i);
            text += line;
        }
    }
    for (auto _ : state) {
        ContentErrors errors;
        benchmark::DoNotOptimize(ParseDoc(text, "scene.yaml", errors));
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(ParseFlow5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times loading scene.yaml from source into a fresh scene; clearing it is not timed.
void TimeLoads(benchmark::State& state, const ContentSource& source) {
    for (auto _ : state) {
        Scene scene;
        ContentErrors errors;
        if (!LoadSceneFile(scene, source, "scene.yaml", errors)) state.SkipWithError(errors.Format().c_str());
        benchmark::DoNotOptimize(scene.objectCount());
        state.PauseTiming();
        scene.Clear();
        state.ResumeTiming();
    }
}

void LoadScene5000(benchmark::State& state) {
    const std::string text = SceneText(100, 50);
    ContentSource source = MemorySource(text);
    TimeLoads(state, source);
    state.counters["objects"] = 5000;
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(LoadScene5000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A scene loaded again in the same run: its file was parsed by the first load.
void ReloadScene5000(benchmark::State& state) {
    ContentSource source = MemorySource(SceneText(100, 50));
    source.parsed = std::make_shared<ParsedFiles>();
    {
        Scene first;
        ContentErrors errors;
        LoadSceneFile(first, source, "scene.yaml", errors);
    }
    TimeLoads(state, source);
    state.counters["objects"] = 5000;
}
BENCHMARK(ReloadScene5000)->Unit(benchmark::kMillisecond);

// A 50-object template (a root and 49 children) with 20 references inside it.
void Clone50(benchmark::State& state) {
    Scene scene;
    SceneObject* root = scene.CreateDetached("Template");
    auto* rootPart = root->AddComponent<BenchPart>();
    std::vector<SceneObject*> parts{root};
    for (int i = 1; i < 50; ++i) {
        SceneObject* child = scene.CreateDetached(std::string("P") + std::to_string(i));
        child->transform().SetParent(&parts[static_cast<std::size_t>(i / 2)]->transform(), false);
        child->AddComponent<BenchPart>()->id = i;
        parts.push_back(child);
    }
    for (int i = 1; i <= 20; ++i) {
        auto* part = parts[static_cast<std::size_t>(i)]->GetComponent<BenchPart>();
        part->link = parts[static_cast<std::size_t>(49 - i)];
        part->partner = parts[static_cast<std::size_t>(i + 1)]->GetComponent<BenchPart>();
    }
    rootPart->link = scene.CreateObject("Outside");
    std::size_t made = 0;
    for (auto _ : state) {
        SceneObject* copy = Clone(*root, Vec3(1, 0, 1), Quat(1, 0, 0, 0));
        benchmark::DoNotOptimize(copy);
        // Removed in batches, outside the timing, so the scene stays small.
        if (++made % 256 == 0) {
            state.PauseTiming();
            scene.RunFrame(0.016f);
            for (SceneObject* o : std::vector<SceneObject*>(scene.roots()))
                if (o->name == "Template") scene.RemoveNow(*o);
            scene.RunFrame(0.016f);
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = 50;
}
BENCHMARK(Clone50)->Unit(benchmark::kMicrosecond);

void Snapshot5000(benchmark::State& state) {
    Scene scene;
    ContentSource source = MemorySource(SceneText(100, 50));
    ContentErrors errors;
    if (!LoadSceneFile(scene, source, "scene.yaml", errors)) state.SkipWithError(errors.Format().c_str());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = WriteSnapshot(scene);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(Snapshot5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace islet

BENCHMARK_MAIN();
