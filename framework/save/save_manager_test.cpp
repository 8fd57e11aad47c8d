/*
 * Runs the store inside a stepped engine and judges it from three sides: what a load returns, what
 * the preferences hold, and what a second connection to the data folder sees as committed. A test
 * builds a store on an inactive object, adjusts its settings and wakes it, then saves between
 * frames or from a component's Update and steps the engine to reach the end of the frame. One
 * store is active at a time, so tests that loop over settings destroy the previous objects and
 * step before building the next store. The records at the top are the payloads; their defaults and
 * registered names recur in the expected texts, so changing them changes what is compared.
 */
#include "framework/save/save_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/serialization/any_value.h"
#include "engine/serialization/base64.h"
#include "engine/storage/preferences.h"
#include "engine/serialization/pass_phrase_cipher.h"
#include "engine/testing/engine_fixture.h"
#include "framework/save/o_serializer.h"

namespace savetest {

// Built with braces as Tiny{level, name}, so the order of the fields matters. The defaults 3 and
// "Kepler" are part of the fixed envelope texts below and of the checks on records that start
// anew.
struct Tiny {
    int level = 3;
    std::string name = "Kepler";
    static void Describe(engine::Settings<Tiny>& s) {
        s.Field("level", &Tiny::level);
        s.Field("name", &Tiny::name);
    }
};

struct Reward {
    // Makes the type polymorphic, which the dynamic_cast on a loaded reward needs.
    virtual ~Reward() = default;
    int amount = 0;
    static void Describe(engine::Settings<Reward>& s) { s.Field("amount", &Reward::amount); }
};
struct MoneyReward : Reward {
    std::string currency = "Money";
    static void Describe(engine::Settings<MoneyReward>& s) {
        // Brings in the amount described by the base; the round-trip test expects it back as 250
        // from a MoneyReward.
        s.Inherit<Reward>();
        s.Field("currency", &MoneyReward::currency);
    }
};

struct Pair {
    std::string Key;
    engine::AnyValue Value;
    static void Describe(engine::Settings<Pair>& s) {
        s.Field("Key", &Pair::Key);
        s.Field("Value", &Pair::Value);
    }
};

struct Progress {
    int level = 1;
    // Declared as the base but filled with a MoneyReward, so a load can restore it properly only
    // if the stored record names the run-time type.
    std::shared_ptr<Reward> reward;
    std::vector<Pair> values;
    static void Describe(engine::Settings<Progress>& s) {
        s.Field("level", &Progress::level);
        s.Field("reward", &Progress::reward);
        s.Field("values", &Progress::values);
    }
};

// Has a Describe but no registration below: describing the fields is not enough to make a type
// savable, and saving one has to end in a logged error.
struct Unregistered {
    int x = 0;
    static void Describe(engine::Settings<Unregistered>& s) { s.Field("x", &Unregistered::x); }
};

}  // namespace savetest

// The registered name is more than a label. It is the key under which holders of a Tiny are
// stored, and it appears in the message for a record of the wrong type.
ENGINE_REGISTER_RECORD(savetest::Tiny, "SaveTest.Tiny");
ENGINE_REGISTER_RECORD(savetest::Reward, "SaveTest.Reward");
ENGINE_REGISTER_RECORD(savetest::MoneyReward, "SaveTest.MoneyReward", savetest::Reward);
ENGINE_REGISTER_RECORD(savetest::Pair, "SaveTest.Pair");
ENGINE_REGISTER_RECORD(savetest::Progress, "SaveTest.Progress");

