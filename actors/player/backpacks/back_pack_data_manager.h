#pragma once

#include <string>
#include <vector>

#include "actors/player/backpacks/back_pack_type.h"
#include "engine/core/component.h"
#include "engine/core/settings.h"

// One backpack model of the catalogue.
struct BackPackOffer {
    BackPackType type = BackPackType::Normal;
    engine::Ref<engine::GameObject> backPackPrefab;
    // Shown by the backpack offer.
    std::string name;

    static void Describe(engine::Settings<BackPackOffer>& s) {
        s.Field("type", &BackPackOffer::type);
        s.Field("backPackPrefab", &BackPackOffer::backPackPrefab);
        s.Field("name", &BackPackOffer::name);
    }
};

// The backpack catalogue: the models, and the capacity each successive backpack offer gives.
class BackPackDataManager : public engine::Component {
public:
    // Entry k: the capacity of the (k+1)-th collected offer.
    std::vector<int> backPackIncreaseOrdered;
    std::vector<BackPackOffer> backPackOffers;

    static void Describe(engine::Settings<BackPackDataManager>& s) {
        s.Field("backPackIncreaseOrdered", &BackPackDataManager::backPackIncreaseOrdered);
        s.Field("backPackOffers", &BackPackDataManager::backPackOffers);
    }

    static BackPackDataManager* Instance() { return _instance.get(); }

    // Entry `id`; at or past the end the last entry; 0 for an empty list.
    int GetBackPackIncreaseValue(int id) const;
    // The first offer of the type; when none has it, a random one of the list; null for an empty list.
    const BackPackOffer* GetBackPackOffer(BackPackType type) const;

    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Ref<BackPackDataManager> _instance;
};
