/*
 * Keeps the play state of a particle effect as a flag and a start time, without simulating
 * particles. Play and Stop write these on one effect or on a whole set of child effects. isPlaying
 * and playTime work out the rest from the scene clock on each call.
 */
#include "engine/present/particle_effect.h"

#include "engine/core/scene.h"

namespace islet {

ISLET_REGISTER(ParticleEffect) {
    type.Field("startColor", &ParticleEffect::startColor)
        .Field("duration", &ParticleEffect::duration)
        .Field("looping", &ParticleEffect::looping)
        .Field("playOnWake", &ParticleEffect::playOnWake)
        .Field("startSize", &ParticleEffect::startSize)
        .Field("startSpeed", &ParticleEffect::startSpeed)
        .Field("lifetime", &ParticleEffect::lifetime)
        .Field("burstCount", &ParticleEffect::burstCount)
        .Field("emissionRate", &ParticleEffect::emissionRate)
        .Field("playing", &ParticleEffect::playing)
        .Field("playStartTime", &ParticleEffect::playStartTime)
        .Op("Play", static_cast<void (ParticleEffect::*)()>(&ParticleEffect::Play))
        .Op("Stop", static_cast<void (ParticleEffect::*)()>(&ParticleEffect::Stop));
}

// Starts only this effect, so effects on child objects follow their own playOnWake.
void ParticleEffect::OnWake() {
    if (playOnWake) Play(false);
}

void ParticleEffect::Play(bool withChildren) {
    auto start = [](ParticleEffect& e) {
        e.playing = true;
        e.playStartTime = e.scene().time.time;
    };
    if (!withChildren) {
        start(*this);
        return;
    }
    for (ParticleEffect* e : object().GetComponentsInChildren<ParticleEffect>()) start(*e);
}

void ParticleEffect::Stop(bool withChildren) {
    if (!withChildren) {
        playing = false;
        return;
    }
    for (ParticleEffect* e : object().GetComponentsInChildren<ParticleEffect>(true)) e->playing = false;
}

bool ParticleEffect::isPlaying() const {
    if (!playing || !isActiveAndEnabled()) return false;
    // With duration 1, a play is on at 0.9 s and over at 1 s; playing itself stays true until
    // Stop.
    return looping || playTime() < duration;
}

float ParticleEffect::playTime() const {
    if (!playing) return 0;
    // The difference is taken in double and only then narrowed to float.
    return static_cast<float>(scene().time.time - playStartTime);
}

}  // namespace islet
