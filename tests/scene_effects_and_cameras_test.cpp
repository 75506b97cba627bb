/*
 * Loads the shipped scenes into a headless-style test game and checks their visual effects and
 * cameras by what they do over time. One test walks each scene's object tree and gathers the
 * component types found there; the rest share a fixture that opens a scene, steps frames and
 * projects world points through the main camera. Preferences are set before a scene is opened, so
 * that the scene starts with them. The tests then sample text, colour, scale or position as game
 * time passes, mostly against ranges rather than exact values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "flight/follow_target_camera.h"
#include "flight/orbit_cam.h"
#include "gameplay/career_mode.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

// Depth-first walk over an object and its descendants. It asks whether the component is enabled,
// not whether its object is active, so a type on a panel that starts hidden still counts.
void collectTypes(const GameObject& o, std::set<std::string>& types) {
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (o.component(i)->enabled()) types.insert(std::string(o.component(i)->typeName()));
    for (std::size_t i = 0; i < o.childCount(); ++i)
        collectTypes(*o.child(i), types);
}

// Nothing is built to lie unused: each effect and camera works on some shipped screen.
TEST(ShippedScenes, CarryEveryEffectAndCameraEnabled) {
    TestGame game;
    std::set<std::string> types;
    const std::filesystem::path scenes = game.engine().settings().assetsDir + "/scenes";
    for (const auto& file : std::filesystem::directory_iterator(scenes)) {
        // The file's stem serves as the scene name, so each entry in this directory has to be a
        // loadable scene. The set outlives the loop: one sighting in any scene is enough for a
        // type.
        game.engine().scenes().loadNow(file.path().stem().string());
        Scene& scene = game.engine().activeScene();
        for (std::size_t i = 0; i < scene.rootCount(); ++i)
            collectTypes(*scene.root(i), types);
    }
    for (const char* type : {"BubbleFast", "ShineAnimation", "TextTyper", "ImageFade",
                             "CameraMovement", "OrbitCam", "OrbitCamMouse", "FollowTargetCamera"})
        EXPECT_TRUE(types.count(type)) << type << " is on no object of a shipped scene";
}

class Screens : public ::testing::Test {
protected:
    void open(const char* scene) {
        game.engine().scenes().loadNow(scene);
        game.frames(1);
    }
    // Where a point is on the screen of the scene's main camera; z is the distance ahead.
    glm::vec3 onScreen(const glm::vec3& world) {
        // These are EXPECTs because gtest's ASSERT macros cannot be used in a function that
        // returns a value. Without a camera the result is -1 on each axis, which also fails the
        // depth check and both lower bounds in expectInView.
        GameObject* eye = game.engine().findWithTag("MainCamera");
        EXPECT_NE(eye, nullptr);
        Camera* camera = eye ? eye->getComponent<Camera>() : nullptr;
        EXPECT_TRUE(camera && camera->isActiveAndEnabled()) << "the screen's camera draws";
        // The float literal matters: 16 / 9 in integers would give an aspect of 1.
        return camera ? camera->worldToViewportPoint(world, 16 / 9.0f) : glm::vec3(-1);
    }
    // The margin is a fraction of the screen cut from each edge: 0.15 accepts 0.15 to 0.85, and
    // 0.3 only the middle 0.3 to 0.7. Depth is checked as well, since a point behind a camera can
    // still project to x and y inside the screen.
    void expectInView(const glm::vec3& world, float margin = 0.15f) {
        const glm::vec3 p = onScreen(world);
        EXPECT_GT(p.z, 0) << "ahead of the camera";
        EXPECT_GT(p.x, margin);
        EXPECT_LT(p.x, 1 - margin);
        EXPECT_GT(p.y, margin);
        EXPECT_LT(p.y, 1 - margin);
    }
    TestGame game;
};

TEST_F(Screens, TheMarkedButtonsPulseAndShineEvenWhilePaused) {
    struct Marked {
        const char* scene;
        const char* button;
        float width;
    };
    // With three levels done, level 4 is the new one.
    game.engine().prefs().setInt("careerModeLevelsCompleted", 3);
    for (Marked m : {Marked{"ScifiGarage", "Canvas/Play", 260},
                     Marked{"Level Selection", "Canvas/Levels/Level4", 150}}) {
        SCOPED_TRACE(m.scene);
        open(m.scene);
        // Stopped only after the scene has opened; from here the animations can advance only on
        // time that ignores the scale.
        game.engine().time().timeScale = 0;
        const Transform& t = game.find(m.button).transform();
        const RectTransform& shine =
            game.component<RectTransform>(std::string(m.button) + "/Shine");
        // The starting values lie outside the expected ranges, so the first sample replaces all
        // four.
        float low = 10, high = 0, leftMost = 1e9f, rightMost = -1e9f;
        for (int i = 0; i < 4 * 60; ++i) {
            game.frames(1);
            low = std::min(low, t.localScale().x);
            high = std::max(high, t.localScale().x);
            leftMost = std::min(leftMost, shine.anchoredPosition.x);
            rightMost = std::max(rightMost, shine.anchoredPosition.x);
        }
        EXPECT_NEAR(low, 0.98f, 2e-3f);
        EXPECT_NEAR(high, 1.0f, 2e-3f);
        // Across the button and no further.
        EXPECT_LT(leftMost, -0.4f * m.width);
        EXPECT_GT(rightMost, 0.4f * m.width);
        EXPECT_LE(rightMost - leftMost, m.width);
        game.engine().time().timeScale = 1;
    }
}

TEST_F(Screens, TheLoadingPanelDarkensTheScreenTypesItsTitleAndBlocksTheMenu) {
    game.engine().prefs().setInt("SelectedMode", 1);
    game.engine().prefs().setInt("PrivacyPolicy", 1);
    open("Main Menu");
    game.seconds(1.3);  // past the opening fade
    GameObject& panel = game.find("Canvas/Loading");
    panel.setActive(true);
    const Text& title = game.component<Text>("Canvas/Loading/Title");
    // No frame has run since the panel was activated, so the first letter has to be there at once.
    EXPECT_EQ(title.text, "L");
    const Image& backdrop = game.component<Image>("Canvas/Loading/Backdrop");
    game.seconds(0.5);
    EXPECT_NEAR(backdrop.color.a, 0.5f, 0.05f);
    game.seconds(0.6);
    EXPECT_EQ(title.text, "Loading");
    EXPECT_GT(backdrop.color.a, 0.97f);
    EXPECT_EQ(backdrop.color.r + backdrop.color.g + backdrop.color.b, 0.0f);
    // The click lands where the button is drawn, so the panel above must take it. Had it got
    // through, the mode panel would open or the scene would change.
    game.clickWhereDrawn("Canvas/MainMenuPanel/Next");  // beneath the panel
    EXPECT_FALSE(game.find("Canvas/ModePanel").activeSelf());
    EXPECT_EQ(game.engine().activeScene().name(), "Main Menu");
}

TEST_F(Screens, TheGarageCameraOrbitsTheShowroomBikeUnderTheMouseAndKeepsClearOfPillars) {
    open("ScifiGarage");
    game.seconds(1);
    OrbitCam& orbit = game.component<OrbitCam>("MainCamera");
    const glm::vec3 bike = game.find("Showroom/Turntable/Vehicles/Vehicle0").transform().position();
    const glm::vec3 focus = orbit.Target->transform().position();
    expectInView(bike + glm::vec3(0, 0.8f, 0), 0.3f);
    // The gap is measured from the orbit's target, not from the bike's own position.
    EXPECT_NEAR(glm::length(game.find("MainCamera").transform().position() - focus), orbit.Distance,
                1e-2f);

    // A right drag turns the view round the bike; the bike stays in the middle.
    Input& input = game.engine().input();
    const float before = orbit.Rotation;
    input.setHeld("mouse 1", true);
    for (int i = 0; i < 30; ++i) {
        input.addMouseMotion(10, 0);
        game.frames(1);
    }
    input.setHeld("mouse 1", false);
    // The difference is wrapped because the angle may have crossed the wrap point: from 100 to 220
    // held as -140 is -240 raw, and 120 wrapped.
    EXPECT_GT(OrbitCam::WrapAngle(orbit.Rotation - before), 100) << "about 120 degrees";
    game.seconds(1);
    expectInView(bike + glm::vec3(0, 0.8f, 0), 0.3f);

    // Zoomed right out, the camera comes round to a pillar and is pulled in front of it.
    for (int i = 0; i < 10; ++i) {
        input.addScroll(-1);
        game.frames(1);
    }
    EXPECT_FLOAT_EQ(orbit.Distance, orbit.MaxDistance);
    const glm::vec3 pillar = game.find("Showroom/Pillars/Pillar1").transform().position();
    const glm::vec3 towardPillar = glm::normalize(glm::vec3(pillar.x, 0, pillar.z));
    // The camera is to stand on the pillar's side and look back, so the yaw is that of the
    // reversed direction: -90 for a pillar straight along +x.
    orbit.SnapTo(orbit.MaxDistance, glm::degrees(std::atan2(-towardPillar.x, -towardPillar.z)), 4);
    game.frames(2);
    const float pillarDistance = glm::length(glm::vec2(pillar.x - focus.x, pillar.z - focus.z));
    // With a pillar 8 away on the ground plane, the camera must end up between 6.8 and 7.7 from
    // the focus.
    EXPECT_LT(orbit._currDistance, pillarDistance - 0.3f) << "in front of the pillar";
    EXPECT_GT(orbit._currDistance, pillarDistance - 1.2f);
    // Only the current distance is shortened; the requested one keeps its full value.
    EXPECT_FLOAT_EQ(orbit.Distance, orbit.MaxDistance);
}

TEST_F(Screens, TheLevelSelectionRigTrailsTheCirclingJet) {
    open("Level Selection");
    const Transform& jet = game.find("Flight/Jet").transform();
    const glm::vec3 start = jet.position();
    // Sampled every second, so a camera that loses the jet midway fails even if it catches up by
    // the end.
    for (int second = 1; second <= 12; ++second) {
        game.seconds(1);
        SCOPED_TRACE(second);
        expectInView(jet.position(), 0.25f);
        const float gap =
            glm::length(game.find("CameraRig/MainCamera").transform().position() - jet.position());
        EXPECT_GT(gap, 5);
        EXPECT_LT(gap, 16);
    }
    EXPECT_GT(glm::length(jet.position() - start), 100) << "a quarter of the circuit";
}

TEST_F(Screens, TheMainMenuCameraChasesItsSlowRound) {
    open("Main Menu");
    const Transform& camera = game.find("MainCamera").transform();
    const Transform& eye = game.find("CameraPath/Eye").transform();
    const glm::vec3 start = camera.position();
    game.seconds(15);
    EXPECT_GT(glm::length(camera.position() - start), 100);
    // Having moved far is not enough: the camera must also still be near the eye that it follows.
    EXPECT_LT(glm::length(camera.position() - eye.position()), 12) << "close behind";
    expectInView(game.find("CameraPath").transform().position() + glm::vec3(0, 40, 0), 0.1f);
}

TEST_F(Screens, TheMissionCardTypesItsText) {
    game.engine().prefs().setInt("SelectedMode", 2);
    game.engine().prefs().setInt("selectedLevelNumber", 1);
    open("Scifi Gameplay");
    const Text& body = game.component<Text>("Panels/Instructions/Body");
    game.seconds(0.5);
    // An ASSERT, as the text checks below mean nothing if the card is not up.
    ASSERT_TRUE(game.find("Panels/Instructions").activeInHierarchy());
    EXPECT_GT(body.text.size(), 10u);
    EXPECT_LT(body.text.size(), 60u);
    const std::string& briefing =
        game.component<CareerMode>("Modes/CareerMode").levelBriefings.at(0);
    // rfind from position 0 tests for a prefix. An empty text would pass it too, which is why the
    // length is checked first. Level number 1 matches index 0 of the briefings.
    EXPECT_EQ(briefing.rfind(body.text, 0), 0u) << "typed from its start: " << body.text;
    game.seconds(4);
    EXPECT_EQ(body.text, briefing);
}

}  // namespace
}  // namespace sky::test