namespace Brindle::SaveManager {
namespace {

using engine::LogLevel;
using engine::Preferences;
using savetest::Progress;
using savetest::Tiny;

// Hex escapes fix the bytes of the phrase whatever encoding the source is read in. The second
// encrypted text of the envelope test was made from exactly these bytes.
const char* const kUnicodePass = "Schl\xc3\xbcssel-\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87-\xe9\x8d\xb5";

class SaveStoreTest : public engine::testing::EngineTest {
protected:
    // A store on its own object, set up before it wakes.
    SaveManager* MakeStore(const std::function<void(SaveManager&)>& setUp = {}, const std::string& name = "Save") {
        // The object starts inactive, which holds back Awake until SetActive. The pass phrase is
        // read at that moment, so a change made by setUp after waking would have no effect on the
        // cipher.
        engine::GameObject* go = engine::GameObject::Create(name, nullptr, false);
        auto* store = go->AddComponent<SaveManager>();
        if (setUp) setUp(*store);
        go->SetActive(true);
        // If another store is already active, waking has removed this component again, and the
        // returned pointer is not the active store.
        return store;
    }
    // The same data folder seen by a second connection: only what is committed shows.
    std::string Committed(const std::string& id) {
        engine::PreferenceStore other(dataDir());
        return other.GetString(id, "<none>");
    }
};

TEST_F(SaveStoreTest, ANewStoreHasTheDocumentedDefaults) {
    SaveManager* store = MakeStore();
    EXPECT_EQ(SaveManager::Instance(), store);
    EXPECT_FALSE(store->dontDestroyOnLoad);
    EXPECT_TRUE(store->loadSaveDataOnAwake);
    EXPECT_TRUE(store->useEncryption);
    EXPECT_EQ(store->hashKeyForEncryption.size(), 17u);
    // The bounds leave out the space (0x20) and DEL (0x7f). Bytes from 0x80 up fail too, on either
    // kind of char: as negative numbers they miss the lower bound, as positive ones the upper.
    for (char c : store->hashKeyForEncryption) EXPECT_TRUE(c > 0x20 && c < 0x7f) << "printable ASCII";
}

TEST_F(SaveStoreTest, TheStoredTextIsTheEnvelope) {
    // The record's object-graph bytes as Base64 (a format fixture: stored saves rely on it); with
    // encryption on, that text under the cipher, as made with
    //   printf '%s' "$inner" | openssl enc -des-ede-ecb -nosalt -K <md5 of the pass phrase> -base64 -A
    const std::string inner = "T1hHUgGjZSR0eXBlbVNhdmVUZXN0LlRpbnllbGV2ZWwDZG5hbWVmS2VwbGVy";
    struct Case {
        bool encrypt;
        // Null keeps the default pass phrase.
        const char* pass;
        const char* stored;
    };
    // The sizes can be checked by hand: the plain text has 60 characters, padding brings it to 64
    // bytes, which is eight cipher blocks, and Base64 turns 64 bytes into 88 characters. The first
    // case borrows its pointer from `inner`, which therefore has to outlive the list.
    const std::vector<Case> cases = {
        {false, nullptr, inner.c_str()},
        {true, nullptr, "BRqY/uXM04sqG0ZaTctkIqgFuwQ8ZKom3fuWXIc52LMrerPmiIrNtEy3d7bbL+kPodWmFhoq5T3le9mrNicXrg=="},
        {true, kUnicodePass,
         "6dDFwfM5EVJXsRDdIt68NKGHEkQK11qmYA2eVy8xn9ub4A0ZEAdVYwYK742Bh2R9g1kpWZ4RrjK73KuQboe8eg=="},
    };
    for (const Case& c : cases) {
        engine::Engine::Current().DestroyAll();
        Step();
        SaveManager* store = MakeStore([&](SaveManager& s) {
            s.useEncryption = c.encrypt;
            if (c.pass) s.hashKeyForEncryption = c.pass;
        });
        // Called between frames, so the write is flushed before the call returns and the second
        // connection can see it without a Step.
        store->SaveData("GameSaveData", Tiny{});
        EXPECT_EQ(Committed("GameSaveData"), c.stored) << "flushed at once, as the envelope";
        LoadResult<Tiny> back = store->LoadSaveData<Tiny>("GameSaveData");
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back->level, 3);
        EXPECT_EQ(back->name, "Kepler");
    }
    // Checks the fixture rather than the store: the decoded record begins with four letters and a
    // byte of value 1.
    engine::Result<engine::Bytes> bytes = engine::Base64Decode(inner);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(engine::ToString(*bytes).substr(0, 5), "OXGR\x01");
}

TEST_F(SaveStoreTest, ChangesInOneFrameAreFlushedOnceAtItsEnd) {
    // Every flush appends the pages it changed to the store's write-ahead log; nothing is checkpointed
    // back here, so the log's growth counts what reached the disk.
    const std::string wal = dataDir() + "/" + engine::PreferenceStore::kFileName + "-wal";
    const auto logged = [&] {
        std::error_code ec;
        const auto size = std::filesystem::file_size(wal, ec);
        // A log file that does not exist yet counts as empty, so the differences taken below still
        // work before the first flush.
        return ec ? int64_t{0} : static_cast<int64_t>(size);
    };
    struct Case {
        int changes;
        bool encrypt;
    };
    const std::vector<Case> cases = {{1, true}, {3, false}, {20, true}, {20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.changes << " changes, encryption " << c.encrypt);
        engine::Engine::Current().DestroyAll();
        Step();
        SaveManager* store = MakeStore([&](SaveManager& s) { s.useEncryption = c.encrypt; });
        // The last of n changes has level 10 + n - 1, for example 29 after 20 changes. The loop
        // between frames and the loop inside the frame end on the same record, which makes their
        // stored texts comparable.
        const auto level = [](int i) { return Tiny{10 + i, "Kepler"}; };

        // The plain way: every write between frames is flushed on its own.
        store->SaveData("Framed", Tiny{99, "Before"});
        const std::string before = Committed("Framed");
        // Creates the key beforehand, so the writes measured next replace an existing value, just
        // as the frame's writes replace "Framed".
        store->SaveData("Immediate", Tiny{98, "Other"});
        int64_t oneWrite = 0;
        for (int i = 0; i < c.changes; ++i) {
            const int64_t beforeOne = logged();
            store->SaveData("Immediate", level(i));
            // Overwritten on each pass, so what remains is the growth from the last write, the one
            // whose value the frame also ends on.
            oneWrite = logged() - beforeOne;
        }
        ASSERT_GT(oneWrite, 0);
        // Comparing texts across two ids works because the id is not part of the stored text and
        // the cipher uses no salt: equal records under one pass phrase give equal text.
        const std::string immediate = Committed("Immediate");
        ASSERT_NE(immediate, before);

        auto* writer = store->gameObject()->AddComponent<engine::testing::RunInUpdate>();
        std::string inFrame;
        writer->work = [&] {
            // With 3 changes the levels are 10, 11 and 12. The load below must already give 12
            // while the second connection still sees the record named "Before".
            for (int i = 0; i < c.changes; ++i) store->SaveData("Framed", level(i));
            EXPECT_TRUE(SaveManager::HasPendingWrites());
            inFrame = Committed("Framed");
            LoadResult<Tiny> now = store->LoadSaveData<Tiny>("Framed");
            // A failed ASSERT leaves this lambda only; the checks after Step still run.
            ASSERT_TRUE(now) << now.error();
            EXPECT_EQ(now->level, 10 + c.changes - 1) << "reads see the frame's writes at once";
        };
        const int64_t beforeFrame = logged();
        Step();
        EXPECT_EQ(inFrame, before) << "nothing reaches the disk before the frame ends";
        // Flushing each change separately would make the log grow by about `changes` times this
        // amount, so the cases with 3 and 20 changes are the telling ones.
        EXPECT_EQ(logged() - beforeFrame, oneWrite) << "one flush for the whole frame";
        EXPECT_FALSE(SaveManager::HasPendingWrites());
        EXPECT_EQ(Committed("Framed"), immediate) << "the same stored bytes as immediate writes";
    }
}

TEST_F(SaveStoreTest, AChangeIsStoredAtOnceWhenTheGameLosesFocusQuitsOrLeavesTheSceneInItsFrame) {
    struct Case {
        const char* what;
        std::function<void(SaveManager&)> then;
    };
    const std::vector<Case> cases = {
        {"focus loss", [](SaveManager&) { engine::Engine::Current().SetApplicationFocus(false); }},
        {"quit", [](SaveManager& s) { s.OnApplicationQuit(); }},
        {"the store leaves with its scene", [](SaveManager& s) { engine::Destroy(s.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::Current().DestroyAll();
        // The focus-loss case leaves the engine out of focus, where writes are flushed at once
        // anyway. Without this reset the quit and destroy cases would pass even if those events
        // flushed nothing.
        engine::Engine::Current().SetApplicationFocus(true);
        Step();
        SaveManager* store = MakeStore();
        store->SaveData("GameSaveData", Tiny{1, "Before"});
        // Written between frames under another id to obtain the exact text the frame's write
        // should produce. It has to match the record saved inside the frame, field by field.
        store->SaveData("Expected", Tiny{2, "After"});
        const std::string after = Committed("Expected");
        std::string atOnce;
        auto* writer = store->gameObject()->AddComponent<engine::testing::RunInUpdate>();
        writer->work = [&] {
            store->SaveData("GameSaveData", Tiny{2, "After"});
            // Runs in the same Update as the write, before the frame can end, so the text read
            // next can only have been committed by the event itself.
            c.then(*store);
            atOnce = Committed("GameSaveData");
        };
        Step();
        EXPECT_EQ(atOnce, after) << "on disk before the frame goes on";
        EXPECT_EQ(Committed("GameSaveData"), after);
    }
    engine::Engine::Current().SetApplicationFocus(true);
}

TEST_F(SaveStoreTest, WritesOutOfFocusAreFlushedAtOnce) {
    SaveManager* store = MakeStore();
    Step();
    // Focus is lost before the frame begins, with nothing waiting. The flush seen inside the frame
    // therefore comes from the write itself, not from the change of focus that the previous test
    // covers.
    engine::Engine::Current().SetApplicationFocus(false);
    auto* writer = store->gameObject()->AddComponent<engine::testing::RunInUpdate>();
    std::string atOnce;
    writer->work = [&] {
        store->SaveData("GameSaveData", Tiny{});
        atOnce = Committed("GameSaveData");
    };
    Step();
    engine::Engine::Current().SetApplicationFocus(true);
    EXPECT_NE(atOnce, "<none>") << "a game in the background may be killed before its next frame ends";
}

TEST_F(SaveStoreTest, RecordsKeepTheRunTimeTypesOfWhatTheyHold) {
    SaveManager* store = MakeStore();
    auto p = std::make_shared<Progress>();
    p->level = 4;
    auto money = std::make_shared<savetest::MoneyReward>();
    money->amount = 250;
    money->currency = "Oxygen";
    // The same object is also stored further down as "bonus", so one record holds it both through
    // a typed field and through an AnyValue.
    p->reward = money;
    p->values = {{"isUnlocked", engine::AnyValue::From(true)},
                 {"oxygenAmount", engine::AnyValue::From(12)},
                 {"ratio", engine::AnyValue::From(0.25f)},
                 {"bonus", engine::AnyValue::From(std::shared_ptr<savetest::Reward>(money))},
                 {"spent", engine::AnyValue::From(std::vector<savetest::Pair>{{"Iron", engine::AnyValue::From(3)}})}};
    store->SaveData("Level3_QuestManagerSaveData", p);

    LoadResult<Progress> back = store->LoadSaveData<Progress>("Level3_QuestManagerSaveData");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->level, 4);
    auto* reward = dynamic_cast<savetest::MoneyReward*>(back->reward.get());
    ASSERT_NE(reward, nullptr) << "a field declared as the base keeps the derived type";
    EXPECT_EQ(reward->amount, 250);
    EXPECT_EQ(reward->currency, "Oxygen");
    ASSERT_EQ(back->values.size(), 5u);
    EXPECT_EQ(back->values[0].Value.To<bool>(), true);
    EXPECT_EQ(back->values[1].Value.To<int>(), 12);
    EXPECT_EQ(back->values[2].Value.To<float>(), 0.25f);
    // Put in as a pointer to the base and asked for as the derived type. The check after it tests
    // the conversion first and the pointer it yields second.
    auto bonus = back->values[3].Value.To<std::shared_ptr<savetest::MoneyReward>>();
    ASSERT_TRUE(bonus && *bonus);
    EXPECT_EQ((*bonus)->currency, "Oxygen");
    auto spent = back->values[4].Value.To<std::vector<savetest::Pair>>();
    ASSERT_TRUE(spent);
    EXPECT_EQ(spent->at(0).Value.To<int>(), 3);
}

TEST_F(SaveStoreTest, AMissingIdIsNothingWithEncryptionOnAndOff) {
    for (bool encrypt : {true, false}) {
        engine::Engine::Current().DestroyAll();
        Step();
        SaveManager* store = MakeStore([&](SaveManager& s) { s.useEncryption = encrypt; });
        LoadResult<Tiny> r = store->LoadSaveData<Tiny>("NeverWritten");
        EXPECT_TRUE(r.missing()) << encrypt;
        EXPECT_FALSE(r);
        EXPECT_EQ(r.value(), nullptr);
        EXPECT_EQ(r.ValueOrNew()->level, 3) << "an owner starts from a new record";
        EXPECT_FALSE(Preferences::HasKey("NeverWritten.damaged"));
    }
    // The log is not cleared between the two passes, so this covers both: an id without a value is
    // an ordinary start, not an error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// How a stored value came to be unreadable, and the store that then reads it.
struct DamageCase {
    const char* name;
    std::function<void(SaveStoreTest&)> write;  // leaves the value under "ResourceData"
    // Kept apart from how the value was written, so a case can write with one setting and read
    // with the other.
    bool readEncrypted;
    const char* readPass;  // null: the default
    // Needs to be only a part of the load's error text.
    const char* errorPart;
};

class SaveStoreDamage : public SaveStoreTest {
public:
    // Leaves behind a text written by a genuine store with its own settings. That store is gone
    // after the Step, so the reading store becomes the active one instead of removing itself.
    void WriteWith(bool encrypt, const char* pass, const std::function<void(SaveManager&)>& write) {
        SaveManager* s = MakeStore([&](SaveManager& m) {
            m.useEncryption = encrypt;
            if (pass) m.hashKeyForEncryption = pass;
        });
        write(*s);
        engine::Destroy(s->gameObject());
        Step();
    }
};

TEST_F(SaveStoreDamage, AnUnreadableRecordFailsVisiblyAndIsKeptAside) {
    auto tiny = [](SaveManager& s) { s.SaveData("ResourceData", Tiny{}); };
    // The expected messages follow the stages a load passes through: Base64, whole 8-byte blocks,
    // decryption, record form, record type. A plain Tiny is 60 Base64 characters or 45 bytes, and
    // read as encrypted it stops at the second stage, since 45 is not a multiple of 8. The other
    // way round, the cipher text is proper Base64 but its bytes are no record.
    const std::vector<DamageCase> cases = {
        {"not Base64", [](SaveStoreTest&) { Preferences::SetString("ResourceData", "not base64!"); }, true, nullptr,
         "not Base64"},
        {"not Base64, read plain", [](SaveStoreTest&) { Preferences::SetString("ResourceData", "not base64!"); },
         false, nullptr, "not Base64"},
        {"another pass phrase", [&](SaveStoreTest& t) { static_cast<SaveStoreDamage&>(t).WriteWith(true, nullptr, tiny); },
         true, kUnicodePass, "does not decrypt"},
        {"written encrypted, read plain",
         [&](SaveStoreTest& t) { static_cast<SaveStoreDamage&>(t).WriteWith(true, nullptr, tiny); }, false, nullptr,
         "not a save record"},
        {"written plain, read encrypted",
         [&](SaveStoreTest& t) { static_cast<SaveStoreDamage&>(t).WriteWith(false, nullptr, tiny); }, true, nullptr,
         "not a whole number of 8-byte blocks"},
        {"cut short",
         [&](SaveStoreTest& t) {
             // The cast holds because the cases run only from a test of SaveStoreDamage, which
             // passes itself.
             static_cast<SaveStoreDamage&>(t).WriteWith(true, nullptr, tiny);
             const std::string s = Preferences::GetString("ResourceData");
             // Taking 12 characters, three whole Base64 groups, off the 88 leaves 76 that still
             // decode. They give 57 bytes, one more than seven blocks.
             Preferences::SetString("ResourceData", s.substr(0, s.size() - 12));
         },
         true, nullptr, "not a whole number of 8-byte blocks"},
        {"its last block lost",
         [&](SaveStoreTest& t) {
             static_cast<SaveStoreDamage&>(t).WriteWith(true, nullptr, tiny);
             engine::Bytes b = *engine::Base64Decode(Preferences::GetString("ResourceData"));
             // Dropping exactly one block, from 64 bytes to 56, gets past the block-size check.
             // The padding went with that block, so decryption is what has to notice.
             b.resize(b.size() - 8);
             Preferences::SetString("ResourceData", engine::Base64Encode(b));
         },
         true, nullptr, "does not decrypt"},
        {"damaged inside",
         [&](SaveStoreTest& t) {
             static_cast<SaveStoreDamage&>(t).WriteWith(false, nullptr, tiny);
             std::string s = Preferences::GetString("ResourceData");
             // Swapping one letter for another keeps the text valid Base64. Character 12 opens the
             // fourth group and so alters byte 9, behind the five header bytes; the failure then
             // comes from the contents of the record. The condition ensures that the character
             // really changes.
             s[12] = s[12] == 'A' ? 'B' : 'A';
             Preferences::SetString("ResourceData", s);
         },
         false, nullptr, "\"$type\""},
        {"another type",
         [&](SaveStoreTest& t) {
             static_cast<SaveStoreDamage&>(t).WriteWith(true, nullptr, [](SaveManager& s) {
                 // This text decrypts and parses; it fails on comparing the stored type with the
                 // one asked for.
                 s.SaveData("ResourceData", Progress{});
             });
         },
         true, nullptr, "the stored record is a SaveTest.Progress, not a SaveTest.Tiny"},
    };
    for (const DamageCase& c : cases) {
        engine::Engine::Current().DestroyAll();
        Step();
        // Removes the copies kept by the previous case. A leftover "ResourceData.damaged" with
        // other text would send this case's copy to a numbered key.
        Preferences::DeleteAll();
        c.write(*this);
        // Some cases write through Preferences directly, past the store's own flushing. Committing
        // here lets the later checks compare the disk with `stored`.
        Preferences::Flush();
        const std::string stored = Preferences::GetString("ResourceData");
        // Drops what the writing store logged, so the errors found below belong to this load.
        log.Clear();

        SaveManager* store = MakeStore([&](SaveManager& s) {
            s.useEncryption = c.readEncrypted;
            if (c.readPass) s.hashKeyForEncryption = c.readPass;
        });
        LoadResult<Tiny> r = store->LoadSaveData<Tiny>("ResourceData");
        EXPECT_TRUE(r.failed()) << c.name;
        EXPECT_EQ(r.value(), nullptr) << c.name;
        EXPECT_NE(r.error().find(c.errorPart), std::string::npos) << c.name << " -> " << r.error();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"ResourceData\"")) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"ResourceData.damaged\"")) << c.name;
        EXPECT_EQ(Committed("ResourceData"), stored) << c.name << ": the stored text is left as it was";
        EXPECT_EQ(Committed("ResourceData.damaged"), stored) << c.name << ": and kept aside";

        // The owner starts again; its next write replaces the record, not the kept copy.
        store->SaveData("ResourceData", r.ValueOrNew());
        EXPECT_TRUE(store->LoadSaveData<Tiny>("ResourceData")) << c.name;
        EXPECT_EQ(Committed("ResourceData.damaged"), stored) << c.name;
        for (const std::string& line : log.Messages())
            EXPECT_EQ(line.find(store->hashKeyForEncryption), std::string::npos) << "the pass phrase is never logged";
    }
}

