/*
 * Moves transforms and plain float values over time, alone or as parts of sequences. A handle
 * looks its entry up by id on each call, so one whose tween has finished does nothing. New entries
 * wait in starting_ until Advance takes them into running_; Step works out the eased fraction,
 * Apply writes the value, and Finish marks the end and may call the completion. entries_ owns the
 * entries and the two lists hold plain pointers, so Sweep frees nothing while busy_ is above zero,
 * when a step or a completion may still be using an entry.
 */
#include "engine/present/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/scene.h"

namespace islet {

// The state behind one handle. The transform kinds use target, Float uses set, and a sequence uses
// parts and leaves its own duration at 0.
struct Tweens::Entry {
    TweenId id = 0;
    TweenKind kind = TweenKind::Move;
    Ref<Transform> target;
    Vec3 from{0}, to{0};
    float fromValue = 0, toValue = 0;
    std::function<void(float)> set;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    Ease ease = Ease::Linear;
    bool started = false;
    bool paused = false;
    bool done = false;
    std::function<void()> onComplete;
    Entry* sequence = nullptr;  // the sequence this is a part of
    struct Part {
        float at;
        Entry* entry;
    };
    std::vector<Part> parts;

    // Leaves out the entry's own delay but counts those of its parts: a part at 1 s with a delay
    // of 0.5 s and a duration of 2 s ends its sequence at 3.5 s. It is worked out afresh on each
    // call, so changing a part's delay later moves the end as well. An empty sequence lasts 0 s.
    float TotalDuration() const {
        if (kind != TweenKind::Sequence) return duration;
        float end = 0;
        for (const Part& p : parts) end = std::max(end, p.at + p.entry->delay + p.entry->TotalDuration());
        return end;
    }
};

// Input outside 0..1 is clamped but the result is not: OutBack at t = 0.5 has u = -0.5 and gives 1
// - 0.338 + 0.425, about 1.088, before settling at 1.
float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::OutBack: {
            const float s = 1.70158f;
            float u = t - 1;
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
    }
    return t;
}

// --- Handles ---------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (auto* e = owner_ ? owner_->Find(id_) : nullptr) e->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* e = owner_ ? owner_->Find(id_) : nullptr) e->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
    if (auto* e = owner_ ? owner_->Find(id_) : nullptr) e->onComplete = std::move(call);
    return *this;
}

Tween& Tween::Play() {
    if (auto* e = owner_ ? owner_->Find(id_) : nullptr) e->paused = false;
    return *this;
}

Tween& Tween::Pause() {
    if (auto* e = owner_ ? owner_->Find(id_) : nullptr) e->paused = true;
    return *this;
}

// With complete, the tween is first stepped to its end so that the final value is written before
// its completion runs; without it, the value stays where it is. Raising busy_ keeps the entry
// alive through both calls, even if one of them kills more tweens.
void Tween::Kill(bool complete) {
    auto* e = owner_ ? owner_->Find(id_) : nullptr;
    if (!e) return;
    ++owner_->busy_;
    if (complete) owner_->Step(*e, e->TotalDuration());
    owner_->Finish(*e, complete);
    --owner_->busy_;
    owner_->Sweep();
}

bool Tween::isActive() const { return owner_ && owner_->Find(id_) != nullptr; }

// Hands the part's clock over to the sequence. It leaves both lists so that Advance no longer
// steps it by itself, while entries_ goes on owning it. A finished tween, the sequence itself or a
// part already in a sequence is refused without notice.
Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    Tweens::Entry* seq = owner_ ? owner_->Find(id_) : nullptr;
    Tweens::Entry* part = owner_ ? owner_->Find(tween.id()) : nullptr;
    if (!seq || !part || part == seq || part->sequence) return *this;
    part->sequence = seq;
    std::erase(owner_->running_, part);
    std::erase(owner_->starting_, part);
    seq->parts.push_back({std::max(atSeconds, 0.0f), part});
    return *this;
}

// The part's delay counts from the present end: appending a 1 s tween with a 0.5 s delay to a 2 s
// sequence starts it moving at 2.5 s and makes the sequence 3.5 s long.
Sequence& Sequence::Append(const Tween& tween) { return Insert(duration(), tween); }

float Sequence::duration() const {
    auto* e = owner_ ? owner_->Find(id_) : nullptr;
    return e ? e->TotalDuration() : 0;
}

// --- The system ----------------------------------------------------------------

Tweens& Tweens::Of(Scene& scene) {
    if (Tweens* existing = scene.GetSystem<Tweens>()) return *existing;
    return scene.GetOrAddSystem<Tweens>(scene);
}

