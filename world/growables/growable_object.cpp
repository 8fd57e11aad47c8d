/*
 * Makes planet objects appear once a dome reaches them. While enabled, a GrowableObject listens on
 * the event bus for dome growth, and the first dome found to cover it starts its growth.
 * PlanetBuilding hangs on the object's local GrowCompleted event rather than on the bus, so it
 * reacts within the same call.
 */
#include "world/growables/growable_object.h"

#include "engine/core/type_info.h"
#include "engine/physics/collider.h"
#include "framework/events/event_manager.h"
#include "framework/events/game_events.h"
#include "world/dome/dome.h"
#include "world/growables/grow_behaviour.h"

ENGINE_REGISTER_COMPONENT(GrowableObject);
ENGINE_REGISTER_COMPONENT(PlanetBuilding);

void GrowableObject::Awake() {
    _collider = GetComponent<engine::Collider>();
    if (auto* c = _collider.get()) c->SetEnabled(false);
}

void GrowableObject::OnEnable() {
    Brindle::EventManager::Get<DomeSizeIncreased>().AddListener(this, &GrowableObject::OnDomeSizeIncreased);
}

void GrowableObject::OnDisable() {
    Brindle::EventManager::Get<DomeSizeIncreased>().RemoveListener(this, &GrowableObject::OnDomeSizeIncreased);
}

void GrowableObject::OnDomeSizeIncreased(engine::Ref<Dome> dome) {
    // Once grown, later dome changes are ignored, so the animation and its events do not repeat.
    if (_isGrowth || !dome) return;
    // Any dome counts, not only the one of the object's own area.
    if (dome->IsInsideDome(transform()->position(), radiusOffset)) Grow();
}

void GrowableObject::Grow() {
    if (auto* c = _collider.get()) c->SetEnabled(true);
    if (auto* b = growBehaviour.get()) {
        // The animation can outlast the object, so the callback holds a Ref and checks it before
        // use.
        engine::Ref<GrowableObject> self = this;
        b->Execute(false, [self] {
            if (auto* me = self.get()) me->OnGrowAnimationEnded();
        });
    }
    // Flag and collider are set before the event: listeners see IsGrowth() as true, and a
    // PlanetBuilding that switches the collider off has the last word.
    _isGrowth = true;
    GrowCompleted.Raise();
}

void GrowableObject::OnGrowAnimationEnded() {
    Brindle::EventManager::Get<GrowableObjectGrown>().Execute(engine::Ref<GrowableObject>(this));
}

void PlanetBuilding::Awake() {
    _growableObject = GetComponent<GrowableObject>();
    _collider = GetComponent<engine::Collider>();
}

void PlanetBuilding::OnEnable() {
    if (auto* g = _growableObject.get()) g->GrowCompleted.Add(this, &PlanetBuilding::OnGrowCompleted);
}

void PlanetBuilding::OnDisable() {
    if (auto* g = _growableObject.get()) g->GrowCompleted.Remove(this, &PlanetBuilding::OnGrowCompleted);
}

void PlanetBuilding::OnGrowCompleted() {
    if (auto* c = _collider.get()) c->SetEnabled(false);
}
