/*
 * Turns a scene into a draw list for the world and a list of interface items for the pass over it.
 * Paint walks the active hierarchy depth first with its own stack, and PaintObject sorts each
 * object's enabled components into meshes, lights, effects or texts. Each stack entry carries an
 * index into squashes_, which is how a squash reaches the objects below it; squash_ holds the
 * index for the current object. Both lists are cleared at the start, so they describe one frame
 * only.
 */
#include "apps/islet/window/scene_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "apps/islet/window/stable_order.h"
#include "apps/islet/window/world_shapes.h"
#include "engine/core/scene.h"
#include "engine/present/camera.h"
#include "engine/present/light.h"
#include "engine/present/line_renderer.h"
#include "engine/present/particle_effect.h"
#include "engine/present/renderer.h"
#include "engine/present/shape_effects.h"
#include "engine/present/spring_bounce.h"
#include "engine/present/water_surface.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_label.h"

namespace islet::window {
namespace {

Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
// A negative intensity counts as 0, so a light cannot take brightness away.
Vec3 Rgb(const Color& c, float intensity) { return Vec3(c.r, c.g, c.b) * std::max(intensity, 0.0f); }

// Matches the exact type only: a component of a class derived from T gives null here.
template <class T>
T* As(Component& c) {
    // One virtual call and a pointer compare: much cheaper than dynamic_cast over every component.
    return &c.Type() == &T::StaticType() ? static_cast<T*>(&c) : nullptr;
}

// A named mesh is drawn as a box; PaintObject scales it to the mesh's extents.
Primitive ToPrimitive(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Box: return Primitive::Box;
        case PrimitiveMesh::Sphere: return Primitive::Sphere;
        case PrimitiveMesh::Capsule: return Primitive::Capsule;
        case PrimitiveMesh::Cylinder: return Primitive::Cylinder;
        case PrimitiveMesh::Plane: return Primitive::Plane;
        case PrimitiveMesh::Named: return Primitive::Box;
    }
    return Primitive::Box;
}

// An enabled spring bounce leans its object's shapes and those of its direct children (a grass patch's
// blades) to and fro about their feet; each sways in its own phase, from where it stands.
const SpringBounce* SwayingBounce(const Transform& t) {
    // The object's own bounce is looked for before its parent's, so it wins when both have one; a
    // root has no parent to ask.
    const Transform* owners[] = {&t, t.parent()};
    for (const Transform* at : owners) {
        if (!at) continue;
        for (const auto& owned : at->object().components())
            if (auto* bounce = As<SpringBounce>(*owned); bounce && bounce->enabled()) return bounce;
    }
    return nullptr;
}

Mat4 Swayed(const Mat4& model, const Transform& t, const SpringBounce& bounce, double time) {
    const Vec3 foot = t.position();
    // The phase comes from the position, so neighbours do not move in step: a foot at x 1, z 2 is
    // 1.7 + 4.6 = 6.3 radians ahead of one at the origin.
    const float phase = foot.x * 1.7f + foot.z * 2.3f;
    // Amplitude is in degrees and frequency in cycles per second: an amplitude of 10 leans at most
    // 10 degrees either way.
    const float lean = glm::radians(bounce.amplitude) *
                       std::sin(static_cast<float>(time) * bounce.frequency * 6.2831853f + phase);
    // Read from the right: the foot is moved to the origin, the shape is turned about a level
    // axis, and the foot is put back. Without the two moves it would swing about the world's
    // origin.
    const Mat4 about = glm::translate(Mat4(1), foot) * glm::rotate(Mat4(1), lean, glm::normalize(Vec3(1, 0, 0.6f))) *
                       glm::translate(Mat4(1), -foot);
    return about * model;
}

// A soft disc on the ground under the shadow's object: a fan of unlit triangles, darkest in the middle and
// clear at the rim, all shadows of a frame in the one blended draw of unlit triangles.
void PaintShadow(const BlobShadow& shadow, const CameraView& camera, DrawList& list) {
    constexpr int kSegments = 16;
    const Transform& t = shadow.transform();
    Vec3 ground = t.position();
    // Sizes and heights are in the object's units: a slime of half size has half the shadow.
    float scale = std::max(std::abs(t.lossyScale().x), 1e-3f);
    float rise = 0;
    // At scale 0.5, a caster 1 above the ground with a rest height of 0.5 gives a rise of 1 / 0.5
    // - 0.5 = 1.5. Without an active caster the rise stays 0.
    if (const SceneObject* caster = shadow.caster.get(); caster && caster->activeInHierarchy())
        rise = (caster->transform().position().y - ground.y) / scale - shadow.restHeight;
    float r = shadow.RadiusAt(rise) * scale;
    float alpha = shadow.OpacityAt(rise);
    if (r <= 0 || alpha <= 0) return;
    // Added only after the rise is measured, so the offset does not count as height.
    ground.y += shadow.groundOffset;
    if (!camera.SeesSphere(ground, r)) {
        ++list.culled;
        return;
    }
    // The middle is strengthened and capped at opaque: an opacity of 0.5 gives 0.8, and 0.7 gives
    // 1 instead of 1.12.
    const Vec4 middle(0.02f, 0.03f, 0.05f, std::min(1.0f, alpha * 1.6f));
    const Vec4 rim(0.02f, 0.03f, 0.05f, 0);
    // Each step adds one triangle from the centre to two rim points; the last one ends at a full
    // turn and closes the disc.
    for (int i = 0; i < kSegments; ++i) {
        float a0 = 6.2831853f * static_cast<float>(i) / kSegments;
        float a1 = 6.2831853f * static_cast<float>(i + 1) / kSegments;
        list.unlitTriangles.push_back({ground, middle});
        list.unlitTriangles.push_back({ground + Vec3(std::cos(a0) * r, 0, std::sin(a0) * r), rim});
        list.unlitTriangles.push_back({ground + Vec3(std::cos(a1) * r, 0, std::sin(a1) * r), rim});
    }
}

}  // namespace

