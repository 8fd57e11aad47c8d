// The level manager's own record in the preferences: "level_manager_save_data".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/serialization/base64.h"
#include "engine/serialization/pass_phrase_cipher.h"
#include "engine/storage/preferences.h"
#include "framework/levels/level_manager_base.h"
#include "framework/levels/xml_serialization_utility.h"
#include "framework/save/save_manager.h"
#include "framework/testing/level_fixture.h"

namespace {

using Brindle::LevelManager::LevelManagerBase;
using Brindle::LevelManager::XmlSerializationUtility;
using Brindle::SaveManager::kDefaultPassPhrase;
using Brindle::testing::Order;
using Brindle::testing::Rec;
using engine::LogLevel;
using engine::Preferences;
using R = Brindle::LevelManager::LevelManagerSaveData;

const char* const kKey = "level_manager_save_data";
// Text that can't be read as a record is moved to this key; further, different texts get ".1" and
// so on appended.
const char* const kDamaged = "level_manager_save_data.damaged";

class LevelRecord : public Brindle::testing::LevelTest {};

TEST_F(LevelRecord, AStoredRecordFromTheFormatFixtureLoads) {
    // Made outside the game:
    //   printf '%s' "$xml" | openssl enc -des-ede-ecb -nosalt -K <md5 of the default pass phrase> -base64 -A
    // with $xml a record declared UTF-16 (last level 2, order 1 "Ares" and 2, level 1 completed).
    Preferences::SetString(
        kKey,
        "RDZtjfloNYzWLd1QYzaGwgmNw345g/2wx8Puecydju/6YXYTEJRiTmAJkarkYQ/0TnfKZ0LF3p2gVgycksR15a2OMzS0JACbK4JgLLSQvS8N"
        "80SHmUk7UbO6LRv36ExubS5+j+XuOth1JWzq5N6RiWW6FUIx5F8z+3EJozfxb9SoNMa0/WhlsYN7UjOkooqlHF91HtmsgvIjjpooYHTcf85+cJ"
        "K33ktvOHxkGyMmlgPDqjedQyInasXQERNDByC3mdSqmSUNjbHGRBKjY3iTl6g+FbWqfBVgWilbqHFyYqT/SnF0lnEPHMMGr4Z1KBAC0WkNibkc"
        "5C1fOZXp0oqov/M5gBKBaVpw5H0EYC4lclfkXQRRlN9dkGXl5y2eH9QpuTlx9kbm6LzEYsnns9YYakWuQ0ls4Ggd3jCbUk2Aalnzra/aUYx7Sh"
        "9NBEKu1CtDKuHowkn79JkxDY4QaQedvSzzLCsz41z+0mh8eo+Q1K55HkNUZwJ+hAFDeVRZ9W1nFV0zHkd+8lMXXc6ZwGtH+3os0nSpNtHGX9lu"
        "j8TgRDUP/39C+Ju8oIK1tdnH5GuTsVLiX1AoA14p2kDeINkV8NDnAIL5XnroSfQbfOxyRaeDyumzYRolPTnTECogBKtT1VeFM8JeSGfEzcsXdp"
        "Tv4t2x1RbI6ywR/r8OZD0mv4HMxICFDGjnvd2x1RbI6ywRJk5+FPFXkfJNiL0IXlAE+jnTECogBKtT1VeFM8JeSGfEzcsXdpTv4jWgCGjeU0HF"
        "syiPZKU6k1epxMtsIsNrOLX9oA1e/SDHl1hQXCUCzsntj6KkX+Dpb+8j8+T7Qh5Xs46EYZ7HEYkrti2RR09Gk1FQGVrXM0Sij9MTHWkRqJkQcq"
        "/eRMYtSig4z+T4HCzr");
    LevelManagerBase* m = MakeLevelManager({1, 2});
    // The manager's own order has no names, while the record's has "Ares". Loading therefore has
    // to leave the stored order as it was read, not replace it with the manager's.
    EXPECT_EQ(m->GetLevelManagerSaveData(),
              R(Rec().Last(2).Prev(1).Counter(2).Order({{1, "Ares"}, {2}}).Completed({1})));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(LevelRecord, TheStoredTextIsTheXmlUnderTheCipherAsBase64) {
    LevelManagerBase* m = MakeLevelManager({1, 2});
    // Opening a level changes the record and saves it, so the stored text compared below is more
    // than the defaults.
    m->CheckLevelChangesAndChangeLevel(false);

    const std::string stored = Preferences::GetString(kKey);
    EXPECT_TRUE(engine::Base64Decode(stored)) << "Base64 over the cipher bytes, no inner Base64";
    const auto xml = engine::PassPhraseCipher::Decrypt(kDefaultPassPhrase, stored);
    ASSERT_TRUE(xml) << xml.error();
    // rfind with position 0 tests for a prefix. The declaration says utf-16 although the decrypted
    // text is compared as an ordinary char string.
    EXPECT_EQ(xml->rfind("<?xml version=\"1.0\" encoding=\"utf-16\"?>", 0), 0u);
    EXPECT_EQ(*xml, XmlSerializationUtility::Serialize(m->GetLevelManagerSaveData()));
}

TEST_F(LevelRecord, AMissingRecordIsMadeAndSavedAtOnce) {
    // Waking alone must store the default record, since no level is opened in this test.
    LevelManagerBase* m = MakeLevelManager({1});
    EXPECT_EQ(m->GetLevelManagerSaveData(), R{});
    EXPECT_EQ(StoredLevelRecord(), R{});
    // A missing record is the normal state of a new game and logs nothing, unlike a damaged one.
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(LevelRecord, ThePassPhraseIsASetting) {
    const std::string phrase = "another-phrase-17";
    // The phrase is set in the setup callback because the manager reads its record while waking;
    // set afterwards, it would come too late for that read.
    LevelManagerBase* m = MakeLevelManager({1, 2}, [&](LevelManagerBase& lm) { lm.hashKeyForSaving = phrase; });
    m->CheckLevelChangesAndChangeLevel(false);
    const std::string stored = Preferences::GetString(kKey);
    EXPECT_TRUE(engine::PassPhraseCipher::Decrypt(phrase, stored));
    // Shows that the setting really took effect: text written under the default phrase would
    // decrypt here.
    EXPECT_FALSE(engine::PassPhraseCipher::Decrypt(kDefaultPassPhrase, stored));

    // A new manager has to read the record from the preferences, so the state checked below can't
    // come from the first one's memory.
    engine::Destroy(m->gameObject());
    LevelManagerBase* again = MakeLevelManager({1, 2}, [&](LevelManagerBase& lm) { lm.hashKeyForSaving = phrase; });
    EXPECT_EQ(again->GetLastLevelID(), 1) << "read back under the same phrase";
    EXPECT_FALSE(again->IsFirstPlay());
}

TEST_F(LevelRecord, TheSavingSwitchDoesNotApply) {
    engine::GameObject* go = engine::GameObject::Create("Save");
    // Switches saving off in the save manager, which the level manager's record must ignore.
    go->AddComponent<Brindle::SaveManager::SaveManager>()->SetCanSave(false);
    LevelManagerBase* m = MakeLevelManager({1, 2});
    m->CheckLevelChangesAndChangeLevel(false);
    // The first opening makes level 1 the last level and this one makes it 2, so a stored 2 proves
    // that the later change was written as well.
    m->ChangeToNextLevel(false);
    ASSERT_TRUE(StoredLevelRecord());
    EXPECT_EQ(StoredLevelRecord()->lastLevelID, 2);
}

TEST_F(LevelRecord, ADamagedRecordIsKeptAsideAndTheGameStartsOver) {
    // A well-formed record that differs only in its phrase, so the phrase alone makes it
    // unreadable.
    const std::string otherPhrase =
        engine::PassPhraseCipher::Encrypt("not-the-game-phrase", XmlSerializationUtility::Serialize(Rec().Last(2)));
    // The cases fail at successive stages of loading: Base64, decryption, XML parsing, and finally
    // a single value, where "2x" is no integer. Each stage must lead to the same recovery.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not Base64", "this is not a record!"},
        {"Base64 of no cipher text", "QUJD"},
        {"under another pass phrase", otherPhrase},
        {"not XML", engine::PassPhraseCipher::Encrypt(kDefaultPassPhrase, "{\"lastLevelID\": 2}")},
        {"a damaged value",
         engine::PassPhraseCipher::Encrypt(
             kDefaultPassPhrase, "<LevelManagerSaveData><lastLevelID>2x</lastLevelID></LevelManagerSaveData>")},
    };
    for (const auto& [name, stored] : cases) {
        SCOPED_TRACE(name);
        // Also clears the text kept aside by the previous case; otherwise this case's text would
        // go under the ".1" key and the check on kDamaged would fail.
        Preferences::DeleteAll();
        // With the previous case's manager gone, the one made below becomes the instance.
        if (LevelManagerBase* old = LevelManagerBase::Instance()) engine::Destroy(old->gameObject());
        Preferences::SetString(kKey, stored);
        log.Clear();

        LevelManagerBase* m = MakeLevelManager({1, 2});

        // One error per damaged record, naming both the key that failed and the key where its text
        // now lies.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string error = log.Messages(LogLevel::Error).front();
        EXPECT_NE(error.find(kKey), std::string::npos) << error;
        EXPECT_NE(error.find(kDamaged), std::string::npos) << error;
        EXPECT_EQ(error.find(kDefaultPassPhrase), std::string::npos) << "the pass phrase is never logged";
        EXPECT_EQ(Preferences::GetString(kDamaged), stored) << "nothing is lost";
        EXPECT_EQ(m->GetLevelManagerSaveData(), R{});
        EXPECT_EQ(StoredLevelRecord(), R{}) << "the new record replaces the damaged one";

        m->CheckLevelChangesAndChangeLevel(true);
        EXPECT_EQ(m->CurrentLevelID(), 1) << "a first play";
        // Removes the opened level so that the next case starts without it.
        engine::Destroy(m->CurrentLevel()->gameObject());
    }
}

TEST_F(LevelRecord, ASecondDamagedRecordDoesNotOverwriteTheFirstKeptOne) {
    Preferences::SetString(kKey, "first damaged text");
    // Making the manager is enough to trigger the recovery, as the record is read on waking. It's
    // destroyed at once so that the next one reads the newly planted text.
    engine::Destroy(MakeLevelManager({1})->gameObject());
    Preferences::SetString(kKey, "second damaged text");
    engine::Destroy(MakeLevelManager({1})->gameObject());
    // The same text as in the first round: it's compared with what is already kept, so no third
    // copy is made.
    Preferences::SetString(kKey, "first damaged text");
    MakeLevelManager({1});

    EXPECT_EQ(Preferences::GetString(kDamaged), "first damaged text");
    EXPECT_EQ(Preferences::GetString(std::string(kDamaged) + ".1"), "second damaged text");
    EXPECT_FALSE(Preferences::HasKey(std::string(kDamaged) + ".2")) << "the same text is kept once";
}

}  // namespace