TEST_F(SaveStoreDamage, ADifferentDamagedTextLaterDoesNotReplaceTheFirstCopy) {
    SaveManager* store = MakeStore();
    Preferences::SetString("PlayerSaveData", "first damage");
    EXPECT_TRUE(store->LoadSaveData<Tiny>("PlayerSaveData").failed());
    // Nothing has repaired the value in between, so the second load meets the same text. It must
    // fail again without making another copy.
    EXPECT_TRUE(store->LoadSaveData<Tiny>("PlayerSaveData").failed()) << "loading again keeps failing";
    EXPECT_FALSE(Preferences::HasKey("PlayerSaveData.damaged.1")) << "the same text is kept once";
    Preferences::SetString("PlayerSaveData", "second damage");
    EXPECT_TRUE(store->LoadSaveData<Tiny>("PlayerSaveData").failed());
    EXPECT_EQ(Preferences::GetString("PlayerSaveData.damaged"), "first damage");
    EXPECT_EQ(Preferences::GetString("PlayerSaveData.damaged.1"), "second damage");
}

// An owner as the game's managers are: it loads its record when it wakes and starts from a new one
// when nothing usable is stored.
class RecordOwner : public engine::Component {
public:
    std::shared_ptr<Tiny> record;
    LoadStatus status = LoadStatus::Missing;
    void Awake() override {
        // Relies on the store having woken already, which its execution order of -1000 provides;
        // Instance() would be null otherwise.
        LoadResult<Tiny> r = SaveManager::Instance()->LoadSaveData<Tiny>("GameSaveData");
        status = r.status();
        record = r.ValueOrNew();
        record->level += 1;
        // Replaces the damaged text under the owner's id. The only trace of it is then the copy
        // the failed load made.
        SaveManager::Instance()->SaveData("GameSaveData", record);
    }
};

