#pragma once
// A scene fixture whose content files live in memory.

#include <map>
#include <string>

#include "engine/data/content.h"
#include "tests/engine/data/content_types.h"

namespace islet::testing {

class ContentFixture : public SceneFixture {
protected:
    std::map<std::string, std::string> files;
    ContentErrors errors;

    ContentSource Source() {
        ContentSource source;
        source.read = [this](const std::string& name) -> std::optional<std::string> {
            auto it = files.find(name);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
        return source;
    }
    // Loads files["scene.yaml"] (or the given file); false with errors filled on problems.
    bool Load(const std::string& file = "scene.yaml") {
        errors = ContentErrors();
        ContentSource source = Source();
        return LoadSceneFile(scene, source, file, errors);
    }
    std::string Problems() const { return errors.Format(); }
    template <class T>
    T* Get(const std::string& path) {
        SceneObject* o = scene.FindByPath(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

}  // namespace islet::testing
