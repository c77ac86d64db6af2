#pragma once
// A scene with a walkable mesh built straight from shapes, and agents on it.

#include <functional>

#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {

class NavFixture : public SceneFixture {
protected:
    NavGeometry geometry;
    NavBuildSettings settings;

    NavFixture() {
        settings.areaCenter = Vec3(0, 0, 0);
        settings.areaSize = Vec3(60, 20, 60);
    }

    NavigationSystem& nav() { return NavigationSystem::Of(scene); }

    // A floor whose top is at height 0, from (x0, z0) to (x1, z1).
    void AddFloor(float x0, float z0, float x1, float z1) {
        geometry.AddBox(Mat4(1), Vec3((x0 + x1) / 2, -0.5f, (z0 + z1) / 2), Vec3(x1 - x0, 1, z1 - z0),
                        NavSurface::Walkable);
    }
    // A wall of height 2 standing on the floor.
    void AddWall(float x0, float z0, float x1, float z1) {
        geometry.AddBox(Mat4(1), Vec3((x0 + x1) / 2, 1, (z0 + z1) / 2), Vec3(x1 - x0, 2, z1 - z0),
                        NavSurface::Obstacle);
    }
    NavBuildResult Build() {
        NavBuildResult result = nav().Build(scene, settings, geometry);
        EXPECT_TRUE(result.ok) << result.error;
        return result;
    }

    NavAgent* SpawnAgent(const std::string& name, const Vec3& at, float speed = 3.5f) {
        SceneObject* o = scene.CreateObject(name);
        o->transform().SetPosition(at);
        auto* agent = o->AddComponent<NavAgent>();
        agent->speed = speed;
        return agent;
    }

    // Runs frames until done() or the time runs out; true when done() came true.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = scene.time.time + seconds;
        while (scene.time.time < end) {
            Frame();
            if (done()) return true;
        }
        return false;
    }

    static Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0, v.z); }
    static float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(Flat(a - b)); }
};

}  // namespace islet::testing
