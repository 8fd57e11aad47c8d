/*
 * Turns MountSelected events into the ridden state: the old model is destroyed, the new one is
 * instantiated under the player, and the body offset, animator layer and saved record are changed
 * to match. Power-up events and the saved choice at start do not touch that state themselves but
 * raise MountSelected, so other listeners of the event hear of them too. FixedUpdate then keeps
 * the body on the saddle, and the speed calls are passed to the model while one is ridden.
 */
#include "actors/player/mounts/mount_controller.h"

#include "actors/aiming/aim_controller.h"
#include "actors/player/mounts/mount.h"
#include "actors/player/mounts/mount_data_manager.h"
#include "actors/player/player.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/render/particle_system.h"
#include "progression/powerups/power_up.h"
#include "progression/powerups/power_up_mounts.h"

ENGINE_REGISTER_COMPONENT(MountController);

namespace {
constexpr int kMountId = engine::Animator::StringToHash("mountId");
}  // namespace

void MountController::Describe(engine::Settings<MountController>& s) {
    s.Field("changePuffVfx", &MountController::changePuffVfx);
}

void MountController::Awake() {
    _player = GetComponent<Player>();
    _aimController = GetComponent<AimController>();
    // Looked up before a mount model hangs under the player; a later search through the children
    // could find the mount's animator instead of the rider's.
    _animator = GetComponentInChildren<engine::Animator>(true);
    if (_animator && _animator->hasController()) _mountLayerIndex = _animator->GetLayerIndex("Mount");
}

void MountController::OnEnable() {
    Brindle::EventManager::Get<MountSelected>().AddListener(this, &MountController::OnMountSelected);
    Brindle::EventManager::Get<PowerUpActivated>().AddListener(this, &MountController::OnPowerUpActivated);
    Brindle::EventManager::Get<PowerUpExpired>().AddListener(this, &MountController::OnPowerUpExpired);
}

void MountController::OnDisable() {
    Brindle::EventManager::Get<MountSelected>().RemoveListener(this, &MountController::OnMountSelected);
    Brindle::EventManager::Get<PowerUpActivated>().RemoveListener(this, &MountController::OnPowerUpActivated);
    Brindle::EventManager::Get<PowerUpExpired>().RemoveListener(this, &MountController::OnPowerUpExpired);
}

void MountController::Start() {
    if (!_player) return;
    const MountType saved = _player->playerSaveData().currentMount;
    if (saved == MountType::None) return;
    auto* catalogue = MountDataManager::Instance();
    const MountData* data = catalogue ? catalogue->GetMountData(saved) : nullptr;
    if (!data) {
        engine::Log::Error("MountController: no catalogue entry for the saved mount {}", static_cast<int>(saved));
        return;
    }
    // Power-up mounts come back with their power-up, if it is still running.
    if (data->isPowerUp) return;
    // Relies on OnEnable having subscribed already: OnMountSelected builds the model in answer to
    // this event.
    Brindle::EventManager::Get<MountSelected>().Execute(saved);
}

// The body is whichever object carries the rider's animator, so without an animator no body is
// moved.
engine::Transform* MountController::BodyModel() const {
    return _animator ? _animator->transform() : nullptr;
}

void MountController::OnMountSelected(MountType type) {
    const MountData* data = nullptr;
    if (type != MountType::None) {
        auto* catalogue = MountDataManager::Instance();
        data = catalogue ? catalogue->GetMountData(type) : nullptr;
        if (!data || !data->mountPrefab) {
            // A data fault: every mount that can be chosen needs its entry and model.
            engine::Log::Error("MountController: no catalogue entry with a model for mount {}", static_cast<int>(type));
            return;
        }
    }

    // The checks above return before anything is changed, so a type that cannot be served leaves
    // the present mount and the record as they were. Choosing the type already ridden also comes
    // through here and gets a fresh model.
    if (_mountObject) engine::Destroy(_mountObject.get());
    _mountObject = nullptr;
    _mount = nullptr;
    if (changePuffVfx) changePuffVfx->Play();

    engine::Transform* body = BodyModel();
    if (type == MountType::None) {
        _isMounting = false;
        _currentType = MountType::None;
        _doMovePlayer = false;
        if (_animator && _mountLayerIndex >= 0) _animator->SetLayerWeight(_mountLayerIndex, 0.0f);
        if (_player) {
            _player->playerSaveData().currentMount = MountType::None;
            _player->SavePlayerData();
        }
        if (_aimController) _aimController->SetCanAimReverse(true);
        if (body) body->SetLocalPosition(engine::Vector3::zero());
        return;
    }

    _isMounting = true;
    _currentType = type;
    engine::GameObject* copy = engine::Instantiate(data->mountPrefab.get(), transform(), false);
    _mountObject = copy;
    // Has to come before the saddle offset is taken below, which is measured from this position.
    if (body) body->SetLocalPosition(data->playerOffset);
    if (_animator && _mountLayerIndex >= 0) _animator->SetLayerWeight(_mountLayerIndex, 1.0f);
    if (_animator && _animator->hasController()) _animator->SetInteger(kMountId, static_cast<int>(type));
    // Mounts of power-ups are stored as well; Start is where they are held back after a restart.
    if (_player) {
        _player->playerSaveData().currentMount = type;
        _player->SavePlayerData();
    }
    _mount = copy ? copy->GetComponent<Mount>() : nullptr;
    if (_mount && _mount->playerFollowTarget && body) {
        _doMovePlayer = true;
        // The gap between body and saddle at the moment of mounting. With playerOffset at height
        // 1.2 and the saddle at 1.0 it is 0.2, so a saddle that rises to 1.3 carries the body to
        // 1.5.
        _offsetPlayer = body->localPosition() - _mount->playerFollowTarget->localPosition();
    } else {
        _doMovePlayer = false;
    }
}

// Computes the position afresh from the saddle in each step instead of adding to the last one, so
// no error builds up.
void MountController::FixedUpdate() {
    if (!_doMovePlayer || !_mount || !_mount->playerFollowTarget) return;
    if (engine::Transform* body = BodyModel())
        body->SetLocalPosition(_offsetPlayer + _mount->playerFollowTarget->localPosition());
}

void MountController::SetSpeed(float speed) {
    if (_isMounting && _mount) _mount->SetSpeed(speed);
}

void MountController::StopMountMovement() {
    if (_isMounting && _mount) _mount->StopMovement();
}

void MountController::OnPowerUpActivated(engine::Ref<PowerUp> powerUp) {
    if (!powerUp) return;
    const MountType mount = MountOfPowerUp(powerUp->GetPowerUpID());
    // Power-ups that are no mounts map to None and must stop here, since raising None would
    // dismount the player.
    if (mount != MountType::None) Brindle::EventManager::Get<MountSelected>().Execute(mount);
}

void MountController::OnPowerUpExpired(engine::Ref<PowerUp> powerUp) {
    if (!powerUp) return;
    // A mount power-up that ran out while a later one rides leaves that one alone.
    if (DismountsOnExpiry(powerUp->GetPowerUpID(), CurrentMountType()))
        Brindle::EventManager::Get<MountSelected>().Execute(MountType::None);
}
