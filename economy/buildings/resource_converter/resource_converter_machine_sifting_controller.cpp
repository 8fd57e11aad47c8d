/*
 * Fills the converter's tank with loose physical pieces and shakes it while the machine has enough
 * input for a conversion. Pieces are created one after another, either when loading ends with
 * input waiting or when production starts and none exist yet. Once the input reaches zero they are
 * frozen and switched off, and the next ProductionStarted puts the same pieces back at the spawn
 * point. The machine's input count steers all this, but the number of pieces does not reflect it.
 */
#include "economy/buildings/resource_converter/resource_converter_machine_sifting_controller.h"

#include <cmath>

#include "economy/buildings/resource_converter/resource_conversion_controller.h"
#include "economy/buildings/resource_converter/resource_converter_machine_speed_power_up_controller.h"
#include "engine/core/time.h"
#include "engine/core/type_info.h"
#include "engine/physics/rigidbody.h"
#include "framework/utility/utility.h"

ENGINE_REGISTER_COMPONENT(ConverterMachineResource);
ENGINE_REGISTER_COMPONENT(ResourceConverterMachineSiftingController);

using Sifting = ResourceConverterMachineSiftingController;

void ConverterMachineResource::Awake() { _rb = GetComponent<engine::Rigidbody>(); }

// Objects of other types keep the state the prefab gave them, as this just switches matching ones
// on. The body is looked up in Awake, which must have run for the piece to be released to physics.
void ConverterMachineResource::Initialize(ResourceType type) {
    for (const auto& e : resourceObjectEntries)
        if (e.resourceType == type)
            if (auto* o = e.resourceObject.get()) o->SetActive(true);
    if (auto* rb = _rb.get()) rb->SetIsKinematic(false);
}

void ConverterMachineResource::SetIsKinematic(bool value) {
    engine::Rigidbody* rb = _rb.get();
    if (!rb) return;
    rb->SetIsKinematic(value);
    // Old motion is cleared whichever way the switch goes, so a reused piece does not start with
    // the speed it had when it was frozen.
    rb->SetVelocity({0, 0, 0});
    rb->SetAngularVelocity({0, 0, 0});
}

void Sifting::Describe(engine::Settings<Sifting>& s) {
    s.Field("converterMachineResourcePrefab", &Sifting::converterMachineResourcePrefab);
    s.Field("converterMachineResourceSpawnPoint", &Sifting::converterMachineResourceSpawnPoint);
    s.Field("converterMachineResourceAmountToCreate", &Sifting::converterMachineResourceAmountToCreate);
    s.Field("shakeSpeed", &Sifting::shakeSpeed);
    s.Field("tankRigidbody", &Sifting::tankRigidbody);
}

void Sifting::Awake() {
    _resourceConverterMachine = GetComponent<ResourceConverterMachine>();
    _resourceConversionController = GetComponent<ResourceConversionController>();
    _resourceConverterMachineSpeedPowerUpController = GetComponent<ResourceConverterMachineSpeedPowerUpController>();
}

void Sifting::OnEnable() {
    if (auto* m = _resourceConverterMachine.get()) {
        m->SaveDataLoadingCompleted.Add(this, &Sifting::OnSaveDataLoadingCompleted);
        m->ResourceConverted.Add(this, &Sifting::OnResourceConverted);
    }
    if (auto* c = _resourceConversionController.get()) c->ProductionStarted.Add(this, &Sifting::OnProductionStarted);
}

void Sifting::OnDisable() {
    if (auto* m = _resourceConverterMachine.get()) {
        m->SaveDataLoadingCompleted.Remove(this, &Sifting::OnSaveDataLoadingCompleted);
        m->ResourceConverted.Remove(this, &Sifting::OnResourceConverted);
    }
    if (auto* c = _resourceConversionController.get()) c->ProductionStarted.Remove(this, &Sifting::OnProductionStarted);
}

