/*
 * Keeps each scene's assets in a system created on first use, found by linear search on kind and
 * name together.
 */
#include "engine/data/asset.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"

namespace islet {

AssetStore& AssetStore::Of(Scene& scene) { return scene.GetOrAddSystem<AssetStore>(); }

Asset* AssetStore::Add(std::unique_ptr<Asset> asset) {
    // A refused duplicate is destroyed on return, so pointers to it must not be kept.
    if (!asset || Find(asset->Type().name, asset->name)) return nullptr;
    assets_.push_back(std::move(asset));
    return assets_.back().get();
}

Asset* AssetStore::Find(const std::string& kind, const std::string& name) const {
    for (const auto& a : assets_)
        if (a->name == name && a->Type().name == kind) return a.get();
    return nullptr;
}

}  // namespace islet
