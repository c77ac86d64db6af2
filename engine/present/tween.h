#pragma once
// Tweens: move, local move and scale an object, or drive any float, over a
// duration with an easing kind. Tweens advance at step 6 of the frame, after
// animation. A tween starts from where its target is when it first advances;
// one of zero duration completes at its next advance. A tween whose object
// has been removed ends quietly: no completion call, no error.
//
// A sequence holds tweens inserted at times on its own timeline (in parallel
// where they overlap); its easing bends that whole timeline, its completion
// is called once every part has run. Tweens created inside a completion call
// start at the next frame's advance.
//
//   Sequence drop = Tweens::Of(scene).CreateSequence();
//   for (int i = 0; i < n; ++i) drop.Insert(0, tweens.LocalMoveY(block[i], h * i, 0.5f));
//   drop.SetEase(Ease::InQuad).OnComplete([this] { GetMatched(); }).Play();

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/core/transform.h"
#include "engine/data/registry.h"

namespace islet {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack };
ISLET_ENUM(Ease, {"Linear", 0}, {"InQuad", 1}, {"OutQuad", 2}, {"InOutQuad", 3}, {"InCubic", 4}, {"OutCubic", 5},
           {"InOutCubic", 6}, {"OutBack", 7})

// The eased fraction for t in 0..1 (OutBack overshoots past 1 before settling).
float EaseValue(Ease ease, float t);

enum class TweenKind { Move, LocalMove, LocalMoveY, Scale, Float, Sequence };

class Tweens;
using TweenId = std::uint64_t;

// A handle to a tween; every call on a finished or killed tween does nothing.
class Tween {
public:
    Tween() = default;
    Tween(Tweens* owner, TweenId id) : owner_(owner), id_(id) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& OnComplete(std::function<void()> call);
    // Resumes a paused tween; tweens play from the start unless paused.
    Tween& Play();
    Tween& Pause();
    // Ends the tween now; with complete, it first jumps to its end and calls its completion.
    void Kill(bool complete = false);
    // Not yet finished or killed.
    bool isActive() const;
    TweenId id() const { return id_; }

protected:
    Tweens* owner_ = nullptr;
    TweenId id_ = 0;
};

class Sequence : public Tween {
public:
    Sequence() = default;
    Sequence(Tweens* owner, TweenId id) : Tween(owner, id) {}

    // Runs tween from atSeconds on this sequence's timeline; the tween no longer runs by itself.
    Sequence& Insert(float atSeconds, const Tween& tween);
    // Runs tween after everything inserted so far has ended.
    Sequence& Append(const Tween& tween);
    Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
    Sequence& OnComplete(std::function<void()> call) { Tween::OnComplete(std::move(call)); return *this; }
    Sequence& Play() { Tween::Play(); return *this; }
    // Seconds from the sequence's start to the end of its last part.
    float duration() const;
};

class Tweens : public System {
public:
    static Tweens& Of(Scene& scene);
    explicit Tweens(Scene& scene);
    ~Tweens() override;
    int order() const override { return 20; }

    // World position to `to` over seconds.
    Tween Move(Transform& target, const Vec3& to, float seconds, Ease ease = Ease::Linear);
    // Position in the parent's space to `to`.
    Tween LocalMove(Transform& target, const Vec3& to, float seconds, Ease ease = Ease::Linear);
    // Only the local height (y in the parent's space) to y.
    Tween LocalMoveY(Transform& target, float y, float seconds, Ease ease = Ease::Linear);
    // Local scale to `to`.
    Tween Scale(Transform& target, const Vec3& to, float seconds, Ease ease = Ease::Linear);
    // Calls set with a value going from `from` to `to`.
    Tween Float(float from, float to, float seconds, std::function<void(float)> set, Ease ease = Ease::Linear);
    Sequence CreateSequence();

    // Kills every tween moving target; with complete, each jumps to its end first.
    int Kill(const Transform& target, bool complete = false);
    void KillAll();
    // Tweens that are running or waiting to start, sequences counted as one.
    std::size_t activeCount() const;

    void Advance(Scene& scene, float deltaTime) override;
    void SceneClearing(Scene& scene) override { KillAll(); }

private:
    friend class Tween;
    friend class Sequence;
    struct Entry;

    Entry* Find(TweenId id) const;
    Tween Add(std::unique_ptr<Entry> entry);
    Tween AddTransformTween(TweenKind kind, Transform& target, const Vec3& to, float toValue, float seconds, Ease ease);
    bool Step(Entry& e, float localTime);
    bool Apply(Entry& e, float fraction);
    void Finish(Entry& e, bool callComplete);
    void CallComplete(Entry& e);
    void Sweep();

    Scene* scene_;
    std::unordered_map<TweenId, std::unique_ptr<Entry>> entries_;  // sequence parts too
    std::vector<Entry*> running_;                   // top-level tweens in start order
    std::vector<Entry*> starting_;                  // created since the last advance began
    TweenId nextId_ = 1;
    int busy_ = 0;  // above 0 while tweens are being stepped
};

}  // namespace islet
