/*
 * Clears circles in a fog volume around static effectors, domes, the player and, while one is set,
 * a rocket. Initialize supplies the player, without whom Update does nothing. The volume is
 * optional in each method, and the circles are cleared again each frame at current positions.
 */
#include "world/fog/fog_of_war_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/type_info.h"
#include "engine/render/camera.h"
#include "world/camera/camera_controller.h"
#include "world/dome/dome.h"

ENGINE_REGISTER_COMPONENT(FogOfWarController);
ENGINE_REGISTER_COMPONENT(FowEffector);

// Without a camera rig the volume keeps the camera it had; Initialize and ResetFogOfWar both try
// again.
void FogOfWarController::GiveCamera() {
    auto* volume = fogOfWarVolume.get();
    if (!volume) return;
    if (auto* rig = CameraController::Instance()) volume->SetCamera(rig->MainCamera());
}

void FogOfWarController::Initialize(engine::Transform* playerTransform) {
    player = playerTransform;
    GiveCamera();
}

void FogOfWarController::ResetFogOfWar() {
    auto* volume = fogOfWarVolume.get();
    if (!volume) return;
    volume->ResetFog();
    GiveCamera();
}

void FogOfWarController::SetPumpMachineRocket(engine::Transform* rocketTransform) {
    _pumpMachineRocketTransform = rocketTransform;
}

void FogOfWarController::RemovePumpMachineRocket() { _pumpMachineRocketTransform = nullptr; }

void FogOfWarController::Start() {
    if (auto* volume = fogOfWarVolume.get()) volume->ResetFog();
}

void FogOfWarController::Update() {
    auto* volume = fogOfWarVolume.get();
    engine::Transform* playerT = player.get();
    // The group list must not be empty either: without static groups, the domes, player and rocket
    // clear nothing.
    if (staticFowEffectorGroups.empty() || !playerT || !volume) return;
    for (const FowEffectorsGroup& group : staticFowEffectorGroups)
        for (const auto& effector : group.fowEffectors)
            if (auto* t = effector.get(); t && t->gameObject()->activeInHierarchy())
                volume->ClearCircle(t->position(), group.fowRadius);
    // The radius is read from the dome each frame, so a change in its size takes effect at once.
    for (const auto& ref : domes)
        if (Dome* dome = ref.get(); dome && dome->gameObject()->activeInHierarchy())
            volume->ClearCircle(dome->transform()->position(), dome->DomeRadius());
    volume->ClearCircle(playerT->position(), playerFowRadius);
    // The rocket's circle ends when RemovePumpMachineRocket empties the reference.
    if (auto* rocket = _pumpMachineRocketTransform.get()) volume->ClearCircle(rocket->position(), kRocketFowRadius);
}
