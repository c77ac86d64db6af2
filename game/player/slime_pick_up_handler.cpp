/*
 * Keeps the count, the colour list and the visible slots in step by adding and removing at the
 * same end, so slot slimeCount - 1 is the newest slime. The count is written to the store on each
 * change, while size and capacity are written only by SaveJarValues. A catch takes the lock with
 * SetToUsing, and AddSlime releases it. Loading sets the capacity first, because it limits how
 * many stored slimes go back in.
 */
#include "game/player/slime_pick_up_handler.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/prefs/prefs.h"
#include "engine/present/renderer.h"
#include "game/common/pref_keys.h"
#include "game/common/saturating.h"
#include "game/common/score_handler.h"
#include "game/common/stored_values.h"

namespace game {

using namespace islet;

namespace {
// What a jar restored from an empty store holds.
constexpr int defaultCapacity = 4;
constexpr float defaultSize = 1.629286f;
// Beyond these a stored jar is damage: each slime is a colour kept, and the jar a model on the player.
constexpr int maxCapacity = 1000;
constexpr float minSize = 0.01f;
constexpr float maxSize = 100;
}  // namespace

ISLET_REGISTER(SlimePickUpHandler) {
    type.Field("vacuum", &SlimePickUpHandler::vacuum)
        .Field("slimeCapacity", &SlimePickUpHandler::slimeCapacity)
        .Field("slimes", &SlimePickUpHandler::slimes)
        .Field("slimeRenderers", &SlimePickUpHandler::slimeRenderers)
        .Field("slimeMaterials", &SlimePickUpHandler::slimeMaterials)
        .Field("randomMaterials", &SlimePickUpHandler::randomMaterials)
        .Field("jar", &SlimePickUpHandler::jar)
        .Field("inUse", &SlimePickUpHandler::inUse)
        .Field("slimeCount", &SlimePickUpHandler::slimeCount)
        .Op("IsFull", &SlimePickUpHandler::IsFull)
        .Op("GetSlimeCount", &SlimePickUpHandler::GetSlimeCount)
        .Op("IsInUse", &SlimePickUpHandler::IsInUse)
        .Op("SetToUsing", &SlimePickUpHandler::SetToUsing)
        .Op("SetJar", &SlimePickUpHandler::SetJar)
        .Op("SaveJarValues", &SlimePickUpHandler::SaveJarValues)
        .Op("LoadJarValues", &SlimePickUpHandler::LoadJarValues);
}

// A jar with capacity 0 is full while it is empty.
bool SlimePickUpHandler::IsFull() {
    return slimeCapacity == slimeCount;
}

int SlimePickUpHandler::GetSlimeCount() {
    return slimeCount;
}

bool SlimePickUpHandler::IsInUse() {
    return inUse;
}

void SlimePickUpHandler::SetToUsing() {
    inUse = true;
}

// Capacity is not checked here, so callers must make sure there is room. The count has to rise
// before SetSlimeInJar, which derives the slot from it: the third slime makes the count 3 and
// fills slot 2.
void SlimePickUpHandler::AddSlime(Material* mat) {
    if (ScoreHandler* ledger = ScoreHandler::Instance.get()) ledger->AddSlimes(1);
    slimeCount = SaturatingAdd(slimeCount, 1);
    SetSlimeInJar(mat);
    Prefs::Of(scene()).SetInt(prefkey::slimeCount, slimeCount);
    inUse = false;
}

void SlimePickUpHandler::SetSlimeInJar(Material* mat) {
    // A null colour is stored too, so the list stays as long as the count.
    slimeMaterials.push_back(mat);
    // A jar asked to hold more slimes than it has slots still counts them; only the slots show.
    const std::size_t slot = static_cast<std::size_t>(slimeCount - 1);
    if (slot < slimes.size())
        if (SceneObject* model = slimes[slot].get()) model->SetActive(true);
    // A slime without a colour still shows its slot, in whatever material the renderer had before.
    if (mat && slot < slimeRenderers.size())
        if (Renderer* renderer = slimeRenderers[slot].get()) renderer->material = mat;
}

// nullptr does not prove the jar is empty, since a slime added without a colour returns it too;
// the count tells. Unlike AddSlime, this leaves the ledger alone.
Material* SlimePickUpHandler::GetSlimeMaterial() {
    if (slimeCount <= 0) return nullptr;
    const std::size_t slot = static_cast<std::size_t>(slimeCount - 1);
    if (slot < slimes.size())
        if (SceneObject* model = slimes[slot].get()) model->SetActive(false);
    // The count decides, so a caller emptying the jar always gets to the end even if scene data set a
    // count without colours.
    Material* taken = nullptr;
    if (!slimeMaterials.empty()) {
        taken = slimeMaterials.back().get();
        slimeMaterials.pop_back();
    }
    slimeCount = SaturatingAdd(slimeCount, -1);
    Prefs::Of(scene()).SetInt(prefkey::slimeCount, slimeCount);
    return taken;
}

// One upgrade takes a capacity of 4 to 6. The new size and capacity reach the store only through
// SaveJarValues, but the emptied count is stored here.
void SlimePickUpHandler::SetJar() {
    if (SceneObject* model = jar.get()) model->transform().localScale += Vec3(0.25f, 0.25f, 0.25f);
    slimeCapacity = SaturatingAdd(slimeCapacity, 2);
    if (ScoreHandler* ledger = ScoreHandler::Instance.get()) {
        ledger->UpdateSlimeCapacity(slimeCapacity);
        // Must come before slimeCount is zeroed below, or the ledger would be told to remove
        // nothing.
        ledger->RemoveSlimes(slimeCount);
    }
    slimeMaterials.clear();
    for (const Ref<SceneObject>& slot : slimes)
        if (SceneObject* model = slot.get()) model->SetActive(false);
    slimeCount = 0;
    Prefs::Of(scene()).SetInt(prefkey::slimeCount, 0);
}

void SlimePickUpHandler::SaveJarValues() {
    PreferenceStore& prefs = Prefs::Of(scene());
    // One axis is enough because SetJar grows all three equally and LoadJarValues writes the value
    // back to all three. Without a jar model the stored size is left as it was.
    if (SceneObject* model = jar.get()) prefs.SetFloat(prefkey::size, model->transform().localScale.x);
    prefs.SetInt(prefkey::capacity, slimeCapacity);
}

void SlimePickUpHandler::LoadJarValues() {
    PreferenceStore& prefs = Prefs::Of(scene());
    slimeCapacity = ReadStoredInt(scene(), prefkey::capacity, defaultCapacity, 0, maxCapacity);
    float size = defaultSize;
    if (prefs.HasKey(prefkey::size)) {
        size = ReadStoredFloat(scene(), prefkey::size, defaultSize, minSize, maxSize);
        scene().log.Error(fmt::format("{}", size));
    }
    if (SceneObject* model = jar.get()) model->transform().localScale = Vec3(size, size, size);
    // Read once, before the loop, because each AddSlime overwrites this key with the running
    // count.
    const int stored = ReadStoredInt(scene(), prefkey::slimeCount, 0);
    // Slimes already in the jar take up room: capacity 6 with 2 inside leaves 4, so a stored 5
    // loads 4 and warns. The floor of 0 covers a jar holding more than its restored capacity.
    const int room = std::max(0, slimeCapacity - slimeCount);
    if (stored > room)
        scene().log.Warning(fmt::format("{} holds {} slimes, more than the jar's room for {}; {} are loaded",
                                        prefkey::slimeCount, stored, room, room));
    for (int i = 0; i < std::min(stored, room); ++i) AddSlime(RandomMaterial());
}

Material* SlimePickUpHandler::RandomMaterial() {
    // The refilled slime then has no colour but still counts and shows its slot.
    if (randomMaterials.empty()) return nullptr;
    const int index = scene().random.Range(0, static_cast<int>(randomMaterials.size()));
    return randomMaterials[static_cast<std::size_t>(index)].get();
}

// Gives the ledger the starting capacity, so its counter does not wait for the first upgrade.
void SlimePickUpHandler::OnFirstFrame() {
    if (ScoreHandler* ledger = ScoreHandler::Instance.get()) ledger->UpdateSlimeCapacity(slimeCapacity);
}

}  // namespace game
