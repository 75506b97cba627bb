/*
 * Pins down how euler angles become rotations and how a transform keeps local and world placement
 * in step with its parent. The angle cases run without a scene, while the other tests load small
 * JSON scenes into a TestGame and read the transforms of named objects. Vectors are compared per
 * axis within 1e-4 to absorb rounding.
 */
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "support/case_names.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct EulerCase {
    glm::vec3 degrees;
    glm::vec3 forward;
};

void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << "degrees " << c.degrees.x << " " << c.degrees.y << " " << c.degrees.z;
}

class EulerAngles : public ::testing::TestWithParam<EulerCase> {};

// Forward comes out as (sin yaw · cos pitch, -sin pitch, cos yaw · cos pitch), so roll drops out.
// The angles read back are compared as numbers, so a case must be written in the range
// eulerDegrees returns: 200, not -160.
TEST_P(EulerAngles, TurnForwardAsTheGameExpectsAndReadBack) {
    glm::quat q = Transform::fromEuler(GetParam().degrees);
    expectNear(q * glm::vec3(0, 0, 1), GetParam().forward);
    expectNear(Transform::eulerDegrees(q), GetParam().degrees);
}

INSTANTIATE_TEST_SUITE_P(
    Transform, EulerAngles,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}},
                      EulerCase{{0, 90, 0}, {1, 0, 0}},               // yaw right
                      EulerCase{{30, 0, 0}, {0, -0.5f, 0.8660254f}},  // nose down
                      EulerCase{{0, 0, 45}, {0, 0, 1}},               // roll keeps forward
                      EulerCase{{10, 200, 30}, {-0.3368241f, -0.1736482f, -0.9254165f}}),
    NamedByPrintTo());

TEST(Transform, ChildrenFollowTheirParentAndKeepWorldPlacementWhenMoved) {
    TestGame game;
    game.loadJson(R"({ "objects": [
      { "name": "P", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "children": [ { "name": "C", "position": [0, 0, 1] } ] },
      { "name": "Other", "position": [0, 5, 0] } ] })");
    GameObject& child = game.find("P/C");
    // The parent's scale stretches (0, 0, 1) to (0, 0, 2), its yaw turns that to (2, 0, 0) and its
    // position adds 10.
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});

    std::uint32_t before = child.transform().changeCount();
    game.find("P").transform().setPosition({0, 0, 0});
    // Moving the parent alone must raise the child's count too, since the child's world placement
    // changed.
    EXPECT_GT(child.transform().changeCount(), before);
    expectNear(child.transform().position(), {2, 0, 0});

    child.setParent(&game.find("Other"));
    expectNear(child.transform().position(), {2, 0, 0});
    // World (2, 0, 0) less the new parent's (0, 5, 0).
    expectNear(child.transform().localPosition(), {2, -5, 0});
    EXPECT_EQ(child.path(), "Other/C");

    child.transform().setPosition({1, 1, 1});
    expectNear(child.transform().localPosition(), {1, -4, 1});
    expectNear(game.find("Other").transform().inverseTransformPoint({1, 1, 1}), {1, -4, 1});
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    TestGame game;
    game.loadJson(R"({ "objects": [ { "name": "Eye", "position": [0, 0, 0] } ] })");
    Transform& t = game.find("Eye").transform();
    t.lookAt({0, 10, 10});
    expectNear(t.forward(), glm::normalize(glm::vec3(0, 1, 1)));
    t.lookAt({0, -5, 0});  // straight down still gives a usable orientation
    expectNear(t.forward(), {0, -1, 0});
}

}  // namespace
}  // namespace sky::test
