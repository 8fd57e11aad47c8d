// The player as the game scene builds it: a drag of the mouse walks it at once and at full speed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "actors/player/player.h"
#include "actors/player/player_damage_controller.h"
#include "actors/player/player_health_bar_controller.h"
#include "actors/player/player_movement_controller.h"
#include "actors/player/player_resource_bag_controller.h"
#include "actors/player/backpacks/back_pack_controller.h"
#include "economy/bags/resource_bag.h"
#include "economy/collectables/collectable.h"
#include "engine/content/content_library.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "framework/pool/pool_manager.h"
#include "engine/content/content_root.h"
#include "engine/content/scene_manager.h"
#include "engine/platform/screen.h"
#include "engine/testing/pointer_script.h"
#include "world/dome/dome.h"
#include "world/flow/game_manager.h"
#include "world/testing/world_fixture.h"
#include "engine/testing/source_content.h"

namespace {

namespace fs = std::filesystem;

std::string SourceContent() { return engine::testing::SourceContentRoot(); }

class PlayerContentTest : public world::testing::WorldTest {
protected:
    // Set in the constructor, which googletest runs before SetUp, so the content root is in place
    // by the time the fixture sets itself up.
    PlayerContentTest() { engine::ContentLibrary::Current().SetRoot(SourceContent()); }
};

TEST_F(PlayerContentTest, InTheGameSceneADragOfAJoystickRadiusWalksThePlayerAtFullSpeed) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(2));
    // Made before the stepping starts, so it is there to count the transition when it completes.
    world::testing::TransitionJournal journal;
    ASSERT_TRUE(StepUntil([&] { return journal.Count("LevelTransitionCompleted") == 1; }, 8.0f));
    Player* player = GameManager::Instance() ? GameManager::Instance()->GetPlayer() : nullptr;
    ASSERT_NE(player, nullptr);
    auto* movement = player->GetComponent<PlayerMovementController>();
    ASSERT_NE(movement, nullptr);
    ASSERT_NE(movement->currentDome(), nullptr);
    // Leaves time for the bag and the backpack to be restored, which the next two checks ask for.
    RunSeconds(1.5f);
    EXPECT_TRUE(player->GetComponent<PlayerResourceBagController>()->IsRestored());
    EXPECT_NE(player->GetComponent<BackPackController>()->CurrentBackPack(), nullptr);

    // 100 pixels on a screen 1080 high: the joystick's radius.
    const float radius = 100.0f * static_cast<float>(engine::Screen::height()) / 1080.0f;
    const engine::Vector2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.6f};
    engine::testing::PointerScript pointer;
    pointer.MoveTo(centre).Press().Frames(1);
    // A drag straight to the right by one radius; on a screen 540 high that is 50 pixels.
    pointer.MoveTo({centre.x + radius, centre.y}).Frames(2);
    // Read only after the drag has been made, so the distance below is that of the half second
    // alone.
    const engine::Vector3 start = player->transform()->position();
    RunSeconds(0.5f);
    const engine::Vector3 moved = player->transform()->position() - start;
    // Full speed for 0.5 seconds covers half of movementSpeed: a speed of 6 would give 3, accepted
    // from 2.7 to 3.3. A slow start would fall short of that. The drag to the right must move the
    // player along x and leave z alone.
    EXPECT_NEAR(moved.x, movement->movementSpeed * 0.5f, 0.3f);
    EXPECT_NEAR(moved.z, 0.0f, 0.05f);
    // Ends the drag, so the player is not still being steered away while the pickup is on its way.
    pointer.Release().Frames(1);

    // A pickup dropped beside the player is pulled into the bag.
    auto* bag = player->GetComponent<ResourceBag>();
    // The count is compared with what the bag held before, so the check does not depend on what
    // was restored into it.
    const int carried = bag->CurrentAmount();
    engine::GameObject* pickup = Brindle::PoolManager::PoolManager::Instance()->Spawn(
        Brindle::PoolManager::Pools::Types::Iron, player->transform()->position() + engine::Vector3(1.5f, 0.5f, 0.0f));
    ASSERT_NE(pickup, nullptr);
    pickup->GetComponent<Collectable>()->SetActive(true);
    EXPECT_TRUE(StepUntil([&] { return bag->CurrentAmount() == carried + 1; }, 2.0f));

    // A hit shows the health bar over the player with the health left.
    auto* health = player->GetComponent<PlayerDamageController>();
    auto* bar = health->playerHealthBarController.get();
    ASSERT_NE(bar, nullptr);
    // Hidden before the hit, so the alpha checked afterwards is due to the damage.
    EXPECT_NEAR(bar->canvasGroup->alpha(), 0.0f, 1e-4f);
    health->GetDamage(25.0f, nullptr, {}, player->transform()->position());
    RunSeconds(0.5f);
    EXPECT_GT(bar->canvasGroup->alpha(), 0.9f);
    // Damage of 25 leaving three quarters fits a full health of 100: 75 / 100 = 0.75.
    EXPECT_NEAR(bar->fillerImage->fillAmount(), 0.75f, 1e-4f);
    // The message is put together only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Messages(engine::LogLevel::Error).front();
}

}  // namespace
