/*
 * Opens an area under a dome and keeps the list of resource providers its citizens can be sent to.
 * Size changes, destroyed or regenerated providers, assignments and releases all lead to
 * UpdateResourceProviderAvailability, which rebuilds the list from scratch and then raises an
 * event. A citizen's provider is picked with GetRandomAvailableResourceProvider, reserved with
 * AssignCitizenToResourceProvider and returned with FreeCitizenFromResourceProvider. The listeners
 * are attached only while the area is enabled, and only if it will have citizens.
 */
#include "world/dome/dome_area.h"

#include <algorithm>

#include "actors/citizens/citizen.h"
#include "economy/buildings/dna/dna_building.h"
#include "economy/buildings/pump_machine/pump_machine_building.h"
#include "economy/buildings/warehouse/warehouse_box.h"
#include "economy/providers/breakable_resource_provider.h"
#include "engine/core/field_json.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/type_info.h"
#include "engine/tween/tween.h"
#include "framework/events/game_events.h"
#include "world/dome/dome.h"

ENGINE_REGISTER_COMPONENT(DomeArea);

namespace {
constexpr float kProviderInsideMargin = 1.0f;
}  // namespace

void DomeArea::Describe(engine::Settings<DomeArea>& s) {
    s.Field("activeAtStart", &DomeArea::activeAtStart);
    s.Field("initializationDuration", &DomeArea::initializationDuration);
    s.Field("thereWillBeCitizens", &DomeArea::thereWillBeCitizens);
    s.Field("dnaBuilding", &DomeArea::dnaBuilding);
    s.Field("warehouseBox", &DomeArea::warehouseBox);
    s.Field("resourceProviders", &DomeArea::resourceProviders);
}

void DomeArea::FindParts() const {
    // The search is repeated for as long as either part is missing, so an area without a pump
    // machine searches its children on each call.
    if (_partsFound && _dome && _pumpMachine) return;
    // Closed areas are inactive in the template, so the search takes inactive children too.
    _dome = GetComponentInChildren<Dome>(true);
    _pumpMachine = GetComponentInChildren<PumpMachineBuilding>(true);
    _partsFound = true;
}

// Finds the parts itself, so it can be called on an area that is still inactive and has not woken;
// null if the area has no dome.
Dome* DomeArea::GetDome() const {
    FindParts();
    return _dome.get();
}

PumpMachineBuilding* DomeArea::GetPumpMachine() const {
    FindParts();
    return _pumpMachine.get();
}

void DomeArea::Awake() {
    FindParts();
    // Other areas stay as they are until someone calls Initialize on them.
    if (activeAtStart) Initialize(true);
}

void DomeArea::Initialize(bool atStart, std::function<void()> initializationCompleted) {
    FindParts();
    PumpMachineBuilding* pump = _pumpMachine.get();
    // Done before the area is activated, so an area opened during play does not appear for a
    // moment with its dome visible and its pump already open.
    if (!atStart) {
        if (pump) pump->CloseTopPart();
        if (_dome) _dome->SetRenderersActive(false);
    }
    gameObject()->SetActive(true);
    if (pump) {
        if (atStart)
            pump->Initialize(true, 0.0f);
        else
            pump->Initialize(false, initializationDuration);
    }
    // The callback waits the full duration even when atStart is true or there is no pump. It runs
    // on unscaled time, so a paused or slowed game does not hold it back.
    if (initializationCompleted) {
        engine::Tween::DelayedCall(initializationDuration, std::move(initializationCompleted), this)
            .SetIgnoreTimeScale(true);
    }
}

void DomeArea::OnEnable() {
    if (!thereWillBeCitizens) return;
    Brindle::EventManager::Get<DomeSizeIncreased>().AddListener(this, &DomeArea::OnDomeSizeIncreased);
    Brindle::EventManager::Get<CitizenSpawned>().AddListener(this, &DomeArea::OnCitizenSpawned);
    for (auto& provider : resourceProviders) {
        if (!provider) continue;
        provider->Destroyed.Add(this, &DomeArea::OnProviderChanged);
        provider->Regenerated.Add(this, &DomeArea::OnProviderChanged);
    }
    // Remembers that the listeners were attached, so OnDisable removes them even if
    // thereWillBeCitizens has changed since.
    _listening = true;
}

