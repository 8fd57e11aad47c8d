/*
 * Keeps a collectable artifact on a platform: one is spawned from a pool when the platform wakes,
 * and another once a set time has passed since the last was collected. The collected flag drives
 * this. It starts the timer in Update, is saved whenever it changes during play, and on loading
 * decides whether the artifact already standing there must go. A small separate component hides a
 * tutorial arrow when its collectable is picked up.
 */
#include "economy/collectables/artifact_platform.h"

#include "economy/collectables/collectable.h"
#include "economy/resources/resource_controller.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "framework/pool/pool_manager.h"
#include "framework/savable/savable_object.h"
#include "framework/savable/savable_objects_controllers_holder.h"

ENGINE_REGISTER_COMPONENT(TutorialCollectable);
ENGINE_REGISTER_COMPONENT(ArtifactPlatform);

void TutorialCollectable::Awake() {
    _collectable = GetComponent<Collectable>();
    // The component may also sit on a child of the collectable.
    if (!_collectable) _collectable = GetComponentInParent<Collectable>(true);
    if (auto* c = _collectable.get()) c->Collected.Add(this, &TutorialCollectable::OnCollected);
}

void TutorialCollectable::OnCollected(Collectable*) {
    if (auto* arrow = tutorialArrow.get()) arrow->SetActive(false);
}

void ArtifactPlatform::Awake() {
    _savableObject = GetComponent<SavableObject>();
    // Runs before a saved record is applied, so OnLoading may have to take this artifact back.
    CreateArtifact();
}

void ArtifactPlatform::OnEnable() {
    if (auto* s = _savableObject.get()) s->Loading.Add(this, &ArtifactPlatform::OnLoading);
}

void ArtifactPlatform::OnDisable() {
    if (auto* s = _savableObject.get()) s->Loading.Remove(this, &ArtifactPlatform::OnLoading);
}

void ArtifactPlatform::CreateArtifact() {
    auto* store = ResourceController::Instance();
    auto* pools = Brindle::PoolManager::PoolManager::Instance();
    const ResourceInfo* info = store ? store->GetResourceInfo(resourceType) : nullptr;
    // Without a store, an entry for the type or a pool manager, the platform simply stays empty.
    if (!info || !pools) return;
    engine::Transform* point = artifactPoint ? artifactPoint.get() : transform();
    engine::GameObject* obj = pools->Spawn(info->resourcePoolType, point->position(), engine::Quaternion::identity());
    Collectable* artifact = obj ? obj->GetComponent<Collectable>() : nullptr;
    if (!artifact) return;
    // Parented with its world pose kept, so it stays at the chosen point.
    obj->transform()->SetParent(transform(), true);
    artifact->SetActive(true);
    _createdArtifact = artifact;
    artifact->Collected.Add(this, &ArtifactPlatform::OnArtifactCollected);
}

void ArtifactPlatform::OnArtifactCollected(Collectable* collectable) {
    // The object is pooled and may be used elsewhere later; a handler left on it would then mark
    // this platform as collected.
    if (collectable) collectable->Collected.Remove(this, &ArtifactPlatform::OnArtifactCollected);
    _createdArtifact = nullptr;
    _isArtifactCollected = true;
    _respawnTimer = 0.0f;
    Save();
}

void ArtifactPlatform::Save() {
    SavableObject* s = _savableObject.get();
    if (!s) return;
    s->GetObjectSaveData()->SetGenericValue(kIsArtifactCollectedKey, _isArtifactCollected);
    // The value is set in the record first, so the holder is told of a change that is already
    // there.
    if (auto* holder = SavableObjectsControllersHolder::Instance()) holder->ChangeSaveData(s);
}

void ArtifactPlatform::Update() {
    if (!_isArtifactCollected) return;
    _respawnTimer += engine::Time::deltaTime();
    if (_respawnTimer < respawnDuration) return;
    _respawnTimer = 0.0f;
    // Cleared before saving, so the record says that an artifact is present.
    _isArtifactCollected = false;
    CreateArtifact();
    // The new artifact is on its point: a reload must not take it away again.
    Save();
}

void ArtifactPlatform::OnLoading(std::shared_ptr<ObjectSaveData> data) {
    if (!data) return;
    auto v = data->GetValueByKey<bool>(kIsArtifactCollectedKey);
    // With no stored value, the artifact made in Awake stays.
    if (!v) return;
    _isArtifactCollected = *v;
    if (!_isArtifactCollected) return;
    if (Collectable* artifact = _createdArtifact.get()) {
        // Detached before it is sent back, so that its return or next use cannot reach
        // OnArtifactCollected.
        artifact->Collected.Remove(this, &ArtifactPlatform::OnArtifactCollected);
        _createdArtifact = nullptr;
        // Back to its pool rather than destroyed, so the pool keeps its copies.
        artifact->ResetAndDespawn();
    }
    // Elapsed time is not saved, so the wait starts over: with a duration of 60 and 50 already
    // passed, a reload waits the full 60 again.
    _respawnTimer = 0.0f;
}
