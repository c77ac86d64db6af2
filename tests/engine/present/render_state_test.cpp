/*
 * Checks the state that renderers, particle effects, lines and ambient light hold for drawing,
 * without drawing anything. Each test builds its objects in the fixture's scene, changes a value
 * through the public interface and reads the result back. Only the particle test needs time to
 * pass; the others see their changes at once.
 */
#include <gtest/gtest.h>

#include "engine/data/asset.h"
#include "engine/present/light.h"
#include "engine/present/line_renderer.h"
#include "engine/present/material.h"
#include "engine/present/particle_effect.h"
#include "engine/present/renderer.h"
#include "tests/support/scene_fixture.h"

namespace islet::testing {
namespace {

class RenderStateTest : public SceneFixture {};

TEST_F(RenderStateTest, AMaterialsColourChangesForEveryUser) {
    auto owned = std::make_unique<Material>();
    owned->name = "Slime";
    // The store owns the material and both renderers point to the same one. They are assigned
    // before the colour changes, so the check fails if a renderer keeps its own copy.
    Material* slime = static_cast<Material*>(AssetStore::Of(scene).Add(std::move(owned)));
    auto* a = scene.CreateObject("A")->AddComponent<MeshRenderer>();
    auto* b = scene.CreateObject("B")->AddComponent<SkinnedMeshRenderer>();
    a->material = slime;
    b->material = slime;
    slime->color = Color(1, 0, 0, 1);
    EXPECT_EQ(a->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(b->color(), Color(1, 0, 0, 1));
    a->material = nullptr;
    EXPECT_EQ(a->color(), Color::White()) << "no material draws white";
}

TEST_F(RenderStateTest, BlendShapeWeightsGrowOnWrite) {
    auto* r = scene.CreateObject("Slime")->AddComponent<SkinnedMeshRenderer>();
    // Writing index 2 of an empty list grows it to three entries, with zeros before the new one. A
    // negative index is ignored, and a read past the end gives 0.
    r->SetBlendShapeWeight(2, 40);
    r->SetBlendShapeWeight(-1, 10);
    EXPECT_EQ(r->blendShapeWeights, (std::vector<float>{0, 0, 40}));
    EXPECT_EQ(r->GetBlendShapeWeight(2), 40);
    EXPECT_EQ(r->GetBlendShapeWeight(7), 0);
}

TEST_F(RenderStateTest, PlayingAParentPlaysItsChildrenUntilTheDurationEnds) {
    SceneObject* root = scene.CreateObject("Burst");
    auto* parent = root->AddComponent<ParticleEffect>();
    auto* child = scene.CreateObject("Sparks", &root->transform())->AddComponent<ParticleEffect>();
    auto* loop = scene.CreateObject("Smoke", &root->transform())->AddComponent<ParticleEffect>();
    loop->looping = true;
    parent->duration = child->duration = 0.5f;
    parent->Play();
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(loop->isPlaying());
    // The wait is just longer than the 0.5 s duration, so the two timed effects have run out.
    RunFor(0.6);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    EXPECT_TRUE(loop->isPlaying()) << "a looping effect plays until stopped";
    // The parent has already finished by itself, yet Stop must still reach its looping child.
    parent->Stop();
    EXPECT_FALSE(loop->isPlaying());
    child->Play(false);
    EXPECT_TRUE(child->isPlaying());
    // Playing a child does not start its parent.
    EXPECT_FALSE(parent->isPlaying());
}

TEST_F(RenderStateTest, LinePointsStayInRangeAndFollowTheirObject) {
    SceneObject* o = scene.CreateObject("Rope");
    o->transform().localPosition = {0, 2, 0};
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 0, 0});
    // Index 5 is outside the two points: the write is dropped and the line does not grow.
    line->SetPosition(5, {9, 9, 9});
    EXPECT_EQ(line->positionCount(), 2);
    line->useWorldSpace = false;
    // The local point (1, 0, 0) is moved by the object's position (0, 2, 0).
    EXPECT_EQ(line->WorldPositions()[1], Vec3(1, 2, 0));
    line->startWidth = 1;
    line->endWidth = 0;
    // The width runs evenly from start to end: 1 + (0 - 1) * 0.25 = 0.75.
    EXPECT_FLOAT_EQ(line->WidthAt(0.25f), 0.75f);
}

TEST_F(RenderStateTest, AmbientSkyColourIsAddedWhenMissing) {
    EXPECT_EQ(AmbientLight::SkyColor(scene), AmbientLight::kDefault);
    AmbientLight::SetSkyColor(scene, Color(0.1f, 0.1f, 0.3f, 1));
    EXPECT_EQ(AmbientLight::SkyColor(scene), Color(0.1f, 0.1f, 0.3f, 1));
    EXPECT_EQ(scene.FindObjectsOfType<AmbientLight>().size(), 1u);
    // The second write must reuse the component that the first one added, so the count stays at 1.
    AmbientLight::SetSkyColor(scene, Color::Black());
    EXPECT_EQ(scene.FindObjectsOfType<AmbientLight>().size(), 1u);
}

}  // namespace
}  // namespace islet::testing
