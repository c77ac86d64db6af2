#pragma once
// The loader behind content.h (internal to engine/data).
//
// Design note. A load runs in three passes so that every reference can name
// any object of the file, before or after it: (1) the object trees are built
// detached, templates expanded in place and assets created, with each field
// value noted but not read; (2) the noted values are read in file order, a
// template's own values before the overrides of its instance, so overrides
// win; a reference to "@name" loads that template during this pass and its
// values join the end of the queue; (3) only when no problem was found, the
// assets go to the scene's store and the trees are attached. On a problem
// every object made is removed at once and every asset dropped.

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/content.h"

namespace islet::content_detail {

using ParsedFile = ParsedFiles::File;

// What a reference path is resolved against: the scene (root == nullptr) or a template instance.
struct Scope {
    const ParsedFile* file = nullptr;
    SceneObject* root = nullptr;
};

struct PendingValue {
    void* owner = nullptr;  // the component or asset as its registered type
    const FieldInfo* field = nullptr;
    const DocNode* value = nullptr;
    Scope scope;
    bool forAsset = false;
    std::string keyPath;
};

class Loader {
public:
    Loader(Scene& scene, const ContentSource& source, ContentErrors& errors);
    ~Loader();

    bool LoadScene(const std::string& file, std::string* sceneName);
    SceneObject* LoadTemplateRoot(const std::string& name);

    // Used by the field reader.
    SceneObject* Resolve(const Scope& scope, const std::string& path);
    Asset* FindAsset(const std::string& kind, const std::string& name) const;
    void Error(const ParsedFile& file, const DocNode& at, const std::string& keyPath, const std::string& message);
    void ErrorAtKey(const ParsedFile& file, const DocNode& at, const std::string& keyPath, const std::string& message);

    struct Abort {};

private:
    const ParsedFile* Parse(const std::string& file, bool mustExist, const DocNode* from, const ParsedFile* fromFile,
                            const std::string& keyPath);
    void DeclareAssets(const ParsedFile& file, const DocNode& list, const std::string& keyPath, int depth);
    void DeclareAsset(const ParsedFile& file, const DocNode& entry, const std::string& keyPath, int depth);
    SceneObject* BuildObject(const DocNode& entry, SceneObject* parent, Scope scope, const std::string& keyPath,
                             int depth, bool templateRoot);
    SceneObject* Instantiate(const DocNode& entry, SceneObject* parent, const Scope& outer, const std::string& keyPath,
                             int depth);
    bool ApplyProperty(SceneObject& object, const std::string& key, const DocNode& value, const ParsedFile& file,
                       const std::string& keyPath);
    void AddComponents(SceneObject& object, const DocNode& list, const Scope& scope, const std::string& keyPath);
    void AddChildren(SceneObject& object, const DocNode& list, const Scope& scope, const std::string& keyPath, int depth);
    void ApplyOverrides(SceneObject& root, const DocNode& set, const Scope& outer, const std::string& keyPath);
    // An instance's "add": objects added under objects of the template, by path.
    void AddBelow(SceneObject& root, const DocNode& add, const Scope& outer, const std::string& keyPath, int depth);
    SceneObject* NewObject(std::string name, SceneObject* parent);
    SceneObject* LoadFieldTemplate(const std::string& name);
    void ReadPendingValues();
    void Discard();
    void Commit();
    bool Failed() const { return !errors_.empty(); }

    Scene& scene_;
    const ContentSource& source_;
    ContentErrors& out_;
    ContentErrors errors_;  // this load's own, so a problem already listed by an earlier load still fails this one

    std::map<std::string, std::shared_ptr<const ParsedFile>> files_;
    std::set<std::string> assetFilesDeclared_;
    std::vector<std::unique_ptr<Asset>> assets_;
    std::map<std::pair<std::string, std::string>, Asset*> assetsByName_;
    std::deque<PendingValue> pending_;      // reading one may add more: a deque keeps those read in place
    std::vector<SceneObject*> sceneRoots_;  // the scene file's top-level objects, in order
    std::vector<SceneObject*> madeRoots_;   // every detached root made, for Discard
    std::map<std::string, SceneObject*> fieldTemplates_;
    std::vector<std::string> templateStack_;
    std::size_t objectsMade_ = 0;
    // Values as JSON by node: a template's values are read once for all its instances.
    std::unordered_map<const DocNode*, Json> json_;
};

}  // namespace islet::content_detail