void DomeArea::OnDisable() {
    if (!_listening) return;
    Brindle::EventManager::Get<DomeSizeIncreased>().RemoveListener(this, &DomeArea::OnDomeSizeIncreased);
    Brindle::EventManager::Get<CitizenSpawned>().RemoveListener(this, &DomeArea::OnCitizenSpawned);
    for (auto& provider : resourceProviders) {
        if (!provider) continue;
        provider->Destroyed.Remove(this, &DomeArea::OnProviderChanged);
        provider->Regenerated.Remove(this, &DomeArea::OnProviderChanged);
    }
    _listening = false;
}

void DomeArea::Start() { StartRoutine(CountWhenDomeIsSized()); }

engine::Routine DomeArea::CountWhenDomeIsSized() {
    // The dome may have announced its size before this area was listening, so the first count
    // waits on the dome's state and not on the event. An area without a dome stays waiting here.
    co_await engine::Until([this] { return _dome && _dome->IsInitialized(); });
    if (thereWillBeCitizens) UpdateResourceProviderAvailability();
}

void DomeArea::OnDomeSizeIncreased(engine::Ref<Dome>) { UpdateResourceProviderAvailability(); }

// Citizens of other areas' buildings are left to their own areas.
void DomeArea::OnCitizenSpawned(engine::Ref<DnaBuilding> building, engine::Ref<Citizen> citizen) {
    // With no dnaBuilding set, nothing matches and every spawned citizen is ignored.
    if (!building || !citizen || building.get() != dnaBuilding.get()) return;
    citizen->Initialize(this);
}

void DomeArea::OnProviderChanged(BreakableResourceProvider*) { UpdateResourceProviderAvailability(); }

// A provider is listed only if it has health left, lies inside the dome, is not taken by a citizen
// and has a free grind position. The order of the tests leaves the position search for providers
// that passed the rest.
void DomeArea::UpdateResourceProviderAvailability() {
    FindParts();
    if (!_dome) return;
    _availableResourceProviders.clear();
    for (const auto& ref : resourceProviders) {
        BreakableResourceProvider* provider = ref.get();
        if (!provider) continue;
        if (provider->Health() <= 0.0f) continue;
        // The distance must be under the radius minus 1, so with a radius of 10 a provider exactly
        // 9 from the centre is left out.
        if (!_dome->IsInsideDome(provider->transform()->position(), kProviderInsideMargin)) continue;
        const bool taken = std::any_of(_currentlyGrindingResourceProviders.begin(),
                                       _currentlyGrindingResourceProviders.end(),
                                       [provider](const auto& p) { return p.get() == provider; });
        if (taken) continue;
        auto* finder = provider->GetComponent<BreakableResourceProviderAIGrindPositionFinder>();
        if (!finder) continue;
        // Refreshes the finder before its answer is read on the next line.
        finder->CheckForAvailableGrindPosition();
        if (!finder->IsGrindPosAvailable()) continue;
        _availableResourceProviders.emplace_back(provider);
    }
    // Raised even when the list came out unchanged. It comes last because a listener that assigns
    // a provider enters this method again, and the list must be complete by then.
    ResourceProviderAvailabilitiesUpdated.Raise();
}

// Picking does not reserve: the provider stays in the list until it is assigned. The result can
// also be null if the provider has been destroyed since the last rebuild.
BreakableResourceProvider* DomeArea::GetRandomAvailableResourceProvider() const {
    if (_availableResourceProviders.empty()) return nullptr;
    // The upper bound has to be exclusive, since the result is used directly as an index.
    const int index = engine::Random::Range(0, static_cast<int>(_availableResourceProviders.size()));
    return _availableResourceProviders[static_cast<size_t>(index)].get();
}

void DomeArea::AssignCitizenToResourceProvider(BreakableResourceProvider* provider) {
    // Duplicates are not checked, so a provider assigned twice must be freed twice before it is
    // available again.
    _currentlyGrindingResourceProviders.emplace_back(provider);
    UpdateResourceProviderAvailability();
}

void DomeArea::FreeCitizenFromResourceProvider(BreakableResourceProvider* provider) {
    auto& taken = _currentlyGrindingResourceProviders;
    const auto it = std::find_if(taken.begin(), taken.end(), [provider](const auto& p) { return p.get() == provider; });
    // Removes a single entry; freeing a provider that was not taken changes nothing here, but the
    // list is still rebuilt.
    if (it != taken.end()) taken.erase(it);
    UpdateResourceProviderAvailability();
}