Tweens::Tweens(Scene& scene) : scene_(&scene) {}
// Defined here because destroying the owned entries needs the full Entry type.
Tweens::~Tweens() = default;

// A finished entry counts as absent even before Sweep erases it, so a handle is already inactive
// inside its own completion call.
Tweens::Entry* Tweens::Find(TweenId id) const {
    auto it = entries_.find(id);
    return it == entries_.end() || it->second->done ? nullptr : it->second.get();
}

Tween Tweens::Add(std::unique_ptr<Entry> entry) {
    entry->id = nextId_++;
    Entry* e = entry.get();
    entries_.emplace(e->id, std::move(entry));
    starting_.push_back(e);
    return Tween(this, e->id);
}

Tween Tweens::Move(Transform& target, const Vec3& to, float seconds, Ease ease) {
    return AddTransformTween(TweenKind::Move, target, to, 0, seconds, ease);
}

Tween Tweens::LocalMove(Transform& target, const Vec3& to, float seconds, Ease ease) {
    return AddTransformTween(TweenKind::LocalMove, target, to, 0, seconds, ease);
}

Tween Tweens::LocalMoveY(Transform& target, float y, float seconds, Ease ease) {
    return AddTransformTween(TweenKind::LocalMoveY, target, Vec3(0), y, seconds, ease);
}

Tween Tweens::Scale(Transform& target, const Vec3& to, float seconds, Ease ease) {
    return AddTransformTween(TweenKind::Scale, target, to, 0, seconds, ease);
}

// The starting value is not read here but in Apply at the first step. A negative time becomes 0,
// which reaches the end on that step.
Tween Tweens::AddTransformTween(TweenKind kind, Transform& target, const Vec3& to, float toValue, float seconds,
                                Ease ease) {
    auto e = std::make_unique<Entry>();
    e->kind = kind, e->target = &target, e->to = to, e->toValue = toValue;
    e->duration = std::max(seconds, 0.0f), e->ease = ease;
    return Add(std::move(e));
}

Tween Tweens::Float(float from, float to, float seconds, std::function<void(float)> set, Ease ease) {
    auto e = std::make_unique<Entry>();
    e->kind = TweenKind::Float, e->fromValue = from, e->toValue = to, e->set = std::move(set);
    e->duration = std::max(seconds, 0.0f), e->ease = ease;
    return Add(std::move(e));
}

Sequence Tweens::CreateSequence() {
    auto e = std::make_unique<Entry>();
    e->kind = TweenKind::Sequence;
    Tween t = Add(std::move(e));
    return Sequence(this, t.id());
}

// Searches entries_ rather than the running lists, so parts inside sequences are hit too. An
// earlier completion may finish a later hit; Step and Finish then leave that one alone, though it
// still counts in the result.
int Tweens::Kill(const Transform& target, bool complete) {
    std::vector<Entry*> hit;
    for (auto& [id, e] : entries_)
        if (!e->done && e->target.get() == &target) hit.push_back(e.get());
    // Ids grow with creation: kill in the order the tweens were made.
    std::sort(hit.begin(), hit.end(), [](const Entry* a, const Entry* b) { return a->id < b->id; });
    ++busy_;
    for (Entry* e : hit) {
        if (complete) Step(*e, e->TotalDuration());
        Finish(*e, complete);
    }
    --busy_;
    Sweep();
    return static_cast<int>(hit.size());
}

// Values stay where they are and no completion is called.
void Tweens::KillAll() {
    for (auto& [id, e] : entries_) e->done = true;
    Sweep();
}

// A sequence counts as one, since its parts are in neither list.
std::size_t Tweens::activeCount() const {
    std::size_t count = 0;
    for (const Entry* e : running_) count += e->done ? 0 : 1;
    for (const Entry* e : starting_) count += e->done ? 0 : 1;
    return count;
}

void Tweens::Advance(Scene&, float deltaTime) {
    ++busy_;
    // Tweens created by calls during this pass land in starting_ and first move at the next
    // Advance.
    running_.insert(running_.end(), starting_.begin(), starting_.end());
    starting_.clear();
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *running_[i];
        if (e.done || e.paused) continue;
        e.elapsed += deltaTime;
        // Time beyond the delay is not lost: with a delay of 0.5 s and 0.6 s elapsed, the tween is
        // stepped to 0.1 s.
        if (e.elapsed < e.delay) continue;
        if (Step(e, e.elapsed - e.delay) && !e.done) Finish(e, true);
    }
    --busy_;
    Sweep();
}

