/*
 * Declares two components driven by the collection of a pickup. One switches a tutorial arrow off.
 * The other goes round a cycle: it creates a pooled pickup at its point, marks it as taken when
 * collected, counts down the wait and creates the next. With a save record on the object, the
 * taken flag is written there, and loading it as true sends the current pickup away and starts the
 * wait.
 */
#pragma once

#include <memory>

#include "economy/resources/resource_type.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"

class Collectable;
class ObjectSaveData;
class SavableObject;

// Hides a tutorial arrow once its pickup is collected.
class TutorialCollectable : public engine::Component {
public:
    engine::Ref<engine::GameObject> tutorialArrow;

    static void Describe(engine::Settings<TutorialCollectable>& s) {
        s.Field("tutorialArrow", &TutorialCollectable::tutorialArrow);
    }

    void Awake() override;

private:
    void OnCollected(Collectable* collectable);

    engine::Ref<Collectable> _collectable;
};

// Keeps one pickup of its resource at its point and puts a new one there a while after it is taken.
class ArtifactPlatform : public engine::Component {
public:
    static constexpr const char* kIsArtifactCollectedKey = "isArtifactCollected";

    ResourceType resourceType = ResourceType::Artifact1;
    engine::Ref<engine::Transform> artifactPoint;
    float respawnDuration = 60.0f;

    static void Describe(engine::Settings<ArtifactPlatform>& s) {
        s.Field("resourceType", &ArtifactPlatform::resourceType);
        s.Field("artifactPoint", &ArtifactPlatform::artifactPoint);
        s.Field("respawnDuration", &ArtifactPlatform::respawnDuration);
    }

    bool IsArtifactCollected() const { return _isArtifactCollected; }
    // Null from the moment the artifact is taken until its replacement is created, so callers must
    // check it.
    Collectable* CreatedArtifact() const { return _createdArtifact.get(); }
    float RespawnTimer() const { return _respawnTimer; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void CreateArtifact();
    void OnArtifactCollected(Collectable* collectable);
    void OnLoading(std::shared_ptr<ObjectSaveData> data);
    void Save();

    // May be empty: without a record nothing is saved, but the artifact still comes back.
    engine::Ref<SavableObject> _savableObject;
    bool _isArtifactCollected = false;
    engine::Ref<Collectable> _createdArtifact;
    float _respawnTimer = 0.0f;
};
