// Once career level 1 of the shipped scene has ended, by its rings, a crash, the sea or a
// penalty the balance could not pay, it stays ended: what the player still flies into behind
// the panel neither changes the result nor the balance nor the panel, nothing explodes, and no
// control to press shows over the panel.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/scene.h"
#include "platform/packages/auto_follow_camera.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/preference_store.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene_manager.h"
#include "support/case_names.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

const glm::quat kEast = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));

struct Ending {
    const char* name;
    int balance;  // at the start
    bool completes;
};

void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.name;
}

class LevelEnding : public ::testing::TestWithParam<Ending> {
protected:
    void SetUp() override {
        game.playCareer(1, 0, GetParam().balance);
        game.click("Panels/Instructions/Ok");
        game.find("Controls/JetControls").setActive(true);
    }
    // A take-off's jet at `at`, heading east at `speed` m/s, chased by the flight camera.
    ObjectRef launch(const glm::vec3& at, float speed = 30, const glm::vec3& extra = {}) {
        GameObject* jet = instantiate(TemplateRef{"flying_jet0"}, at, kEast);
        EXPECT_TRUE(jet);
        if (!jet) return {};
        jet->getComponent<Rigidbody>()->setVelocity(glm::vec3(speed, 0, 0) + extra);
        GameObject& rig = game.find("JetCam");
        rig.setActive(true);
        rig.getComponent<AutoFollowCamera>()->setTarget(ObjectRef(jet));
        return ObjectRef(jet);
    }
    bool until(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < int(seconds * 60) && !done(); ++frame)
            game.frames(1);
        return done();
    }
    glm::vec3 towerFace() {
        const Transform& tower = game.find("World/NeonCity/Tower15").transform();
        return tower.position() - glm::vec3(tower.lossyScale().x / 2, 0, 0);
    }
    void endTheLevel(const std::string& how) {
        if (how == "rings") {
            jet_ = launch({-200, 40, -360});
        } else if (how == "sea") {
            jet_ = launch({0, 6, -520}, 20, {0, -5, 0});
        } else {
            jet_ = launch(towerFace() + glm::vec3(-15, 0, 0));
        }
        ASSERT_TRUE(until([&] { return failed() || complete(); }, 20)) << how;
    }
    int explosions() {
        int n = 0;
        Scene& scene = game.engine().activeScene();
        for (std::size_t i = 0; i < scene.rootCount(); ++i)
            n += scene.root(i)->name() == "Explosion";
        return n;
    }
    bool shown(const char* path) { return game.find(path).activeInHierarchy(); }
    bool failed() { return shown("Panels/Failed"); }
    bool complete() { return shown("Panels/Complete"); }
    int balance() { return game.engine().prefs().getInt("TotalEarning"); }
    void expectNoControlOverThePanel(const char* when) {
        for (const char* controls :
             {"Controls/MskControls", "Controls/JetControls", "Controls/PropellerControls",
              "Controls/HeliControls", "Controls/Penalty"})
            EXPECT_FALSE(shown(controls)) << controls << " " << when;
    }

    TestGame game;
    ObjectRef jet_;
};

TEST_P(LevelEnding, StaysAsItEndedWhateverTheVehicleMeetsBehindThePanel) {
    const Ending e = GetParam();
    endTheLevel(e.name);
    EXPECT_EQ(complete(), e.completes);
    EXPECT_NE(failed(), e.completes);
    game.seconds(6);  // the ending's slow motion and the penalty's pop-up have run their course
    const int paid = balance();
    const int blasts = explosions();
    expectNoControlOverThePanel("at the end");

    // Whatever runs on behind the panel, at full speed: a jet into a tower, into the sea,
    // through the level's rings and over a coin.
    game.engine().time().timeScale = 1;
    ObjectRef late = launch(towerFace() + glm::vec3(-15, 0, 0));
    game.seconds(2);
    EXPECT_TRUE(late) << "a jet into a tower explodes no more";
    late = launch({0, 6, -520}, 20, {0, -5, 0});
    game.seconds(3);
    EXPECT_TRUE(late) << "nor into the sea";
    late = launch({-200, 40, -360});
    game.seconds(8);
    const glm::vec3 coin = game.find("Coins/Coin1_1").transform().position();
    late->transform().setPosition(coin);
    game.seconds(0.5);

    EXPECT_EQ(explosions(), blasts);
    EXPECT_EQ(balance(), paid);
    EXPECT_EQ(complete(), e.completes);
    EXPECT_NE(failed(), e.completes);
    expectNoControlOverThePanel("after the end");
}

INSTANTIATE_TEST_SUITE_P(Ways, LevelEnding,
                         ::testing::Values(Ending{"rings", 1000, true},
                                           Ending{"crash", 1000, false}, Ending{"sea", 1000, false},
                                           Ending{"balance", 5, false}),
                         [](const auto& info) { return caseName(info.param.name); });

}  // namespace
}  // namespace sky::test
