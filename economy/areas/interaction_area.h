#pragma once

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/event.h"
#include "engine/core/settings.h"

namespace engine {
class Collider;
}

// Who may use an area; a mask combines them.
enum class InteractionAreaUserType : int {
    Nothing = 0,
    Player = 1,
    Worker = 2,
};

ENGINE_ENUM_NAMES(InteractionAreaUserType,
    {InteractionAreaUserType::Nothing, "Nothing"},
    {InteractionAreaUserType::Player, "Player"},
    {InteractionAreaUserType::Worker, "Worker"});

constexpr InteractionAreaUserType operator|(InteractionAreaUserType a, InteractionAreaUserType b) {
    return static_cast<InteractionAreaUserType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr InteractionAreaUserType operator&(InteractionAreaUserType a, InteractionAreaUserType b) {
    return static_cast<InteractionAreaUserType>(static_cast<int>(a) & static_cast<int>(b));
}

// Implemented by whatever walks into areas (the player, citizens); looked up on the collider's own object.
class IInteractionAreaUser {
public:
    virtual ~IInteractionAreaUser() = default;
    virtual InteractionAreaUserType GetInteractionAreaUserType() const = 0;
};

// A trigger volume that reports accepted users entering and leaving. It keeps no list of who is inside.
class InteractionArea : public engine::Component {
public:
    // Accepted users: a user is reported when none of its bits lie outside the mask.
    InteractionAreaUserType userTypesToInteract = InteractionAreaUserType::Player;
    // Kept for the scene's layout; nothing reads it.
    engine::Ref<engine::GameObject> interactionAreaUIHolder;

    static void Describe(engine::Settings<InteractionArea>& s) {
        s.Field("userTypesToInteract", &InteractionArea::userTypesToInteract);
        s.Field("interactionAreaUIHolder", &InteractionArea::interactionAreaUIHolder);
    }

    // The user's scene object.
    engine::Event<engine::GameObject*> InteractionAreaUserEnteredArea;
    engine::Event<engine::GameObject*> InteractionAreaUserExitedArea;

    // Both reports to one listener: components add the pair when enabled and remove it when disabled.
    template <class T, class R>
    void AddListeners(T* target, void (R::*entered)(engine::GameObject*), void (R::*exited)(engine::GameObject*)) {
        InteractionAreaUserEnteredArea.Add(target, entered);
        InteractionAreaUserExitedArea.Add(target, exited);
    }
    template <class T, class R>
    void RemoveListeners(T* target, void (R::*entered)(engine::GameObject*), void (R::*exited)(engine::GameObject*)) {
        InteractionAreaUserEnteredArea.Remove(target, entered);
        InteractionAreaUserExitedArea.Remove(target, exited);
    }

    // Switches the area's trigger on or off; nothing is reported for users already inside.
    void SetActive(bool value);
    bool Accepts(InteractionAreaUserType userType) const;
    static bool Accepts(InteractionAreaUserType userType, InteractionAreaUserType mask);

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    engine::GameObject* AcceptedUser(engine::Collider* other) const;

    engine::Ref<engine::Collider> _areaCollider;
};
