/*
 * Supplies level tests with templates, a manager and a stored level record. Templates are made on
 * demand, cached by id and parented to an inactive holder, and MakeLevelManager hands them to a
 * manager it activates last. Records are serialised to XML and encrypted on the way into the
 * preferences, and reading undoes those steps in reverse order.
 */
#include "framework/testing/level_fixture.h"

#include "engine/core/engine.h"
#include "engine/storage/preferences.h"
#include "framework/levels/md5_encryption_utility.h"
#include "framework/levels/xml_serialization_utility.h"
#include "framework/save/md5_encryptor.h"

namespace Brindle::LevelManager {
// Kept in the record's own namespace because GoogleTest finds PrintTo by argument-dependent
// lookup.
void PrintTo(const LevelManagerSaveData& record, std::ostream* os) {
    *os << "\n" << XmlSerializationUtility::Serialize(record);
}
}  // namespace Brindle::LevelManager

namespace Brindle::testing {

LevelManager::Level* LevelTest::LevelTemplate(int id, const std::function<void(engine::GameObject&)>& fill) {
    auto it = _templates.find(id);
    if (it == _templates.end()) {
        // Kept like loaded templates: active themselves, under an inactive holder.
        if (!_holder) _holder = engine::GameObject::Create("Templates", nullptr, false);
        engine::GameObject* root = engine::GameObject::Create("Level " + std::to_string(id), _holder->transform());
        root->AddComponent<Level>()->SetLevelID(id);
        root->transform()->SetPosition({5, 0, 5});
        // Cached before `fill` runs, so a fill that asks for the same id gets this template
        // instead of building another.
        it = _templates.emplace(id, root).first;
        if (fill) fill(*root);
    }
    return it->second->GetComponent<Level>();
}

std::vector<engine::Ref<LevelManager::Level>> LevelTest::LevelTemplates(const std::vector<int>& ids) {
    std::vector<engine::Ref<Level>> out;
    // A repeated id yields the same template twice, not two copies.
    for (int id : ids) out.emplace_back(LevelTemplate(id));
    return out;
}

LevelManager::LevelManagerBase* LevelTest::MakeLevelManager(const std::vector<int>& order,
                                                            const std::function<void(LevelManagerBase&)>& setUp) {
    // Created inactive so that the manager does not wake before its order and prefabs are
    // assigned.
    engine::GameObject* go = engine::GameObject::Create("Level Manager", nullptr, false);
    auto* m = go->AddComponent<LevelManagerBase>();
    m->levelOrder = Order(order);
    m->levelPrefabs = LevelTemplates(order);
    // Runs after the defaults, so a test can replace them, and before activation, so the manager
    // wakes with the changed values.
    if (setUp) setUp(*m);
    go->SetActive(true);
    return m;
}

void LevelTest::StoreLevelRecord(const LevelManagerSaveData& record) {
    engine::Preferences::SetString(
        LevelManagerBase::kSaveKey,
        LevelManager::Md5EncryptionUtility::Encrypt(LevelManager::XmlSerializationUtility::Serialize(record),
                                                    SaveManager::kDefaultPassPhrase));
    engine::Preferences::Flush();
}

std::optional<LevelManager::LevelManagerSaveData> LevelTest::StoredLevelRecord() {
    if (!engine::Preferences::HasKey(LevelManagerBase::kSaveKey)) return std::nullopt;
    auto xml = LevelManager::Md5EncryptionUtility::Decrypt(engine::Preferences::GetString(LevelManagerBase::kSaveKey),
                                                           SaveManager::kDefaultPassPhrase);
    // Failed decryption and failed parsing both end as an empty result, the same as a missing key.
    if (!xml) return std::nullopt;
    auto record = LevelManager::XmlSerializationUtility::Deserialize(*xml);
    if (!record) return std::nullopt;
    return *record;
}

std::vector<int> LevelTest::OpenLevelIds() const {
    std::vector<int> ids;
    // No filter is applied here: templates stay out because their holder is inactive. The ids keep
    // the order of the search and are not sorted.
    for (Level* level : engine::Engine::Current().FindObjectsOfType<Level>()) ids.push_back(level->LevelID());
    return ids;
}

std::vector<LevelManager::LevelOrderIndex> Order(const std::vector<int>& ids) {
    std::vector<LevelManager::LevelOrderIndex> out;
    for (int id : ids) out.emplace_back(id);
    return out;
}

}  // namespace Brindle::testing