TEST_F(SaveStoreDamage, ADamagedRecordDoesNotStopTheGame) {
    Preferences::SetString("GameSaveData", "Zm9vYmFy");  // Base64, but not a record
    // The owner comes first in the scene; the store still wakes before it.
    engine::GameObject* root = engine::GameObject::Create("Game", nullptr, false);
    auto* owner = engine::GameObject::Create("Owner", root->transform())->AddComponent<RecordOwner>();
    engine::GameObject::Create("Save", root->transform())->AddComponent<SaveManager>();
    root->SetActive(true);
    Step(3);
    EXPECT_EQ(owner->status, LoadStatus::Failed);
    ASSERT_NE(owner->record, nullptr);
    // The new record starts at level 3 and Awake adds 1.
    EXPECT_EQ(owner->record->level, 4) << "a new record with its defaults, then changed";
    EXPECT_EQ(Committed("GameSaveData.damaged"), "Zm9vYmFy");
    LoadResult<Tiny> now = SaveManager::Instance()->LoadSaveData<Tiny>("GameSaveData");
    ASSERT_TRUE(now);
    EXPECT_EQ(now->level, 4);
}

TEST_F(SaveStoreTest, WithSavingSwitchedOffWritesAreDroppedAndLoadsStillWork) {
    SaveManager* store = MakeStore();
    Tiny t;
    t.level = 1;
    // The store's private flag starts as false, yet no SetCanSave(true) is needed here: waking is
    // enough to allow writes.
    store->SaveData("CompletedTutorials", t);
    store->SetCanSave(false);
    // Changing `t` after the save must not reach the stored record; the load below still expects
    // 1, both because the earlier save took the value at the call and because the next one is
    // dropped.
    t.level = 2;
    store->SaveData("CompletedTutorials", t);
    store->SaveData("StartedTutorials", t);
    EXPECT_EQ(store->LoadSaveData<Tiny>("CompletedTutorials")->level, 1);
    EXPECT_TRUE(store->LoadSaveData<Tiny>("StartedTutorials").missing());
    store->SetCanSave(true);
    store->SaveData("CompletedTutorials", t);
    EXPECT_EQ(store->LoadSaveData<Tiny>("CompletedTutorials")->level, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "a dropped write is silent";
}

TEST_F(SaveStoreTest, ASecondStoreRemovesOnlyItsOwnComponent) {
    SaveManager* first = MakeStore([](SaveManager& s) { s.useEncryption = true; });
    SaveManager* second = MakeStore([](SaveManager& s) { s.hashKeyForEncryption = "another pass phrase"; }, "Second");
    engine::GameObject* secondObject = second->gameObject();
    EXPECT_EQ(SaveManager::Instance(), first);
    EXPECT_FALSE(secondObject->IsDestroyed()) << "its object stays";
    EXPECT_EQ(secondObject->GetComponent<SaveManager>(), nullptr);
    Step();

    // The active store keeps its own pass phrase.
    SaveManager::Instance()->SaveData("AdjustSaveData", Tiny{});
    // Clears the way for the third store, which would otherwise remove its own component as the
    // second did.
    engine::Destroy(first->gameObject());
    Step();
    EXPECT_EQ(SaveManager::Instance(), nullptr) << "cleared when the store goes";
    SaveManager* third = MakeStore();
    EXPECT_EQ(SaveManager::Instance(), third);
    EXPECT_TRUE(third->LoadSaveData<Tiny>("AdjustSaveData")) << "written under the default pass phrase";
}

TEST_F(SaveStoreTest, ThePassPhraseIsReadOnlyWhenTheStoreWakes) {
    SaveManager* store = MakeStore();
    // The cipher keeps the phrase it got on waking. Had the save used this one, the fresh store
    // with the default could not read the record.
    store->hashKeyForEncryption = "changed later";
    store->SaveData("CivilizationData", Tiny{});
    engine::Destroy(store->gameObject());
    Step();
    SaveManager* fresh = MakeStore();
    EXPECT_TRUE(fresh->LoadSaveData<Tiny>("CivilizationData"));
}

TEST_F(SaveStoreTest, DontDestroyOnLoadKeepsTheStoreAcrossScenes) {
    SaveManager* kept = MakeStore([](SaveManager& s) { s.dontDestroyOnLoad = true; });
    EXPECT_EQ(kept->gameObject()->scene(), engine::Engine::Current().persistentScene());
    SaveManager* other = MakeStore();
    EXPECT_NE(other, nullptr);
}

TEST_F(SaveStoreTest, WhatCannotBeSavedIsAnErrorAndWritesNothing) {
    SaveManager* store = MakeStore();
    // Passed by value and passed as a null pointer are separate routes through SaveData, with
    // separate messages. Both report through the log and leave the id without a value.
    store->SaveData("X", savetest::Unregistered{});
    store->SaveData("Y", std::shared_ptr<Tiny>());
    EXPECT_FALSE(Preferences::HasKey("X"));
    EXPECT_FALSE(Preferences::HasKey("Y"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not save \"X\": "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unregistered is not a registered record type"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nothing to save under \"Y\""));
}

// ---- holders ----

class TinyHolder : public SaveDataHolder {
public:
    std::shared_ptr<Tiny> record = std::make_shared<Tiny>();
    int restored = 0;
    engine::RecordPtr GetSaveData() override { return engine::RecordPtr::From(record); }
    void RestoreSaveData(const engine::RecordPtr& saveData) override {
        // Takes over the loaded object in place of the old one, so a pointer to the earlier record
        // no longer follows the holder.
        record = saveData.As<Tiny>();
        ++restored;
    }
};

TEST_F(SaveStoreTest, HoldersOfOneRecordTypeShareItsKey) {
    engine::GameObject* go = engine::GameObject::Create("Save", nullptr, false);
    // The holders are in place before the store wakes, so its loading on wake reaches them. The
    // order of adding is also the list order that later decides which holder is found first and
    // which write stays.
    auto* a = go->AddComponent<TinyHolder>();
    auto* b = go->AddComponent<TinyHolder>();
    SaveManager* store = go->AddComponent<SaveManager>();
    Tiny stored;
    stored.level = 8;
    // Builds the envelope by hand, because the store is not awake yet: serialized text, then the
    // cipher under the default phrase, stored under the record's registered name.
    Preferences::SetString("SaveTest.Tiny", engine::PassPhraseCipher::Encrypt(
                                                kDefaultPassPhrase, *Utilities::OSerializer().Serialize(
                                                                        engine::RecordPtr::View(stored))));
    go->SetActive(true);
    EXPECT_EQ(a->restored, 1) << "loaded when the store wakes";
    EXPECT_EQ(b->restored, 1);
    EXPECT_EQ(a->record->level, 8);
    EXPECT_EQ(b->record->level, 8);
    EXPECT_NE(a->record, b->record) << "each holder gets its own record";

    EXPECT_EQ(store->GetSaveDataHolderBySaveDataType<Tiny>(), a) << "the first holder is found";
    EXPECT_EQ(store->GetSaveDataHolderBySaveDataType<Progress>(), nullptr);

    a->record->level = 1;
    b->record->level = 2;
    store->SaveAllDataHolders();
    EXPECT_EQ(store->LoadSaveData<Tiny>("SaveTest.Tiny")->level, 2) << "written in list order, the last stays";
    // Writes the first holder of the type, `a` with level 1, over the 2 that `b` left.
    store->SaveDataHolderBySaveDataType<Tiny>();
    EXPECT_EQ(store->LoadSaveData<Tiny>("SaveTest.Tiny")->level, 1);

    store->SetCanSave(false);
    // Neither way of saving may let this 5 through. Storage keeps 1, and the load that follows
    // puts that 1 back into the holder.
    a->record->level = 5;
    store->SaveDataHolderBySaveDataType<Tiny>();
    store->SaveAllDataHolders();
    EXPECT_EQ(store->LoadSaveData<Tiny>("SaveTest.Tiny")->level, 1);
    store->LoadAllDataHolders();  // loading ignores the switch
    EXPECT_EQ(a->record->level, 1);
}

TEST_F(SaveStoreTest, HoldersAreNotLoadedOnWakeWhenTheSettingSaysSo) {
    Preferences::SetString("SaveTest.Tiny", "damaged");
    engine::GameObject* go = engine::GameObject::Create("Save", nullptr, false);
    auto* h = go->AddComponent<TinyHolder>();
    auto* store = go->AddComponent<SaveManager>();
    // Has to be set before activation, since waking is when the holders would be loaded.
    store->loadSaveDataOnAwake = false;
    go->SetActive(true);
    EXPECT_EQ(h->restored, 0);
    store->LoadAllDataHolders();
    EXPECT_EQ(h->restored, 0) << "a damaged record is not handed over";
    EXPECT_EQ(Preferences::GetString("SaveTest.Tiny.damaged"), "damaged");
}

}  // namespace
}  // namespace Brindle::SaveManager
