/*
 * Builds layer masks from scene layer names and gives the data registry one shared type object
 * that reads, writes and copies a mask as a whole number. FieldTraits in the header returns that
 * object, so a LayerMask field gets the range check and the -1 spelling from here.
 */
#include "engine/physics/layer_mask.h"

#include "engine/core/scene.h"
#include "engine/data/registry.h"

namespace islet {

LayerMask LayerMask::FromNames(const Scene& scene, std::initializer_list<std::string> names) {
    LayerMask mask = None();
    for (const std::string& name : names) mask = mask | Of(scene.LayerIndex(name));
    return mask;
}

namespace {

class LayerMaskType : public FieldType {
public:
    std::string name() const override { return "layer mask"; }
    void Read(void* field, const Json& value, ReadContext& ctx) const override {
        if (!value.is_number_integer()) {
            ctx.Error("expected a layer mask: a whole number of layer bits (-1 for every layer)");
            return;
        }
        long long bits = value.get<long long>();
        if (bits < -1 || bits > 0xffffffffll) {
            ctx.Error("layer mask out of range");
            return;
        }
        // Both -1 and 4294967295 load as all 32 bits set, and Write gives that value back as -1,
        // so the large form does not survive a save.
        static_cast<LayerMask*>(field)->bits = bits == -1 ? ~0u : static_cast<std::uint32_t>(bits);
    }
    Json Write(const void* field, WriteContext&) const override {
        std::uint32_t bits = static_cast<const LayerMask*>(field)->bits;
        return bits == ~0u ? Json(-1) : Json(bits);
    }
    void Copy(void* d, const void* s) const override { *static_cast<LayerMask*>(d) = *static_cast<const LayerMask*>(s); }
};

}  // namespace

const FieldType& LayerMaskFieldType() {
    static const LayerMaskType type;
    return type;
}

}  // namespace islet
