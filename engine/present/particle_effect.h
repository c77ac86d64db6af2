#pragma once
// ParticleEffect: a burst or stream of particles the window draws. Playing an
// effect plays the effects of its child objects too; stopping stops them.
// A non-looping effect stops by itself once its duration has passed.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace islet {

class ParticleEffect : public Component {
    ISLET_COMPONENT(ParticleEffect)
public:
    Color startColor = Color::White();
    float duration = 1;        // seconds of emission
    bool looping = false;
    bool playOnWake = false;
    float startSize = 0.2f;    // world units
    float startSpeed = 3;      // world units per second
    float lifetime = 1;        // seconds each particle lives
    int burstCount = 20;       // particles emitted at the start of each play
    float emissionRate = 0;    // further particles per second while playing

    // Set by Play and Stop; isPlaying() also looks at the duration.
    bool playing = false;
    double playStartTime = 0;  // scene time of the last Play, seconds

    // Starts emitting from the beginning, with every effect on child objects.
    void Play() { Play(true); }
    void Play(bool withChildren);
    // Stops emitting, with every effect on child objects.
    void Stop() { Stop(true); }
    void Stop(bool withChildren);
    // Emitting now: played, not stopped, and within the duration unless looping.
    bool isPlaying() const;
    // Scaled seconds since the last Play, 0 while stopped.
    float playTime() const;

private:
    void OnWake() override;
};

}  // namespace islet
