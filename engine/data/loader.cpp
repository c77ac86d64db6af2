/*
 * Builds scenes and templates from parsed YAML in two phases. First the document tree is walked:
 * assets are declared, objects and components are created detached, and their field values are
 * queued. ReadPendingValues then reads the queue through the registry, once the objects that
 * references may name exist; a reference to "@name" can build a further template and lengthen the
 * queue. Errors gather in the loader, and a load ends either in Commit, which hands assets and
 * templates to the scene, or in Discard, which removes what was made. Scene roots are attached
 * last.
 */
#include "engine/data/loader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "engine/data/object_path.h"

namespace islet {

namespace {
// The least a follow-up read asks for when the first guess at the file's size was too small.
constexpr std::size_t kReadChunk = 64 * 1024;
}  // namespace

// A read callback, when set, replaces the disk entirely: it gets the bare file name, and neither
// root nor the size limit is applied here.
std::optional<std::string> ContentSource::Read(const std::string& file) const {
    if (read) return read(file);
    std::filesystem::path path = root / file;
#if defined(__unix__) || defined(__APPLE__)
    // One open, one look at the file and one read: a start reads some eighty files, and on a busy
    // machine every call into the system counts. Not blocking on open, so that a pipe is refused
    // rather than waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info;
    // The check is made on the open descriptor, so it describes the very file that is read below.
    // Directories and pipes end here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    // One byte over the limit is enough for the parser to tell a file that is too big from one
    // that just fits.
    const std::size_t cap = limits.maxFileBytes + 1;
    // Asking for one byte more than the size makes the first read come up short, which shows the
    // end without a second call: a 100-byte file gets a 101-byte buffer, 100 bytes arrive and the
    // loop stops.
    std::size_t chunk = std::min(static_cast<std::size_t>(info.st_size) + 1, cap);
    while (text.size() < cap) {
        const std::size_t at = text.size();
        text.resize(std::min(cap, at + chunk));
        const ssize_t got = ::read(fd, text.data() + at, text.size() - at);
        // A signal interrupted the read before any data came. The buffer is cut back to what was
        // really read and the same read is tried again.
        if (got < 0 && errno == EINTR) {
            text.resize(at);
            continue;
        }
        const std::size_t wanted = text.size() - at;
        text.resize(at + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got < static_cast<ssize_t>(wanted)) break;  // the end of the file (or a failed read)
        // The file grew since its size was taken. Asking for at least as much as is already held
        // doubles the buffer, so a growing file needs few rounds.
        chunk = std::max(text.size(), kReadChunk);
    }
    ::close(fd);
    return text;
#else
    // The error_code overloads report failure through ec instead of throwing, so an unreadable
    // path ends as nullopt.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Reads at most one byte past the limit: the parser refuses the rest. The buffer follows the file's
    // size rather than the limit; the size is only a first guess (the file may grow meanwhile), so
    // reading goes on to the end of the file or the limit.
    std::string text;
    const std::size_t cap = limits.maxFileBytes + 1;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::size_t chunk = ec ? kReadChunk : static_cast<std::size_t>(std::min<std::uintmax_t>(size + 1, cap));
    while (text.size() < cap) {
        const std::size_t at = text.size();
        text.resize(std::min(cap, at + chunk));
        in.read(text.data() + at, static_cast<std::streamsize>(text.size() - at));
        text.resize(at + static_cast<std::size_t>(in.gcount()));
        // A short read sets the stream's eof and fail bits. As the first chunk is one byte longer
        // than the file, this normally happens on the first pass.
        if (!in) break;
        chunk = std::max(text.size(), kReadChunk);
    }
    return text;
#endif
}

std::shared_ptr<const ParsedFiles::File> ParsedFiles::Find(const std::string& file) const {
    auto it = files_.find(file);
    return it == files_.end() ? nullptr : it->second;
}

std::string ContentSource::DisplayName(const std::string& file) const {
    return root.empty() ? file : (root / file).string();
}

std::string ContentSource::TemplateFile(const std::string& name) { return "templates/" + name + ".yaml"; }

TemplateLibrary& TemplateLibrary::Of(Scene& scene) { return scene.GetOrAddSystem<TemplateLibrary>(); }

SceneObject* TemplateLibrary::Find(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

// Compares addresses, so only the stored root itself has a name; an instance built from the same
// template, or a child of the root, gives null.
const std::string* TemplateLibrary::NameOf(const SceneObject& root) const {
    for (const auto& [name, ref] : templates_)
        if (ref.get() == &root) return &name;
    return nullptr;
}

// A second Add under the same name replaces the first entry.
void TemplateLibrary::Add(const std::string& name, SceneObject& root) { templates_[name] = &root; }

// The loader passes its errors on in its destructor, so they are in the caller's list once this
// function has returned.
bool LoadSceneFile(Scene& scene, const ContentSource& source, const std::string& file, ContentErrors& errors,
                   std::string* sceneName) {
    content_detail::Loader loader(scene, source, errors);
    return loader.LoadScene(file, sceneName);
}

// A template already in the library is returned as it is, without touching its file, so repeated
// calls give the same root object.
SceneObject* LoadTemplate(Scene& scene, const ContentSource& source, const std::string& name, ContentErrors& errors) {
    if (SceneObject* loaded = TemplateLibrary::Of(scene).Find(name)) return loaded;
    content_detail::Loader loader(scene, source, errors);
    return loader.LoadTemplateRoot(name);
}

namespace content_detail {
namespace {

// Builds the key paths shown in errors: "objects[0]" and "name" give "objects[0].name", and an
// empty path gives just "name".
std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Writes out only after all three numbers were read, so a bad list leaves the caller's vector as
// it was.
bool ReadVec3(const DocNode& node, Vec3& out) {
    if (!node.isSequence() || node.items.size() != 3) return false;
    Vec3 v;
    for (int i = 0; i < 3; ++i) {
        double d;
        if (!ScalarNumber(node.items[static_cast<std::size_t>(i)], d) || !std::isfinite(d)) return false;
        v[i] = static_cast<float>(d);
    }
    out = v;
    return true;
}

// Beyond this the physics and the walkable-mesh builder lose all precision; no island is that large.
constexpr float kMaxCoordinate = 1e6f;

// The comparisons are written so that NaN fails them too; exactly 1000000 still passes.
bool WithinWorld(const Vec3& v) {
    return std::abs(v.x) <= kMaxCoordinate && std::abs(v.y) <= kMaxCoordinate && std::abs(v.z) <= kMaxCoordinate;
}

std::string Stem(const std::string& file) { return std::filesystem::path(file).stem().string(); }

// Reads one noted value through the registry, resolving references against its scope.
class FieldReader : public ReadContext {
public:
    FieldReader(Loader& loader, const PendingValue& value) : loader_(loader), value_(value) {}

    // Assets belong to no object tree, so a path has nothing to start from. The null makes the
    // field's reader complain, and Error below puts that complaint in terms of assets.
    SceneObject* ResolveObject(const std::string& path) override {
        if (value_.forAsset) return nullptr;
        return loader_.Resolve(value_.scope, path);
    }
    Asset* ResolveAsset(const TypeInfo& kind, const std::string& name) override { return loader_.FindAsset(kind.name, name); }
    void Error(const std::string& message) override {
        failed_ = true;
        // The nested path says where inside the value the reader was. A list index is joined
        // directly and a key with a dot: "items" with "[2]" gives "items[2]", with "cost" gives
        // "items.cost".
        std::string nested = keyPath();
        std::string full = value_.keyPath;
        if (!nested.empty()) full += nested.front() == '[' ? nested : "." + nested;
        std::string text = message;
        // This matches the start of the message for a failed reference, so the two wordings must
        // change together.
        if (value_.forAsset && message.rfind("reference to nothing", 0) == 0) text = "assets cannot refer to objects";
        loader_.Error(*value_.scope.file, DocAt(*value_.value, nested), full, text);
    }

    // Lets ReadPendingValues skip the field's own rule when the value could not be read at all.
    bool failed() const { return failed_; }

private:
    Loader& loader_;
    const PendingValue& value_;
    bool failed_ = false;
};

}  // namespace

Loader::Loader(Scene& scene, const ContentSource& source, ContentErrors& errors)
    : scene_(scene), source_(source), out_(errors) {}

// Keeping a separate list until here means that errors the caller already had neither count toward
// the limit nor make this load fail. The destructor covers every way out of a load.
Loader::~Loader() { out_.Append(errors_); }

// May throw Abort, so it has to be called from within LoadScene or LoadTemplateRoot, which catch
// it. The error is added before the throw, so an aborted load is also a failed one.
void Loader::Error(const ParsedFile& file, const DocNode& at, const std::string& keyPath, const std::string& message) {
    errors_.Add(file.name, at.line, at.column, keyPath, message);
    // A file with more problems than can be listed is not worth reading further.
    if (errors_.size() >= ContentErrors::kMaxErrors) throw Abort{};
}

// Points at the key instead of the value, for cases where the key itself is wrong, such as an
// unknown field.
void Loader::ErrorAtKey(const ParsedFile& file, const DocNode& at, const std::string& keyPath, const std::string& message) {
    errors_.Add(file.name, at.keyLine, at.keyColumn, keyPath, message);
    if (errors_.size() >= ContentErrors::kMaxErrors) throw Abort{};
}

// Looks in this load's files, then in the cache shared between loads, then reads the file. The
// result is null when the file is missing or does not parse. The returned pointer lives as long as
// the loader, because files_ holds a reference; queued values rely on that, since they point into
// the document.
const ParsedFile* Loader::Parse(const std::string& file, bool mustExist, const DocNode* from, const ParsedFile* fromFile,
                                const std::string& keyPath) {
    auto it = files_.find(file);
    if (it != files_.end()) return it->second.get();
    std::shared_ptr<const ParsedFile> parsed = source_.parsed ? source_.parsed->Find(file) : nullptr;
    if (parsed) {
        files_[file] = parsed;
        return parsed.get();
    }
    std::string shown = source_.DisplayName(file);
    std::optional<std::string> text = source_.Read(file);
    if (!text) {
        if (mustExist) {
            // A missing file is reported where it was named, if there is such a place; a file the
            // caller asked for directly is reported under its own name.
            if (from && fromFile)
                Error(*fromFile, *from, keyPath, "no file \"" + file + "\"");
            else
                errors_.Add(shown, 0, 0, {}, "no such file");
        }
    } else if (std::optional<DocNode> doc = ParseDoc(*text, shown, errors_, source_.limits)) {
        parsed = std::make_shared<const ParsedFile>(ParsedFile{shown, std::move(*doc)});
        // Only parsed documents go into the shared cache, so a file that failed is read again by
        // the next load, when it may have been mended.
        if (source_.parsed) source_.parsed->Add(file, parsed);
    }
    const ParsedFile* result = parsed.get();
    // A null is stored as well, so that within one load a bad file is read and reported once,
    // however often it is named.
    files_[file] = std::move(parsed);
    return result;
}

SceneObject* Loader::NewObject(std::string name, SceneObject* parent) {
    // Counts objects inside templates too, as a few templates nesting each other several times can
    // multiply into a huge scene. With a limit of 3 the fourth object ends the load.
    if (++objectsMade_ > source_.maxObjects) {
        errors_.Add(files_.empty() ? std::string() : files_.begin()->first, 0, 0, {},
                    "more than " + std::to_string(source_.maxObjects) + " objects (templates expanded)");
        throw Abort{};
    }
    SceneObject* object = scene_.CreateDetached(std::move(name));
    // Objects without a parent are noted in madeRoots_, the list from which Discard undoes a
    // failed load.
    if (parent)
        object->transform().SetParent(&parent->transform(), false);
    else
        madeRoots_.push_back(object);
    return object;
}

// --- Assets ---------------------------------------------------------------------

void Loader::DeclareAssets(const ParsedFile& file, const DocNode& list, const std::string& keyPath, int depth) {
    // An "assets:" key with nothing after it counts as an empty list.
    if (list.isNull()) return;
    if (!list.isSequence()) {
        Error(file, list, keyPath, "expected a list of assets");
        return;
    }
    for (std::size_t i = 0; i < list.items.size(); ++i) DeclareAsset(file, list.items[i], Index(keyPath, i), depth);
}

void Loader::DeclareAsset(const ParsedFile& file, const DocNode& entry, const std::string& keyPath, int depth) {
    // An asset file is named by plain text or by a map holding just "file". The size test matters
    // because an asset may have a field called file: a map with kind, name and file is an asset.
    const DocNode* fileName = entry.isScalar() ? &entry : entry.isMap() && entry.items.size() == 1 ? entry.Find("file") : nullptr;
    if (fileName) {
        if (!fileName->isScalar()) {
            Error(file, *fileName, keyPath, "expected the name of an asset file");
            return;
        }
        if (depth >= 16) {
            Error(file, *fileName, keyPath, "asset files nested deeper than 16 levels");
            return;
        }
        // The name is entered before the file is parsed, so a file that lists itself, directly or
        // through others, stops here, and one listed in two places is declared once.
        if (!assetFilesDeclared_.insert(fileName->scalar).second) return;
        const ParsedFile* assetFile = Parse(fileName->scalar, true, fileName, &file, keyPath);
        if (!assetFile) return;
        const DocNode& doc = assetFile->doc;
        const DocNode* list = doc.isMap() ? doc.Find("assets") : &doc;
        if (doc.isMap() && (doc.items.size() != 1 || !list)) {
            Error(*assetFile, doc, "", "an asset file holds a list of assets (or a map with only \"assets\")");
            return;
        }
        DeclareAssets(*assetFile, *list, doc.isMap() ? "assets" : "", depth + 1);
        return;
    }
    if (!entry.isMap()) {
        Error(file, entry, keyPath, "expected an asset (a map with kind and name) or the name of an asset file");
        return;
    }
    const DocNode* kind = entry.Find("kind");
    const DocNode* name = entry.Find("name");
    if (!kind || !kind->isScalar() || !name || !name->isScalar()) {
        Error(file, entry, keyPath, "an asset needs a kind and a name");
        return;
    }
    const AssetType* type = Registry::Get().FindAsset(kind->scalar);
    if (!type || !type->create) {
        Error(file, *kind, Join(keyPath, "kind"), "unknown asset kind \"" + kind->scalar + "\"");
        return;
    }
    auto key = std::make_pair(kind->scalar, name->scalar);
    // Names are unique per kind, both within this load and against what the scene's store already
    // holds. The same name under two kinds is fine.
    if (assetsByName_.count(key) || AssetStore::Of(scene_).Find(kind->scalar, name->scalar)) {
        Error(file, *name, Join(keyPath, "name"), "a " + kind->scalar + " named \"" + name->scalar + "\" is declared twice");
        return;
    }
    std::unique_ptr<Asset> asset = type->create();
    asset->name = name->scalar;
    void* self = type->self(*asset);
    for (const DocNode& item : entry.items) {
        if (item.key == "kind" || item.key == "name") continue;
        const FieldInfo* field = type->FindField(item.key);
        if (!field) {
            ErrorAtKey(file, item, Join(keyPath, item.key), "unknown field of " + type->name);
            continue;
        }
        // Values wait in the queue because they may name assets that are declared further on. The
        // true marks an asset's field, which turns off object references.
        pending_.push_back(PendingValue{self, field, &item, Scope{&file, nullptr}, true, Join(keyPath, item.key)});
    }
    // The raw pointer stays good after the move on the next line, since moving a unique_ptr does
    // not move the asset.
    assetsByName_[key] = asset.get();
    assets_.push_back(std::move(asset));
}

// Looks at this load's assets first, as they reach the store only in Commit.
Asset* Loader::FindAsset(const std::string& kind, const std::string& name) const {
    auto it = assetsByName_.find(std::make_pair(kind, name));
    if (it != assetsByName_.end()) return it->second;
    return AssetStore::Of(scene_).Find(kind, name);
}

// --- Objects --------------------------------------------------------------------

bool Loader::ApplyProperty(SceneObject& object, const std::string& key, const DocNode& value, const ParsedFile& file,
                           const std::string& keyPath) {
    // Returns false only for a key that is not a property. A known key with a bad value reports
    // its own error and still returns true, so that the caller does not add "unknown key" on top.
    if (key == "name" || key == "tag") {
        if (!value.isScalar())
            Error(file, value, keyPath, "expected text");
        else if (key == "name")
            object.name = value.scalar;
        else
            object.tag = value.scalar;
    } else if (key == "layer") {
        double number;
        int index = -1;
        // Text that does not read as a number is a layer name, anything else an index. With layers
        // Default and Walkable, "Walkable" and 1 are accepted, while 1.5 and 2 leave index at -1
        // and are refused. The range is tested before the cast to int.
        if (value.isScalar() && !ScalarNumber(value, number)) {
            index = scene_.LayerIndex(value.scalar);
        } else if (ScalarNumber(value, number) && number >= 0 && number < static_cast<double>(scene_.layerNames().size()) &&
                   number == static_cast<int>(number)) {
            index = static_cast<int>(number);
        }
        if (index < 0) {
            std::string known;
            for (const std::string& n : scene_.layerNames()) known += (known.empty() ? "" : ", ") + n;
            Error(file, value, keyPath, "unknown layer \"" + value.scalar + "\" (layers: " + known + ")");
        } else {
            object.layer = index;
        }
    } else if (key == "active") {
        bool active;
        if (!ScalarBool(value, active))
            Error(file, value, keyPath, "expected true or false");
        else
            object.SetActive(active);
    } else if (key == "position" || key == "rotation" || key == "scale") {
        Vec3 v;
        if (!ReadVec3(value, v)) {
            Error(file, value, keyPath, "expected a list of 3 numbers");
        } else if (key != "rotation" && !WithinWorld(v)) {
            Error(file, value, keyPath, key + "s lie within -1000000..1000000");
        } else if (key == "position") {
            object.transform().localPosition = v;
        } else if (key == "rotation") {
            object.transform().localRotation = EulerToQuat(v);
        } else {
            object.transform().localScale = v;
        }
    } else {
        return false;
    }
    return true;
}

// Creates one object with its components and children, depth first. scope is taken by value
// because a template root changes it for itself and everything below it, while the caller's copy
// must stay as it is.
SceneObject* Loader::BuildObject(const DocNode& entry, SceneObject* parent, Scope scope, const std::string& keyPath,
                                 int depth, bool templateRoot) {
    if (!entry.isMap()) {
        Error(*scope.file, entry, keyPath, "expected an object (a map)");
        return nullptr;
    }
    // Also bounds the recursion through AddChildren, so a deeply nested file cannot exhaust the
    // stack.
    if (depth >= source_.maxObjectDepth) {
        Error(*scope.file, entry, keyPath, "objects nested deeper than " + std::to_string(source_.maxObjectDepth) + " levels");
        return nullptr;
    }
    // A template file's own root is built in place; a "template" key there falls through to the
    // loop and is reported as unknown.
    if (!templateRoot && entry.Find("template")) return Instantiate(entry, parent, scope, keyPath, depth);

    const DocNode* name = entry.Find("name");
    SceneObject* object = NewObject(name && name->isScalar() ? name->scalar : "Object", parent);
    // Must be set before the loop, since queued values copy the scope. From here on a path such as
    // "/Body" is looked up under this template instead of in the scene.
    if (templateRoot) scope.root = object;
    for (const DocNode& item : entry.items) {
        std::string at = Join(keyPath, item.key);
        if (item.key == "components") {
            AddComponents(*object, item, scope, at);
        } else if (item.key == "children") {
            AddChildren(*object, item, scope, at, depth);
        } else if (item.key == "assets" && templateRoot) {
            // Declared by Instantiate, once per template file.
        } else if (item.key == "set") {
            ErrorAtKey(*scope.file, item, at, "\"set\" overrides values of a template instance; this object is not one");
        } else if (!ApplyProperty(*object, item.key, item, *scope.file, at)) {
            ErrorAtKey(*scope.file, item, at, "unknown key");
        }
    }
    return object;
}

void Loader::AddComponents(SceneObject& object, const DocNode& list, const Scope& scope, const std::string& keyPath) {
    if (!list.isSequence()) {
        Error(*scope.file, list, keyPath, "expected a list of components");
        return;
    }
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const DocNode& entry = list.items[i];
        std::string at = Index(keyPath, i);
        const DocNode* typeName = entry.isMap() ? entry.Find("type") : nullptr;
        if (!typeName || !typeName->isScalar()) {
            Error(*scope.file, entry, at, "a component needs a type");
            continue;
        }
        const ComponentType* type = Registry::Get().FindComponent(typeName->scalar);
        if (!type || !type->create) {
            Error(*scope.file, *typeName, Join(at, "type"),
                  type ? "\"" + typeName->scalar + "\" cannot be added (abstract)"
                       : "unknown component type \"" + typeName->scalar + "\"");
            continue;
        }
        // The component is added even if some of its fields turn out wrong, so that the rest of
        // the entry is still checked and reported.
        Component* component = object.AddComponent(type->create());
        void* self = type->self(*component);
        for (const DocNode& item : entry.items) {
            if (item.key == "type") continue;
            std::string fieldAt = Join(at, item.key);
            // Every component has this switch, so it is handled here at once instead of being
            // queued as a registry field.
            if (item.key == "enabled") {
                bool enabled;
                if (ScalarBool(item, enabled))
                    component->SetEnabled(enabled);
                else
                    Error(*scope.file, item, fieldAt, "expected true or false");
                continue;
            }
            const FieldInfo* field = type->FindField(item.key);
            if (!field) {
                ErrorAtKey(*scope.file, item, fieldAt, "unknown field of " + type->name);
                continue;
            }
            pending_.push_back(PendingValue{self, field, &item, scope, false, fieldAt});
        }
    }
}

void Loader::AddChildren(SceneObject& object, const DocNode& list, const Scope& scope, const std::string& keyPath, int depth) {
    if (!list.isSequence()) {
        Error(*scope.file, list, keyPath, "expected a list of objects");
        return;
    }
    for (std::size_t i = 0; i < list.items.size(); ++i)
        BuildObject(list.items[i], &object, scope, Index(keyPath, i), depth + 1, false);
}

// Builds the template's object in the instance's place, then applies the instance's own keys to
// it. entry must have a "template" key, which BuildObject has checked.
SceneObject* Loader::Instantiate(const DocNode& entry, SceneObject* parent, const Scope& outer, const std::string& keyPath,
                                 int depth) {
    const DocNode& nameNode = *entry.Find("template");
    std::string at = Join(keyPath, "template");
    if (!nameNode.isScalar() || nameNode.scalar.empty()) {
        Error(*outer.file, nameNode, at, "expected the name of a template");
        return nullptr;
    }
    const std::string& name = nameNode.scalar;
    // Only templates still being built are on the stack, so using one twice side by side is fine.
    // If a contains b and b contains a, the message reads "a -> b -> a".
    if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end()) {
        std::string cycle;
        for (const std::string& t : templateStack_) cycle += t + " -> ";
        Error(*outer.file, nameNode, at, "template cycle: " + cycle + name);
        return nullptr;
    }
    if (static_cast<int>(templateStack_.size()) >= source_.maxTemplateDepth) {
        Error(*outer.file, nameNode, at, "templates nested deeper than " + std::to_string(source_.maxTemplateDepth) + " levels");
        return nullptr;
    }
    const ParsedFile* file = Parse(ContentSource::TemplateFile(name), true, &nameNode, outer.file, at);
    if (!file) return nullptr;
    if (!file->doc.isMap()) {
        Error(*file, file->doc, "", "a template file holds one object (a map)");
        return nullptr;
    }
    // Each instance comes through here, but the assets may be declared once only, or the second
    // instance would report duplicates.
    if (const DocNode* assets = file->doc.Find("assets"))
        if (assetFilesDeclared_.insert(file->name).second) DeclareAssets(*file, *assets, "assets", 0);

    templateStack_.push_back(name);
    // The template gets a fresh scope and an empty key path, because its references and error
    // positions belong to its own file. The depth is passed on unchanged, as its root stands where
    // the instance stands.
    SceneObject* root = BuildObject(file->doc, parent, Scope{file, nullptr}, "", depth, true);
    templateStack_.pop_back();
    if (!root) return nullptr;

    // Runs after the template is fully built, so its objects can be found by path and the
    // instance's values win. References in these keys use the outer scope: they are resolved where
    // the instance is written.
    for (const DocNode& item : entry.items) {
        std::string itemAt = Join(keyPath, item.key);
        if (item.key == "template") continue;
        if (item.key == "components")
            AddComponents(*root, item, outer, itemAt);
        else if (item.key == "children")
            AddChildren(*root, item, outer, itemAt, depth);
        else if (item.key == "set")
            ApplyOverrides(*root, item, outer, itemAt);
        else if (item.key == "add")
            AddBelow(*root, item, outer, itemAt, depth);
        else if (!ApplyProperty(*root, item.key, item, *outer.file, itemAt))
            ErrorAtKey(*outer.file, item, itemAt, "unknown key");
    }
    return root;
}

// Each key is a path to an object inside the template, and its value is a list of objects to hang
// below that one, written as in "children".
void Loader::AddBelow(SceneObject& root, const DocNode& add, const Scope& outer, const std::string& keyPath, int depth) {
    if (!add.isMap()) {
        Error(*outer.file, add, keyPath, "expected a map of paths in the template to lists of objects");
        return;
    }
    for (const DocNode& item : add.items) {
        std::string at = Join(keyPath, item.key);
        SceneObject* target = FindBelow(root, item.key);
        if (!target) {
            ErrorAtKey(*outer.file, item, at, "no object \"" + item.key + "\" in the template");
            continue;
        }
        AddChildren(*target, item, outer, at, depth + 1);
    }
}

void Loader::ApplyOverrides(SceneObject& root, const DocNode& set, const Scope& outer, const std::string& keyPath) {
    if (!set.isMap()) {
        Error(*outer.file, set, keyPath, "expected a map of \"path#Type.field\" or \"path.property\" to values");
        return;
    }
    for (const DocNode& item : set.items) {
        const std::string& key = item.key;
        std::string at = Join(keyPath, key);
        std::size_t hash = key.find('#');
        // Without '#' the last dot splits path from property, so object names may contain dots.
        // With '#' it is the first dot after it: "Body/Arm#Collider[1].size" gives the path
        // "Body/Arm", the type "Collider[1]" and the field "size".
        std::size_t dot = hash == std::string::npos ? key.rfind('.') : key.find('.', hash);
        if (dot == std::string::npos) {
            ErrorAtKey(*outer.file, item, at, "expected \"path#Type.field\" or \"path.property\"");
            continue;
        }
        std::string objectPath = key.substr(0, hash == std::string::npos ? dot : hash);
        SceneObject* target = FindBelow(root, objectPath);
        if (!target) {
            ErrorAtKey(*outer.file, item, at, "no object \"" + objectPath + "\" in the template");
            continue;
        }
        if (hash == std::string::npos) {
            if (!ApplyProperty(*target, key.substr(dot + 1), item, *outer.file, at))
                ErrorAtKey(*outer.file, item, at, "unknown property \"" + key.substr(dot + 1) + "\"");
            continue;
        }
        std::string typeName = key.substr(hash + 1, dot - hash - 1);
        std::string fieldName = key.substr(dot + 1);
        int nth = 0;
        // An index in brackets picks among several components of the type, counting from 0:
        // "Collider[1]" is the second. Without brackets the first is meant.
        if (std::size_t open = typeName.find('['); open != std::string::npos && typeName.back() == ']') {
            nth = std::atoi(typeName.c_str() + open + 1);
            typeName.resize(open);
        }
        const ComponentType* type = Registry::Get().FindComponent(typeName);
        if (!type) {
            ErrorAtKey(*outer.file, item, at, "unknown component type \"" + typeName + "\"");
            continue;
        }
        Component* component = nullptr;
        int seen = 0;
        // seen grows only for components that match the type, because && skips the second test
        // otherwise. With nth = 1 the first match leaves seen at 1 and the second is picked.
        for (const auto& c : target->components())
            if (type->isInstance(*c) && seen++ == nth) component = c.get();
        if (!component) {
            ErrorAtKey(*outer.file, item, at, "no " + typeName + " on \"" + (objectPath.empty() ? "/" : objectPath) + "\"");
            continue;
        }
        if (fieldName == "enabled") {
            bool enabled;
            if (ScalarBool(item, enabled))
                component->SetEnabled(enabled);
            else
                Error(*outer.file, item, at, "expected true or false");
            continue;
        }
        // The type in the key only chooses the component. Field and owner pointer both come from
        // the component's own type, so that the field's address is worked out on the matching
        // object.
        const ComponentType& actual = component->Type();
        const FieldInfo* field = actual.FindField(fieldName);
        if (!field) {
            ErrorAtKey(*outer.file, item, at, "unknown field of " + actual.name);
            continue;
        }
        // Queued behind the values from the template file, and the queue is read in order, so the
        // override is written last and stays.
        pending_.push_back(PendingValue{actual.self(*component), field, &item, outer, false, at});
    }
}

// --- References and values -------------------------------------------------------

SceneObject* Loader::Resolve(const Scope& scope, const std::string& path) {
    // Handles "@Coin/Body", where the name is "Coin" and "Body" is looked up below that template's
    // root; plain "@Coin" is the root itself.
    if (!path.empty() && path.front() == '@') {
        std::size_t slash = path.find('/');
        std::string name = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        SceneObject* root = name.empty() ? nullptr : LoadFieldTemplate(name);
        if (!root) return nullptr;
        return slash == std::string::npos ? root : FindBelow(*root, std::string_view(path).substr(slash + 1));
    }
    // Other paths have to start with '/'. Null means not found, and reporting it is left to the
    // reader of the field.
    if (path.empty() || path.front() != '/') return nullptr;
    if (scope.root) return FindBelow(*scope.root, std::string_view(path).substr(1));
    // sceneRoots_ is complete only when the whole object list was built, one reason why values are
    // read after that.
    return FindFromRoots(sceneRoots_, path);
}

// Gives the single shared root for "@name", from this load, from the scene's library or from the
// file. Building only queues field values, so a template that refers to itself by "@name" finds
// its finished root here when that value is read.
SceneObject* Loader::LoadFieldTemplate(const std::string& name) {
    auto it = fieldTemplates_.find(name);
    if (it != fieldTemplates_.end()) return it->second;
    if (SceneObject* loaded = TemplateLibrary::Of(scene_).Find(name)) return loaded;
    SceneObject* root = nullptr;
    // A missing file is no error at this point: the reference that named it is reported by its
    // reader, and LoadTemplateRoot adds its own message.
    const ParsedFile* file = Parse(ContentSource::TemplateFile(name), false, nullptr, nullptr, {});
    if (file && file->doc.isMap()) {
        if (const DocNode* assets = file->doc.Find("assets"))
            if (assetFilesDeclared_.insert(file->name).second) DeclareAssets(*file, *assets, "assets", 0);
        // On the stack while it is built, so that a file that instantiates itself is caught as a
        // cycle.
        templateStack_.push_back(name);
        // With no parent the root goes into madeRoots_ but not into sceneRoots_, so LoadScene does
        // not attach it to the scene.
        root = BuildObject(file->doc, nullptr, Scope{file, nullptr}, "", 0, true);
        templateStack_.pop_back();
    } else if (file) {
        Error(*file, file->doc, "", "a template file holds one object (a map)");
    }
    // A null is remembered too, so later references to the same missing template end at the first
    // lookup; Commit leaves such entries out.
    fieldTemplates_[name] = root;
    return root;
}

void Loader::ReadPendingValues() {
    // Reading may load templates named by "@name", which add to the queue.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const PendingValue& value = pending_[i];
        FieldReader reader(*this, value);
        void* field = value.field->address(value.owner);
        // The converted value is kept per document node. A template used fifty times queues the
        // same node fifty times but converts it once.
        auto [json, added] = json_.try_emplace(value.value);
        if (added) json->second = DocToJson(*value.value);
        value.field->type->Read(field, json->second, reader);
        // The field's rule is tested on the value just written, and only if reading worked, so one
        // bad value gives one kind of complaint.
        if (!reader.failed() && value.field->valid && !value.field->valid(field)) reader.Error(value.field->rule);
    }
    pending_.clear();
}

