/*
 * Boots the SDK manager from a scene object, then loads the next scene. Awake publishes the
 * settings and subscribes to the end signal, Start hands over the child adapters, and the signal
 * leads to LoadNext. _startupAlreadyDone, decided once in Awake, selects the repeat-boot path; it
 * means started, not necessarily finished.
 */
#include "services/tessera/tessera_initializer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

ENGINE_REGISTER_COMPONENT(TesseraInitializer);

namespace {
TesseraConfigObject& PublishedSlot() {
    static TesseraConfigObject published;
    return published;
}
}  // namespace

const TesseraConfigObject& TesseraInitializer::Published() { return PublishedSlot(); }

void TesseraInitializer::Awake() {
    engine::Application::SetTargetFrameRate(60);
    engine::QualitySettings::SetVSyncCount(0);
    // Asked before Instance(), which would create the manager.
    Tessera* existing = Tessera::Existing();
    _startupAlreadyDone = existing && existing->startupStarted();
    if (!_startupAlreadyDone) {
        tesseraConfigObject.FillFromEnvironment();
        // A snapshot, so the environment must be read first.
        PublishedSlot() = tesseraConfigObject;
        Tessera::tesseraConfigObject = &PublishedSlot();
    }
    _instance = Tessera::Instance();
    if (!_instance) return;
    engine::Log::Info("{}", _instance->name());
    // Subscribed now, before the manager can start, so the end signal cannot pass unheard.
    if (!_startupAlreadyDone) _instance->onSdkInitializationEnd.Add(this, &TesseraInitializer::OnSdkInitializationEnd);
}

void TesseraInitializer::Start() {
    if (!_instance) return;
    engine::Transform* own = transform();
    if (_startupAlreadyDone) {
        // The manager keeps the adapters of the first boot; these would only add second entries.
        while (own->childCount() > 0) {
            // Detaching lowers childCount, so the loop ends whenever Destroy takes effect.
            engine::Transform* child = own->GetChild(0);
            child->SetParent(nullptr);
            engine::Destroy(child->gameObject());
        }
        // Once finished, the signal will not come again, so waiting for it would hang the boot.
        if (_instance->startupFinished())
            LoadNext();
        else
            _instance->onSdkInitializationEnd.Add(this, &TesseraInitializer::OnSdkInitializationEnd);
        return;
    }
    while (own->childCount() > 0) own->GetChild(0)->SetParent(_instance->transform());
}

void TesseraInitializer::OnDestroy() {
    // The manager outlives this object and must not call it afterwards.
    if (_instance) _instance->onSdkInitializationEnd.Remove(this, &TesseraInitializer::OnSdkInitializationEnd);
}

void TesseraInitializer::OnSdkInitializationEnd() {
    engine::Log::Info("{}OnSdkInitializationEnd", name());
    LoadNext();
}

void TesseraInitializer::LoadNext() {
    if (_loading) return;
    _loading = engine::SceneManager::LoadSceneAsync(kLoadingSceneIndex);
}
