#pragma once
// Assets: named, shared data that components point at (materials, gradients,
// animation controllers). A scene's assets live in its AssetStore; changing an
// asset changes it for every component that uses it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.h"

namespace islet {

class Scene;
class TypeInfo;

class Asset {
public:
    virtual ~Asset() = default;
    virtual const TypeInfo& Type() const = 0;
    std::string name;
};

// A field that names an asset of kind T; reads as nullptr when unset.
template <class T>
class AssetRef {
public:
    using Target = T;
    AssetRef() = default;
    AssetRef(T* asset) : asset_(asset) {}
    T* get() const { return asset_; }
    T* operator->() const { return asset_; }
    T& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;

private:
    T* asset_ = nullptr;
};

// The assets of the running scene, cleared when the scene is cleared.
class AssetStore : public System {
public:
    static AssetStore& Of(Scene& scene);

    // Takes an asset; a second asset of the same kind and name replaces nothing and is refused.
    Asset* Add(std::unique_ptr<Asset> asset);
    Asset* Find(const std::string& kind, const std::string& name) const;
    template <class T>
    T* Find(const std::string& name) const {
        for (const auto& a : assets_)
            if (a->name == name)
                if (auto* typed = dynamic_cast<T*>(a.get())) return typed;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Asset>>& assets() const { return assets_; }
    void Clear() { assets_.clear(); }

    void SceneClearing(Scene&) override { Clear(); }

private:
    std::vector<std::unique_ptr<Asset>> assets_;
};

}  // namespace islet
