/*
 * Checks, each time against a freshly built TestGame, that stored preferences replace the game
 * values held in memory and that the game data instance comes only from a resource of the right
 * type.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/game_data.h"
#include "core/game_values.h"
#include "platform/prefs/preference_store.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

TEST(GameValues, LoadValuesReadsCashAndTheLevelLocksAndUnlocksTheFirstLevel) {
    TestGame game;
    EXPECT_EQ(GameValues::Cash, 200);
    // No test value is stored yet, so the load swaps the initial 200 for DefaultCash and gives
    // only level 0 a 1.
    GameValues::LoadValues();
    EXPECT_EQ(GameValues::Cash, GameValues::DefaultCash);
    EXPECT_EQ(GameValues::LevelLockStatus, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    PreferenceStore& prefs = game.engine().prefs();
    prefs.setInt("Cash", 75);
    // This 0 must not survive the load: the list expected below still starts with 1, while the 1
    // stored for level 3 is taken as it is.
    prefs.setInt("Level0Lock", 0);
    prefs.setInt("Level3Lock", 1);
    GameValues::LoadValues();
    EXPECT_EQ(GameValues::Cash, 75);
    EXPECT_EQ(GameValues::LevelLockStatus, (std::vector<int>{1, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    GameValues::SaveValues();
    EXPECT_EQ(prefs.getInt("Cash"), 75);
}

TEST(GameData, TheInstanceIsTheShippedGameDataResource) {
    {
        // Another type under the same name gives no instance.
        const std::string assets = std::filesystem::temp_directory_path() / "skyshift-gamedata";
        std::filesystem::create_directories(assets + "/resources");
        std::ofstream(assets + "/resources/Game Data.json") << R"({ "type": "AudioClip" })";
        TestGame other(assets);
        EXPECT_EQ(GameData::Instance(), nullptr);
        std::filesystem::remove_all(assets);
    }
    // The shipped assets, beside tests/ in the source tree.
    TestGame game(std::filesystem::path(SKYSHIFT_FIXTURES).parent_path().parent_path() / "assets");
    GameData* data = GameData::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(GameData::instance, data);
    // Asking again must give the same pointer.
    EXPECT_EQ(GameData::Instance(), data);
}

}  // namespace
}  // namespace sky::test
