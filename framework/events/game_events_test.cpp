/*
 * Fetches the listed events from the hub, raises each with a sample payload and checks that a
 * listener gets it unchanged and once. E_ packs the sample into an Entry, Check deduces the event
 * and payload types from it, and a Heard component with the same payload stores what arrives. The
 * hub's events last for the whole process, so Check takes its handler out again and expects to
 * find no other.
 */
#include "framework/events/game_events.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/testing/engine_fixture.h"

namespace {

using Brindle::EventManager::AEvent;
using Brindle::EventManager::Get;
using PoolType = Brindle::PoolManager::Pools::Types;

class DelayProperties : public IWeaponDebugProperties {};

// Records every payload it hears.
template <class... P>
class Heard : public engine::Component {
public:
    // One tuple per call, so a single == compares a whole payload. For an event without payload
    // the tuples are empty, and the size still counts the calls.
    std::vector<std::tuple<P...>> payloads;
    void On(P... args) { payloads.emplace_back(args...); }
};

// An event of the catalogue with the payload it must carry and a value to raise it with.
template <class E, class... P>
struct Entry {
    std::tuple<P...> sample;
};

class GameEventsTest : public engine::testing::EngineTest {
protected:
    template <class E, class... P>
    void Check(const Entry<E, P...>& entry) {
        // P comes from the sample's own types, so they must match exactly: a plain 9 for
        // ResourceCollected would ask for AEvent<int> and not compile.
        static_assert(std::is_base_of_v<AEvent<P...>, E>, "the event carries the catalogue's payload");
        const std::string name = engine::DemangledName(typeid(E));
        E& ev = Get<E>();
        EXPECT_EQ(&ev, &Get<E>()) << name;
        // Holds only while nothing that ran earlier in the process has left a listener on the
        // event.
        EXPECT_EQ(ev.ListenerCount(), 0u) << name;
        std::apply([&ev](const P&... args) { ev.Execute(args...); }, entry.sample);  // nobody listens

        auto* heard = engine::GameObject::Create(name)->AddComponent<Heard<P...>>();
        ev.AddListener(heard, &Heard<P...>::On);
        std::apply([&ev](const P&... args) { ev.Execute(args...); }, entry.sample);
        ev.RemoveListener(heard, &Heard<P...>::On);
        // Raised once more after the removal: of the three raises only the middle one may be
        // recorded, so the size must be 1.
        std::apply([&ev](const P&... args) { ev.Execute(args...); }, entry.sample);
        // ASSERT stops here when nothing was heard, since payloads[0] below would then be out of
        // bounds.
        ASSERT_EQ(heard->payloads.size(), 1u) << name;
        EXPECT_TRUE(heard->payloads[0] == entry.sample) << name;
    }
};

// E is named by the caller and P deduced from arguments taken by value, which drops const and
// references: E_<DomeChanged>(4) gives Entry<DomeChanged, int>.
template <class E, class... P>
Entry<E, P...> E_(P... sample) {
    return {std::tuple<P...>(sample...)};
}

// Events are not discovered by themselves: a new one is covered once it has a line here.
TEST_F(GameEventsTest, EveryEventOfTheCatalogueIsUsableBeforeAnyoneListens) {
    const engine::Ref<Planet> noPlanet;
    const auto props = std::make_shared<DelayProperties>();
    // The header declares the enum without enumerators, so values are made by casting; its fixed
    // int underlying type makes any int valid.
    const auto rt = [](int v) { return static_cast<ResourceType>(v); };

    // No payload.
    Check(E_<LevelTransitionStarted>());
    Check(E_<LevelTransitionMid>());
    Check(E_<PlanetSelectionTransitionStarted>());
    Check(E_<PlanetSelectionTransitionCompleted>());
    Check(E_<PopUpPanelShown>());
    Check(E_<AdvertisementShown>());
    Check(E_<PumpMachineRocketLaunched>());
    Check(E_<SpaceshipLaunched>());
    Check(E_<CitizenProduced>());
    Check(E_<PowerUpOfferPanelClosed>());
    Check(E_<SpecialOfferPanelClosed>());
    Check(E_<CitizenHouseUnlocked>());
    Check(E_<ClearPlayerResourceBagDebug>());

    // One payload value.
    Check(E_<LevelTransitionCompleted>(noPlanet));
    // Empty references will do as samples, because payloads are just passed on and compared, not
    // followed.
    Check(E_<GrowableObjectGrown>(engine::Ref<GrowableObject>()));
    Check(E_<PlanetCharacterSpawnPointGetIntoDomeArea>(engine::Ref<PlanetCharacterSpawnPoint>()));
    Check(E_<PlanetEnemySpawnPointGetIntoDomeArea>(engine::Ref<EnemySpawnPoint>()));
    Check(E_<TutorialStarted>(engine::Ref<Tutorial>()));
    Check(E_<TutorialEnded>(engine::Ref<Tutorial>()));
    Check(E_<EnemyDied>(engine::Ref<Enemy>()));
    Check(E_<PlanetDomeSizeReachedMax>(3));
    Check(E_<MountSelected>(static_cast<MountType>(2)));
    Check(E_<ReviveButtonClicked>(true));
    Check(E_<DomeSizeIncreased>(engine::Ref<Dome>()));
    Check(E_<DomeChanged>(4));
    Check(E_<RepairSpaceShipTutorialCameraMovementSequenceCallback>(true));
    Check(E_<DomeAreaOpened>(5));
    Check(E_<QuestPanSequenceCallback>(false));
    Check(E_<MountOfferSequenceCallback>(true));
    Check(E_<QuestManagerStateUpdated>(engine::Ref<Quest>()));
    Check(E_<BreakableResourceProviderDestroyed>(engine::Ref<BreakableResourceProvider>()));
    Check(E_<ResourceCollected>(rt(9)));
    Check(E_<EnemyKilled>(PoolType::Enemy_Eye));
    Check(E_<PowerUpActivated>(engine::Ref<PowerUp>()));
    Check(E_<PowerUpExpired>(engine::Ref<PowerUp>()));
    Check(E_<PowerUpOfferPanelOpened>(static_cast<PowerUpID>(1)));
    Check(E_<BackPackChanged>(static_cast<BackPackType>(6)));
    Check(E_<SpecialOfferPanelOpened>(static_cast<SpecialOfferType>(0)));
    Check(E_<SpecialOfferAccepted>(std::shared_ptr<SpecialOfferAcceptedData>()));
    Check(E_<CitizenHouseUpgraded>(engine::Ref<CitizenHouse>()));
    // Converted to the interface pointer the event carries. Copies of a shared_ptr hold the same
    // address, so the comparison in Check succeeds.
    Check(E_<WeaponPropertyChangeDebug>(std::shared_ptr<IWeaponDebugProperties>(props)));

    // Two payload values.
    Check(E_<UpgradeApplied>(static_cast<UpgradeTargetId>(2), std::shared_ptr<Upgrade>()));
    Check(E_<CivilizationLevelUpButtonClicked>(7, true));
    Check(E_<DomeSizeIncreaseSequenceCallback>(1, false));
    Check(E_<ResourceSold>(12, 340));
    Check(E_<PowerUpCollected>(static_cast<PowerUpID>(3), 0.0f));
    Check(E_<CitizenSpawned>(engine::Ref<DnaBuilding>(), engine::Ref<Citizen>()));
    Check(E_<PopulationChanged>(8, 10));

    // Three payload values.
    Check(E_<ConverterProduceButtonClicked>(rt(5), rt(14), 3));
}

}  // namespace