// Brings e to localTime seconds after its start; true when it has reached its end.
bool Tweens::Step(Entry& e, float localTime) {
    if (e.done) return true;
    if (e.kind != TweenKind::Sequence) {
        float fraction = e.duration > 0 ? std::min(localTime / e.duration, 1.0f) : 1.0f;
        if (!Apply(e, EaseValue(e.ease, fraction))) {
            Finish(e, false);  // its object is gone: end quietly
            return true;
        }
        return fraction >= 1;
    }
    const float total = e.TotalDuration();
    const float t = total > 0 ? std::min(localTime / total, 1.0f) : 1.0f;
    // The ease of a sequence bends the clock its parts see: halfway through 2 s, OutQuad turns 0.5
    // into 0.75, so a part placed at 1 s with no delay is 0.5 s in.
    const float at = total * EaseValue(e.ease, t);
    for (const Entry::Part& p : e.parts) {
        Entry& part = *p.entry;
        if (part.done) continue;
        float partTime = (t >= 1 ? total : at) - p.at - part.delay;
        if (partTime < 0) continue;
        if (Step(part, partTime) && !part.done) Finish(part, true);
    }
    return t >= 1;
}

// Returns false when the tween cannot go on, because its target is gone or its setter threw; Step
// then ends it without a completion call.
bool Tweens::Apply(Entry& e, float f) {
    if (e.kind == TweenKind::Float) {
        if (!e.started) e.started = true;
        if (e.set) {
            try {
                e.set(e.fromValue + (e.toValue - e.fromValue) * f);
            } catch (const std::exception& fault) {
                scene_->log.Error(std::string("A tween's value call failed: ") + fault.what());
                return false;
            }
        }
        return true;
    }
    Transform* t = e.target.get();
    if (!t) return false;
    // Reading the start only now, after any delay, lets a later part set out from where an earlier
    // one left the object.
    if (!e.started) {
        e.started = true;
        switch (e.kind) {
            case TweenKind::Move: e.from = t->position(); break;
            case TweenKind::LocalMove: e.from = t->localPosition; break;
            case TweenKind::LocalMoveY: e.fromValue = t->localPosition.y; break;
            case TweenKind::Scale: e.from = t->localScale; break;
            default: break;
        }
    }
    // Unclamped, so an ease that overshoots carries the object past its end and back.
    Vec3 value = e.from + (e.to - e.from) * f;
    switch (e.kind) {
        case TweenKind::Move: t->SetPosition(value); break;
        case TweenKind::LocalMove: t->localPosition = value; break;
        // Writes y alone, leaving x and z free for other movers.
        case TweenKind::LocalMoveY: t->localPosition.y = e.fromValue + (e.toValue - e.fromValue) * f; break;
        case TweenKind::Scale: t->localScale = value; break;
        default: break;
    }
    return true;
}

void Tweens::Finish(Entry& e, bool callComplete) {
    if (e.done) return;
    // Set before the completion runs, so a Kill from inside that call cannot finish the tween a
    // second time.
    e.done = true;
    // Parts left unfinished end with their sequence, without their completions.
    std::vector<Entry*> open{&e};
    while (!open.empty()) {
        Entry* s = open.back();
        open.pop_back();
        for (const Entry::Part& p : s->parts) {
            p.entry->done = true;
            open.push_back(p.entry);
        }
    }
    if (callComplete) CallComplete(e);
}

void Tweens::CallComplete(Entry& e) {
    if (!e.onComplete) return;
    // Moved out first, so the call can happen only once.
    std::function<void()> call = std::move(e.onComplete);
    e.onComplete = nullptr;
    try {
        call();
    } catch (const std::exception& fault) {
        scene_->log.Error(std::string("A tween's completion call failed: ") + fault.what());
    }
}

// Drops finished tweens; while tweens are being stepped it waits until they are not. A part
// stays as long as its sequence does, since the sequence still walks its list of parts.
void Tweens::Sweep() {
    if (busy_ > 0) return;
    std::erase_if(running_, [](const Entry* e) { return e->done; });
    std::erase_if(starting_, [](const Entry* e) { return e->done; });
    // Ids are gathered before anything is erased, because the test looks through sequence at other
    // entries.
    std::vector<TweenId> gone;
    for (const auto& [id, e] : entries_)
        if (e->done && (!e->sequence || e->sequence->done)) gone.push_back(id);
    for (TweenId id : gone) entries_.erase(id);
}

}  // namespace islet