// Undoes a failed load. Objects go first, newest root first, and the assets their fields may point
// to are freed afterwards; the lookup tables are emptied with them because they hold bare
// pointers.
void Loader::Discard() {
    for (auto it = madeRoots_.rbegin(); it != madeRoots_.rend(); ++it)
        if (!(*it)->isRemoved()) scene_.RemoveNow(**it);
    madeRoots_.clear();
    sceneRoots_.clear();
    fieldTemplates_.clear();
    assets_.clear();
    assetsByName_.clear();
}

// From here the scene's store owns the assets, and the library knows the templates, so later loads
// find both instead of building them again. It must run only when the load has not failed, as
// Discard cannot take this back.
void Loader::Commit() {
    AssetStore& store = AssetStore::Of(scene_);
    for (auto& asset : assets_) store.Add(std::move(asset));
    assets_.clear();
    TemplateLibrary& library = TemplateLibrary::Of(scene_);
    for (const auto& [name, root] : fieldTemplates_)
        if (root) library.Add(name, *root);
}

// --- Whole loads ------------------------------------------------------------------

bool Loader::LoadScene(const std::string& file, std::string* sceneName) {
    try {
        // Shared assets come before the scene's own, so a scene asset of the same kind and name is
        // the one reported as a duplicate. A scene may list a shared file again, because both go
        // through the same set.
        for (const std::string& shared : source_.sharedAssets) {
            if (!assetFilesDeclared_.insert(shared).second) continue;
            if (const ParsedFile* assetFile = Parse(shared, true, nullptr, nullptr, {})) {
                const DocNode* list = assetFile->doc.isMap() ? assetFile->doc.Find("assets") : &assetFile->doc;
                if (list) DeclareAssets(*assetFile, *list, assetFile->doc.isMap() ? "assets" : "", 1);
                else Error(*assetFile, assetFile->doc, "", "an asset file holds a list of assets");
            }
        }
        const ParsedFile* scene = Parse(file, true, nullptr, nullptr, {});
        if (scene) {
            const DocNode& doc = scene->doc;
            // An empty file is a null document and loads as a scene without objects; a game's
            // scene is refused for that later, in LoadGameSceneFile.
            if (!doc.isMap() && !doc.isNull()) {
                Error(*scene, doc, "", "a scene file holds a map with name, assets and objects");
            } else {
                // A pass of its own over the keys, so assets are declared before objects are
                // built, whatever their order in the file.
                for (const DocNode& item : doc.items) {
                    if (item.key == "assets") DeclareAssets(*scene, item, "assets", 0);
                    else if (item.key != "objects" && item.key != "name") ErrorAtKey(*scene, item, item.key, "unknown key");
                }
                const DocNode* name = doc.Find("name");
                if (name && !name->isScalar()) Error(*scene, *name, "name", "expected text");
                // Falls back to the file's name without folder and extension: "scenes/island.yaml"
                // gives "island". It is set even if the load fails later on.
                if (sceneName) *sceneName = name && name->isScalar() ? name->scalar : Stem(file);
                if (const DocNode* objects = doc.Find("objects")) {
                    if (!objects->isSequence() && !objects->isNull()) {
                        Error(*scene, *objects, "objects", "expected a list of objects");
                    } else {
                        for (std::size_t i = 0; i < objects->items.size(); ++i)
                            if (SceneObject* o = BuildObject(objects->items[i], nullptr, Scope{scene, nullptr},
                                                             Index("objects", i), 0, false))
                                sceneRoots_.push_back(o);
                    }
                }
                // Runs once all objects exist, so a field may refer to an object further down in
                // the file.
                ReadPendingValues();
            }
        }
    } catch (const Abort&) {
    }
    if (Failed()) {
        Discard();
        return false;
    }
    Commit();
    // Nothing is attached until the whole load has succeeded, so a refused file leaves no
    // half-built scene. The loader's lists are emptied first, as the objects are no longer its to
    // discard.
    std::vector<SceneObject*> roots;
    roots.swap(sceneRoots_);
    madeRoots_.clear();
    scene_.AttachAll(roots);
    return true;
}

SceneObject* Loader::LoadTemplateRoot(const std::string& name) {
    SceneObject* root = nullptr;
    try {
        root = LoadFieldTemplate(name);
        // LoadFieldTemplate says nothing about a missing file, so it is reported here. The Failed
        // test keeps a file that exists but is malformed from being called missing as well.
        if (!root && !Failed()) errors_.Add(source_.DisplayName(ContentSource::TemplateFile(name)), 0, 0, {}, "no such file");
        ReadPendingValues();
    } catch (const Abort&) {
    }
    if (Failed()) {
        Discard();
        return nullptr;
    }
    Commit();
    // The root is handed out detached: it is in the library by now, and this function does not
    // attach it to the scene.
    madeRoots_.clear();
    return root;
}

}  // namespace content_detail
}  // namespace islet
