/*
 * Converts water, lines and particle effects into meshes and triangles for a DrawList. Nothing is
 * simulated from frame to frame: the water's height and each particle's place are computed
 * directly from the time, so the same time gives the same picture. Water and particles go through
 * AddMesh as scaled primitives, while lines become unlit ribbons built in world space.
 */
#include "apps/islet/window/world_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"
#include "engine/present/line_renderer.h"
#include "engine/present/particle_effect.h"
#include "engine/present/water_surface.h"

namespace islet::window {
namespace {

constexpr float kWavePeriod = 4.0f;  // seconds for the sea to rise and fall once
constexpr float kGravity = 4.0f;     // units/s², a gentle pull so bursts arc

Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// A stable pseudo-random unit value for particle i of an effect: the same burst every frame.
float Hash01(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // Keeps 24 bits, which a float holds exactly; both 0 and 1 can come out.
    return static_cast<float>(x & 0xffffff) / static_cast<float>(0xffffff);
}

Vec3 BurstDirection(std::uint32_t seed) {
    // A height z and an angle a pick a point on the unit sphere, each from its own hash input.
    float z = Hash01(seed * 3 + 1) * 2 - 1;
    float a = Hash01(seed * 3 + 2) * 6.2831853f;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    // Bursts lean upward: it reads as a puff rather than an explosion.
    return glm::normalize(Vec3(r * std::cos(a), std::abs(z) + 0.3f, r * std::sin(a)));
}

}  // namespace

void PaintWater(const WaterSurface& water, double time, const CameraView& camera, DrawList& list) {
    const Transform& t = water.transform();
    Vec3 at = t.position();
    // The remainder is taken in double before narrowing, so the motion stays smooth after a long
    // run. At time 5 the phase is 0.25, the top of the wave.
    float phase = static_cast<float>(std::fmod(time, static_cast<double>(kWavePeriod)) / kWavePeriod);
    at.y += water.waveHeight * std::sin(phase * 6.2831853f);
    Vec3 scale = t.lossyScale();
    // The plane primitive is 10 × 10 units.
    Mat4 m = glm::translate(Mat4(1), at) * glm::mat4_cast(t.rotation()) *
             glm::scale(Mat4(1), Vec3(water.size.x * scale.x / 10, 1, water.size.y * scale.z / 10));
    list.AddMesh(Primitive::Plane, m, ToVec4(water.color), camera);
}

// Each segment becomes two triangles, widened at right angles to both the segment and the view so
// the ribbon faces the camera. points is scratch space and is overwritten.
void PaintLine(const LineRenderer& line, const CameraView& camera, std::vector<Vec3>& points, DrawList& list) {
    if (line.positions.size() < 2 || line.color.a <= 0) return;
    points.clear();
    if (line.useWorldSpace) {
        points.insert(points.end(), line.positions.begin(), line.positions.end());
    } else {
        Mat4 m = line.transform().localToWorld();
        for (const Vec3& p : line.positions) points.push_back(Vec3(m * Vec4(p, 1)));
    }
    // Repeating the first point closes the loop, and the closing segment counts in the width
    // fractions: 3 points make 4, at 0, 1/3, 2/3 and 1.
    if (line.loop) points.push_back(points.front());
    const Vec4 color = ToVec4(line.color);
    const float last = static_cast<float>(points.size() - 1);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        Vec3 a = points[i], b = points[i + 1];
        Vec3 along = b - a;
        // A repeated point has no direction to widen across. The index still advances, so later
        // widths are unaffected.
        if (glm::length(along) < 1e-6f) continue;
        Vec3 toCamera = camera.position - (a + b) * 0.5f;
        Vec3 side = glm::cross(along, toCamera);
        // A segment pointing straight at the camera gives a zero cross product, so up is tried
        // instead, and X if the segment is vertical too.
        if (glm::length(side) < 1e-6f) side = glm::cross(along, Vec3(0, 1, 0));
        if (glm::length(side) < 1e-6f) side = Vec3(1, 0, 0);
        side = glm::normalize(side);
        Vec3 sa = side * (line.WidthAt(static_cast<float>(i) / last) * 0.5f);
        Vec3 sb = side * (line.WidthAt(static_cast<float>(i + 1) / last) * 0.5f);
        list.unlitTriangles.push_back({a - sa, color});
        list.unlitTriangles.push_back({a + sa, color});
        list.unlitTriangles.push_back({b + sb, color});
        list.unlitTriangles.push_back({a - sa, color});
        list.unlitTriangles.push_back({b + sb, color});
        list.unlitTriangles.push_back({b - sb, color});
    }
}

void PaintParticles(const ParticleEffect& effect, const CameraView& camera, DrawList& list) {
    if (!effect.playing || effect.lifetime <= 0) return;
    const float age = effect.playTime();
    // A looping effect emits up to now; any other stops at its duration. With duration 1 and
    // lifetime 2, it shows nothing after age 3.
    const float emitEnd = effect.looping ? age : std::min(age, effect.duration);
    // Everything emitted has died: nothing left to show.
    if (age - emitEnd > effect.lifetime) return;
    const Vec3 origin = effect.transform().position();
    const Vec4 color = ToVec4(effect.startColor);
    // Seeded by the object's name and the moment it played: the same burst every frame and every run.
    std::uint32_t seedBase = 2166136261u;
    // The cast makes bytes above 127 hash alike whether char is signed or not.
    for (char ch : effect.object().name) seedBase = (seedBase ^ static_cast<unsigned char>(ch)) * 16777619u;
    seedBase ^= static_cast<std::uint32_t>(effect.playStartTime * 1000.0);
    int shown = 0;
    auto particle = [&](std::uint32_t index, float bornAt) {
        float life = age - bornAt;
        // Dead or unborn particles return before the count, so they use up none of the limit.
        if (life < 0 || life > effect.lifetime || shown >= kMaxParticlesPerEffect) return;
        ++shown;
        Vec3 dir = BurstDirection(seedBase + index);
        // Speeds spread from 0.6 to 1 times startSpeed.
        float speed = effect.startSpeed * (0.6f + 0.4f * Hash01(seedBase + index * 7 + 5));
        // Straight flight minus the fall under gravity: after 1 second a particle has dropped 2
        // units.
        Vec3 at = origin + dir * speed * life - Vec3(0, 0.5f * kGravity * life * life, 0);
        // Shrinks steadily to 30% of the start size at the end of life.
        float size = effect.startSize * (1 - 0.7f * life / effect.lifetime);
        Mat4 m = glm::scale(glm::translate(Mat4(1), at), Vec3(size));
        list.AddMesh(Primitive::Box, m, color, camera);
    };
    for (int i = 0; i < effect.burstCount; ++i) particle(static_cast<std::uint32_t>(i), 0);
    if (effect.emissionRate > 0) {
        // The stream's particles still alive: born within the last lifetime, up to the end of emission.
        const float step = 1 / effect.emissionRate;
        float first = std::max(0.0f, age - effect.lifetime);
        // Starts at the oldest particle still alive. With rate 4, lifetime 2 and age 5 in a
        // looping effect, first is 3 and k runs from 12 to 20.
        auto k = static_cast<std::uint32_t>(std::ceil(first / step));
        // k is the particle's birth number, so it keeps its seed, and thus its path, from frame to
        // frame. The burst comes first, and past the limit the youngest are left out.
        for (; static_cast<float>(k) * step <= emitEnd && shown < kMaxParticlesPerEffect; ++k)
            particle(100000 + k, static_cast<float>(k) * step);
    }
}

}  // namespace islet::window
