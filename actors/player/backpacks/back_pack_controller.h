#pragma once

#include "engine/core/component.h"
#include "engine/core/settings.h"

// The backpack model on the player's back.
class BackPackController : public engine::Component {
public:
    engine::Ref<engine::Transform> backPackPlaceHolder;

    static void Describe(engine::Settings<BackPackController>& s) {
        s.Field("backPackPlaceHolder", &BackPackController::backPackPlaceHolder);
    }

    // Replaces the model shown with a copy of the template under the placeholder.
    void ChangeBackPack(const engine::GameObject* backPackTemplate);
    engine::GameObject* CurrentBackPack() const { return _currentBackPack.get(); }

private:
    engine::Ref<engine::GameObject> _currentBackPack;
};