CameraView ScenePainter::Camera(Scene& scene, int width, int height) {
    if (const islet::Camera* main = islet::Camera::Main(scene)) {
        const Transform& t = main->transform();
        return CameraView::Make(t.position(), t.rotation(), main->fieldOfView, main->nearClipPlane,
                                main->farClipPlane, width, height);
    }
    // Without a main camera the view is from 12 up and 12 back, looking down at the origin at 45
    // degrees.
    Vec3 eye{0, 12, -12};
    return CameraView::Make(eye, LookRotation(-eye), 60, 0.3f, 1000, width, height);
}

void ScenePainter::Paint(Scene& scene, const CameraView& camera, DrawList& list, HudItems& hud) {
    list.Clear();
    hud.Clear();
    // Set again by the first light of each kind met in the walk; the values below hold when there
    // is none.
    haveSun_ = false;
    haveAmbient_ = false;
    list.ambient = Vec3(AmbientLight::kDefault.r, AmbientLight::kDefault.g, AmbientLight::kDefault.b);
    list.sunColor = Vec3(0);
    if (const islet::Camera* main = islet::Camera::Main(scene)) list.clearColor = ToVec4(main->backgroundColor);

    stack_.clear();
    squashes_.clear();
    const auto& roots = scene.roots();
    // Pushed in reverse because the stack gives back the last entry first: roots A and B are
    // visited as A, everything under A, then B. An index of -1 means no squash.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack_.emplace_back(&(*it)->transform(), -1);
    while (!stack_.empty()) {
        auto [t, squash] = stack_.back();
        stack_.pop_back();
        SceneObject& o = t->object();
        // An inactive object's children are never pushed, so its whole subtree is left out.
        if (!o.activeInHierarchy()) continue;
        squash_ = squash;
        if (!PaintObject(scene, *t, camera, list, hud)) continue;
        const auto& kids = t->children();
        // PaintObject may have replaced squash_ with this object's own, and that is the one the
        // children inherit.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack_.emplace_back(*it, squash_);
    }
    // A scene with no light of its own still shows its shapes.
    if (!haveSun_ && list.pointLightCount == 0) list.sunColor = Vec3(0.8f);
    // Ascending sortOrder, so a canvas with a higher one comes later in the list.
    StableOrder(hud.canvases,
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

// Returns false when the object has an enabled canvas, which tells Paint not to go down to its
// children.
bool ScenePainter::PaintObject(Scene& scene, Transform& t, const CameraView& camera, DrawList& list, HudItems& hud) {
    SceneObject& o = t.object();
    // A canvas's subtree is the heads-up display, drawn over the world.
    for (const auto& owned : o.components()) {
        if (auto* canvas = As<Canvas>(*owned); canvas && canvas->enabled()) {
            hud.canvases.push_back(canvas);
            return false;
        }
    }
    // A squash on this object applies to it and everything under it, about its own origin on world axes.
    for (const auto& owned : o.components()) {
        if (auto* squash = As<SquashStretch>(*owned); squash && squash->enabled()) {
            Vec3 at = t.position();
            // Scales about the object's own position: with a height scale of 0.5, a point 1 above
            // it ends 0.5 above it.
            Mat4 m =
                glm::translate(Mat4(1), at) * glm::scale(Mat4(1), squash->DrawScale()) * glm::translate(Mat4(1), -at);
            // The inherited squash stands on the left, so it acts on the result of this one.
            // Indices are stored, not pointers, because squashes_ can move its elements as it
            // grows.
            if (squash_ >= 0) m = squashes_[static_cast<std::size_t>(squash_)] * m;
            squash_ = static_cast<int>(squashes_.size());
            squashes_.push_back(m);
        }
    }
    bool haveModel = false;
    Mat4 model;
    // Built on first use and then shared, so an object without a mesh pays for neither the matrix
    // nor the search for a bounce.
    auto objectModel = [&]() -> const Mat4& {
        if (!haveModel) {
            model = t.localToWorld();
            if (const SpringBounce* bounce = SwayingBounce(t)) model = Swayed(model, t, *bounce, scene.time.time);
            // Applied last, so the squash acts on the shape as it already leans.
            if (squash_ >= 0) model = squashes_[static_cast<std::size_t>(squash_)] * model;
            haveModel = true;
        }
        return model;
    };
    for (const auto& owned : o.components()) {
        Component& c = *owned;
        if (!c.enabled()) continue;
        if (auto* mesh = As<MeshRenderer>(c)) {
            Mat4 m = objectModel();
            // Extents are half sizes and the box has side 1, hence the factor 2. The scale goes
            // into a copy, so the shared matrix stays right for the object's other components.
            if (mesh->mesh == PrimitiveMesh::Named) m = m * glm::scale(Mat4(1), mesh->meshExtents * 2.0f);
            list.AddMesh(ToPrimitive(mesh->mesh), m, ToVec4(mesh->color()), camera);
        } else if (auto* skinned = As<SkinnedMeshRenderer>(c)) {
            // A capsule of the mesh's size stands in for a skinned character.
            Vec3 extents = skinned->meshExtents;
            // The capsule is 1 wide but 2 high, so only x and z are doubled: extents of 0.5, 1,
            // 0.5 give a scale of 1 on each axis.
            Mat4 m = objectModel() * glm::scale(Mat4(1), Vec3(extents.x * 2, extents.y, extents.z * 2));
            list.AddMesh(Primitive::Capsule, m, ToVec4(skinned->color()), camera);
        } else if (auto* light = As<Light>(c)) {
            if (light->kind == LightKind::Directional) {
                // The first enabled directional light in the walk is the sun; later ones are
                // ignored.
                if (!haveSun_) {
                    list.sunDirection = t.forward();
                    list.sunColor = Rgb(light->color, light->intensity);
                    haveSun_ = true;
                }
            } else if (light->intensity > 0) {
                list.AddPointLight({t.position(), light->range, Rgb(light->color, light->intensity)});
            }
        } else if (auto* ambient = As<AmbientLight>(c)) {
            if (!haveAmbient_) {
                list.ambient = Rgb(ambient->skyColor, 1);
                haveAmbient_ = true;
            }
        } else if (auto* water = As<WaterSurface>(c)) {
            PaintWater(*water, scene.time.time, camera, list);
        } else if (auto* line = As<LineRenderer>(c)) {
            PaintLine(*line, camera, points_, list);
        } else if (auto* effect = As<ParticleEffect>(c)) {
            PaintParticles(*effect, camera, list);
        } else if (auto* text = As<WorldText>(c)) {
            // Texts in the world are only collected here, for the interface pass, and add nothing
            // to the draw list.
            hud.worldTexts.push_back(text);
        } else if (auto* shadow = As<BlobShadow>(c)) {
            PaintShadow(*shadow, camera, list);
        }
    }
    return true;
}

}  // namespace islet::window
