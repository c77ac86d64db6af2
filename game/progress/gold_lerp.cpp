/*
 * Plays a stream of coins flying across the canvas from a world position to a target.
 * StartCoinAnim starts the GetGold routine, which paces the launches, and LaunchCoin places each
 * coin and hands its movement to the tweens.
 */
#include "game/progress/gold_lerp.h"

#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/data/registry.h"
#include "engine/present/camera.h"
#include "engine/ui/canvas.h"

namespace game {

using islet::Vec2;
using islet::Vec3;

namespace {
constexpr double coinInterval = 0.1;
constexpr float flightSeconds = 1;
constexpr float startHeight = 5;
}  // namespace

ISLET_REGISTER(GoldLerp) {
    type.Field("target", &GoldLerp::target)
        .Field("goldTemplate", &GoldLerp::goldTemplate)
        .Field("goldAmmount", &GoldLerp::goldAmmount)
        .Field("ease", &GoldLerp::ease)
        .Field("canvasRect", &GoldLerp::canvasRect);
}

void GoldLerp::StartCoinAnim(islet::Transform& trans) { StartRoutine(GetGold(&trans)); }

islet::Routine GoldLerp::GetGold(islet::Ref<islet::Transform> trans) {
    for (int i = 0; i < goldAmmount; ++i) {
        // Waiting comes first, so with goldAmmount 5 coins leave at about 0.1 to 0.5 s and the
        // last arrives near 1.5 s.
        co_await islet::Seconds(coinInterval);
        // The source may vanish during the wait; its remaining coins are then skipped. Its
        // position is read afresh for each coin.
        if (trans) LaunchCoin(*trans);
    }
}

void GoldLerp::LaunchCoin(const islet::Transform& from) {
    islet::Camera* camera = islet::Camera::Main(scene());
    // Checked before cloning, so a missing reference leaves no stray coin on the canvas.
    if (!goldTemplate || !canvasRect || !target || !camera) return;
    islet::Transform& canvas = canvasRect->transform();
    islet::SceneObject* coin = islet::Clone(*goldTemplate, &canvas);
    if (!coin) return;

    // The canvas is screen-space: a screen point maps into it without a camera.
    Vec3 screen = camera->WorldToScreenPoint(from.position() + Vec3(0, startHeight, 0));
    Vec2 local = islet::ScreenPointToLocalPoint(canvas, Vec2(screen.x, screen.y));
    coin->transform().localPosition = Vec3(local.x, local.y, 0);

    auto& tweens = islet::Tweens::Of(scene());
    tweens.Move(coin->transform(), target->transform().position(), flightSeconds, ease);
    tweens.Scale(coin->transform(), Vec3(0, 0, 0), flightSeconds, ease);
}

}  // namespace game
