#pragma once

#include <memory>
#include <vector>

#include "engine/core/asset_ref.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/settings.h"
#include "framework/events/game_events.h"

// The kinds of special offer. Stored by name in the planet records: never rename.
enum class SpecialOfferType : int { Money = 0 };
ENGINE_ENUM_NAMES(SpecialOfferType, {SpecialOfferType::Money, "Money"});

// The special-offer spots of a planet. The planet record keeps taken ones by name.
enum class SpecialOfferActivatorId : int { None = 0, MoneyOffer1 = 1, MoneyOffer2 = 2, MoneyOffer3 = 3 };
ENGINE_ENUM_NAMES(SpecialOfferActivatorId, {SpecialOfferActivatorId::None, "None"},
                  {SpecialOfferActivatorId::MoneyOffer1, "MoneyOffer1"},
                  {SpecialOfferActivatorId::MoneyOffer2, "MoneyOffer2"},
                  {SpecialOfferActivatorId::MoneyOffer3, "MoneyOffer3"});

// What a special-offer panel gives, filled in when the panel opens.
class SpecialOfferData {
public:
    virtual ~SpecialOfferData() = default;
};

class MoneySpecialOfferData : public SpecialOfferData {
public:
    explicit MoneySpecialOfferData(int offerAmount) : offerAmount(offerAmount) {}
    int offerAmount = 0;
};

// The payload of the bus event SpecialOfferAccepted.
class SpecialOfferAcceptedData {
public:
    SpecialOfferAcceptedData(SpecialOfferType specialOfferType, SpecialOfferActivatorId specialOfferActivatorId,
                             int planetId, std::shared_ptr<SpecialOfferData> specialOfferData)
        : specialOfferType(specialOfferType),
          specialOfferActivatorId(specialOfferActivatorId),
          PlanetId(planetId),
          specialOfferData(std::move(specialOfferData)) {}

    SpecialOfferType specialOfferType;
    SpecialOfferActivatorId specialOfferActivatorId;
    int PlanetId;
    std::shared_ptr<SpecialOfferData> specialOfferData;
};

struct MoneyOfferActivatorIdOfferAmountEntry {
    SpecialOfferActivatorId activatorId = SpecialOfferActivatorId::None;
    int offerAmount = 0;

    static void Describe(engine::Settings<MoneyOfferActivatorIdOfferAmountEntry>& s) {
        s.Field("activatorId", &MoneyOfferActivatorIdOfferAmountEntry::activatorId);
        s.Field("offerAmount", &MoneyOfferActivatorIdOfferAmountEntry::offerAmount);
    }
};

struct PlanetIdMoneyOfferActivatorInfos {
    // The planet's level id.
    int planetId = 0;
    std::vector<MoneyOfferActivatorIdOfferAmountEntry> offerAmountEntries;

    static void Describe(engine::Settings<PlanetIdMoneyOfferActivatorInfos>& s) {
        s.Field("planetId", &PlanetIdMoneyOfferActivatorInfos::planetId);
        s.Field("offerAmountEntries", &PlanetIdMoneyOfferActivatorInfos::offerAmountEntries);
    }
};

// The amounts of the money offers, per planet and spot; each planet's list is a data asset of its own.
class SpecialOfferDataManager : public engine::Component {
public:
    std::vector<engine::AssetRef<PlanetIdMoneyOfferActivatorInfos>> moneyOfferActivatorInfos;

    static void Describe(engine::Settings<SpecialOfferDataManager>& s) {
        s.Field("moneyOfferActivatorInfos", &SpecialOfferDataManager::moneyOfferActivatorInfos);
    }

    // The live catalogue; null before one wakes.
    static SpecialOfferDataManager* Instance();

    // Money: the amount of the planet's spot; other kinds: null.
    std::shared_ptr<SpecialOfferData> GetSpecialOfferDataForSpecialOfferPanelActivator(
        int planetId, SpecialOfferActivatorId activatorId, SpecialOfferType specialOfferType) const;
    // The first entry of the spot in the first list of the planet; 0 when either is missing.
    int GetMoneyOfferAmountForSpecialOfferPanelActivator(int planetId, SpecialOfferActivatorId activatorId) const;
    // Pays the offer's Money into the resource store.
    void MoneyOfferAccepted(const MoneySpecialOfferData& offerData);

    void Awake() override;
    void OnDestroy() override;
};
