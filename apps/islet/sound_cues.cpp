#include "apps/islet/sound_cues.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "apps/islet/game_runner.h"
#include "apps/islet/window/sound_output.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/present/sound_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/common/game_manager.h"
#include "game/common/score_handler.h"
#include "game/defence/bullet.h"
#include "game/defence/day_night_cycle.h"
#include "game/defence/player_hp.h"
#include "game/world/building_handler.h"

namespace islet::app {
namespace {

using window::Cue;

// Ticks of a draining tile come at most this often, in frames, however fast the gold goes.
constexpr std::int64_t kDrainEvery = 5;
constexpr std::int64_t kCoinEvery = 4;
constexpr std::size_t kPlayedKept = 512;
// Bullets in flight at once that the shot cue tells apart without allocating; more only go unheard.
constexpr std::size_t kShotsKept = 256;

const char* CueName(Cue cue) {
    switch (cue) {
        case Cue::Catch:
            return "catch";
        case Cue::Coin:
            return "coin";
        case Cue::Purchase:
            return "purchase";
        case Cue::Drain:
            return "drain";
        case Cue::Shot:
            return "shot";
        case Cue::Hit:
            return "hit";
        case Cue::Death:
            return "death";
        case Cue::Day:
            return "day";
        case Cue::Night:
            return "night";
        case Cue::Tap:
            return "tap";
        case Cue::Count:
            break;
    }
    return "?";
}

// Whether this frame's press or new touch landed on a button.
bool TappedAButton(Scene& scene) {
    const Input& input = Input::Of(scene);
    auto onButton = [&](const Vec2& at) {
        for (SceneObject* o = UiSystems::Ensure(scene).ElementAt(at); o; o = o->parent())
            if (o->GetComponent<Button>()) return true;
        return false;
    };
    if (input.pointerPressedThisFrame() && onButton(input.pointerPosition())) return true;
    for (const Touch& t : input.touches())
        if (t.phase == Touch::Phase::Began && onButton(t.position)) return true;
    return false;
}

// Whether the pointer went down or a finger touched this frame.
bool Pressed(Scene& scene) {
    const Input& input = Input::Of(scene);
    if (input.pointerPressedThisFrame()) return true;
    for (const Touch& t : input.touches())
        if (t.phase == Touch::Phase::Began) return true;
    return false;
}

}  // namespace

std::filesystem::path SettingsPathFor(const std::string& storePath) {
    if (storePath.empty() || storePath == ":memory:") return {};
    return std::filesystem::path(storePath).parent_path() / "settings.ini";
}

bool ReadSoundSetting(const std::filesystem::path& file) {
    if (file.empty()) return true;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("sound", 0) != 0) continue;
        return line.find("off") == std::string::npos;
    }
    return true;
}

bool WriteSoundSetting(const std::filesystem::path& file, bool on, std::string& error) {
    if (file.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return WriteFileAtomically(file, std::string("sound = ") + (on ? "on" : "off") + "\n", error);
}

SoundCues::SoundCues(std::filesystem::path settingsFile) : settingsFile_(std::move(settingsFile)) {
    played_.reserve(kPlayedKept);
    shots_.reserve(kShotsKept);
    shotsNow_.reserve(kShotsKept);
}

// Turrets fire their bullets as objects of their own at the top of the scene, so the roots are all there is to
// look at; one sound a frame however many turrets fired in it.
bool SoundCues::TurretFired(const Scene& scene) {
    shotsNow_.clear();
    bool fired = false;
    for (const SceneObject* root : scene.roots()) {
        const game::Bullet* bullet = nullptr;
        for (const auto& c : root->components())
            if (&c->Type() == &game::Bullet::StaticType()) bullet = static_cast<const game::Bullet*>(c.get());
        if (!bullet || bullet->isEnemyBullet || !root->activeInHierarchy()) continue;
        if (shotsNow_.size() == kShotsKept) break;
        shotsNow_.push_back(bullet);
        if (std::find(shots_.begin(), shots_.end(), bullet) == shots_.end()) fired = true;
    }
    shots_.swap(shotsNow_);
    return fired;
}

void SoundCues::Cue(window::Cue cue, std::int64_t frame, window::SoundOutput& output) {
    output.Play(cue);
    if (played_.size() < kPlayedKept) played_.emplace_back(cue, frame);
}

void SoundCues::AfterFrame(Scene& scene, window::SoundOutput& output) {
    const std::int64_t frame = scene.time.frameCount;
    SoundSettings& settings = SoundSettings::Of(scene);
    if (first_) settings.soundOn = ReadSoundSetting(settingsFile_);
    if (first_ || settings.soundOn != soundOn_) {
        if (!first_) {
            std::string error;
            if (!WriteSoundSetting(settingsFile_, settings.soundOn, error))
                std::fprintf(stderr, "islet play: the sound setting is not kept: %s\n", error.c_str());
        }
        soundOn_ = settings.soundOn;
        output.SetOn(soundOn_);
    }

    const game::ScoreHandler* ledger = game::ScoreHandler::Instance.get();
    const game::GameManager* hub = game::GameManager::Instance.get();
    const game::DayNightCycle* clock = hub ? hub->DayNightCycle.get() : nullptr;
    const game::PlayerHP* hp = hub ? hub->PlayerHP.get() : nullptr;
    const game::BuildingByingHandler* panel = game::BuildingByingHandler::Instance.get();
    int gold = ledger ? ledger->ownedGold : 0;
    int jar = ledger ? ledger->slimesInJar : 0;
    int health = hp ? hp->currentHealth : 0;
    bool night = clock && clock->isNight;
    bool buyShown = panel && panel->buyButton && panel->buyButton->activeSelf();
    bool bought = panel && buyShown_ && !buyShown && panel->currentBuilding;
    bool fired = TurretFired(scene);
    // A scene that has just loaded starts from what it shows: its first values are no events.
    if (!first_ && ledger == ledger_) {
        if (jar > jar_) Cue(Cue::Catch, frame, output);
        if (bought) Cue(Cue::Purchase, frame, output);
        if (gold > gold_ && frame - lastCoinFrame_ >= kCoinEvery) {
            Cue(Cue::Coin, frame, output);
            lastCoinFrame_ = frame;
        }
        if (gold < gold_ && !bought && frame - lastDrainFrame_ >= kDrainEvery) {
            Cue(Cue::Drain, frame, output);
            lastDrainFrame_ = frame;
        }
        if (fired) Cue(Cue::Shot, frame, output);
        if (night && !night_) Cue(Cue::Night, frame, output);
        if (!night && night_) Cue(Cue::Day, frame, output);
        if (hp && health < health_) Cue(health <= 0 ? Cue::Death : Cue::Hit, frame, output);
    }
    // A tap that loads another scene (New game, Continue, Main menu) finds the new scene's display under the
    // finger, so a press on the frame the scene changed counts as the button's.
    const bool sceneChanged = scene.buildIndex() != buildIndex_;
    if (!first_ && (TappedAButton(scene) || (sceneChanged && Pressed(scene)))) Cue(Cue::Tap, frame, output);
    output.SetNight(night);
    first_ = false;
    buildIndex_ = scene.buildIndex();
    ledger_ = ledger;
    gold_ = gold;
    jar_ = jar;
    health_ = health;
    night_ = night;
    buyShown_ = buyShown;
}

std::string SoundCues::Played() const {
    std::ostringstream out;
    for (std::size_t i = 0; i < played_.size(); ++i)
        out << (i ? ", " : "") << CueName(played_[i].first) << " at frame " << played_[i].second;
    return out.str();
}

}  // namespace islet::app