void Sifting::Update() {
    ResourceConverterMachine* m = _resourceConverterMachine.get();
    engine::Rigidbody* tank = tankRigidbody.get();
    // Leftover input too small for a conversion leaves the tank still, though its pieces stay
    // visible.
    if (!m || !tank || m->ResourceAmountToBeConverting() < m->minAmountNeededForConversion) return;
    const bool fast = _resourceConverterMachineSpeedPowerUpController &&
                      _resourceConverterMachineSpeedPowerUpController->SpeedUpActive();
    _currentShakeSpeed = fast ? shakeSpeed * 2.0f : shakeSpeed;
    // The swing is worked out in this object's local space, so it follows the building's rotation.
    // x and y keep their current values while z moves between -0.1 and 0.1. At a shakeSpeed of 10
    // one full swing takes about 0.63 seconds, and half that while the speed power-up is active.
    engine::Vector3 local = transform()->InverseTransformPoint(tank->transform()->position());
    local.z = 0.1f * std::sin(engine::Time::time() * _currentShakeSpeed);
    tank->MovePosition(transform()->TransformPoint(local));
}

// The handle is kept so that OnResourceConverted can stop a filling that is still under way.
void Sifting::StartCreating() { _creation = StartRoutine(CreatePieces()); }

// Runs across frames: the first piece appears at once, and each later one follows
// kCreationInterval seconds after the one before.
engine::Routine Sifting::CreatePieces() {
    const engine::GameObject* prefab = converterMachineResourcePrefab.get();
    ResourceConverterMachine* m = _resourceConverterMachine.get();
    if (!prefab || !m) co_return;
    const ResourceType type = m->fromResourceType;
    for (int i = 0; i < converterMachineResourceAmountToCreate; ++i) {
        const engine::Vector3 at =
            converterMachineResourceSpawnPoint ? converterMachineResourceSpawnPoint->position() : transform()->position();
        engine::GameObject* piece = engine::Instantiate(prefab, at, Utility::GetRandomRotation(true, true, true));
        piece->transform()->SetParent(transform(), true);
        piece->transform()->SetLocalScale({1, 1, 1});
        piece->SetActive(true);
        if (auto* r = piece->GetComponent<ConverterMachineResource>()) {
            r->Initialize(type);
            // This list is what hiding and reuse work from, so the prefab needs a
            // ConverterMachineResource for its pieces to take part.
            _createdMachineResources.emplace_back(r);
        }
        co_await engine::Seconds(kCreationInterval);
    }
}

void Sifting::OnSaveDataLoadingCompleted(ResourceConverterSaveData) {
    // A restored machine with input waiting does not raise ProductionStarted on its next feeding,
    // so the tank has to be filled here.
    if (auto* m = _resourceConverterMachine.get(); m && m->ResourceAmountToBeConverting() > 0) StartCreating();
}

void Sifting::OnProductionStarted() {
    // References to destroyed pieces go first, so that front() below is a live one and a list left
    // empty leads to a fresh filling.
    std::erase_if(_createdMachineResources, [](const auto& r) { return !r; });
    if (_createdMachineResources.empty()) {
        StartCreating();
        return;
    }
    // The first piece stands for all of them, because they are switched off together. If it is
    // active, the tank is still filled.
    if (_createdMachineResources.front()->gameObject()->activeSelf()) return;
    for (const auto& ref : _createdMachineResources) {
        ConverterMachineResource* r = ref.get();
        if (!r) continue;
        // Moved while still inactive, so the piece does not show up at its old place.
        if (converterMachineResourceSpawnPoint)
            r->transform()->SetPosition(converterMachineResourceSpawnPoint->position());
        r->gameObject()->SetActive(true);
        r->SetIsKinematic(false);
    }
}

void Sifting::OnResourceConverted(int) {
    ResourceConverterMachine* m = _resourceConverterMachine.get();
    // The machine lowers its count before raising the event. With a minimum of 5 and 12 units fed,
    // 2 remain after two conversions, so the pieces stay.
    if (m && m->ResourceAmountToBeConverting() > 0) return;
    // Stopped before the hiding, or the routine would go on adding visible pieces to an empty
    // tank.
    StopRoutine(_creation);
    for (const auto& ref : _createdMachineResources) {
        if (ConverterMachineResource* r = ref.get()) {
            r->SetIsKinematic(true);
            r->gameObject()->SetActive(false);
        }
    }
}
