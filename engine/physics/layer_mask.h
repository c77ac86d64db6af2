#pragma once
// Layer masks: one bit per layer index of the scene (layer 0 is bit 0).

#include <cstdint>
#include <initializer_list>
#include <string>

namespace islet {

class Scene;
class FieldType;
template <class V, class Enable>
struct FieldTraits;

struct LayerMask {
    std::uint32_t bits = ~0u;

    static constexpr int kMaxLayers = 32;
    // Every layer.
    static constexpr LayerMask All() { return LayerMask{~0u}; }
    static constexpr LayerMask None() { return LayerMask{0u}; }
    // The mask of one layer index (0..31); out of range gives no layer.
    static constexpr LayerMask Of(int layer) {
        return LayerMask{layer >= 0 && layer < kMaxLayers ? 1u << layer : 0u};
    }
    // The mask of the scene's layers with these names; unknown names are skipped.
    static LayerMask FromNames(const Scene& scene, std::initializer_list<std::string> names);

    constexpr bool Contains(int layer) const { return layer >= 0 && layer < kMaxLayers && (bits >> layer) & 1u; }
    friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return LayerMask{a.bits | b.bits}; }
    friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.bits == b.bits; }
};

// Files and snapshots give a mask as its bits (a whole number); -1 is every layer.
const FieldType& LayerMaskFieldType();
template <>
struct FieldTraits<LayerMask, void> {
    static const FieldType& Get() { return LayerMaskFieldType(); }
};

}  // namespace islet
