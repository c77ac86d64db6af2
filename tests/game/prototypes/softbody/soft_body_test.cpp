/*
 * Builds soft bodies out of loose points and checks the colliders, physics bodies, springs and
 * lines they end up with. BoneCube and BoneSphere are given their points and settings before the
 * first frame and build on it through Softbody, whose settings are static and so shared by all
 * builders and tests. The helpers lay out the points and then read the result back: Springs names
 * the joints below a holder, and Lines finds the drawn springs among the scene's roots. Later
 * frames let physics act, to show what the springs do and that the lines stay where they were
 * drawn.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/spring_joint.h"
#include "engine/present/line_renderer.h"
#include "game/prototypes/softbody/bone_cube.h"
#include "game/prototypes/softbody/bone_sphere.h"
#include "game/prototypes/softbody/softbody.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using namespace islet;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class SoftBodyTest : public islet::testing::SceneFixture {
protected:
    LineRenderer* lineTemplate = nullptr;

    void SetUp() override {
        // The shared settings outlive every test: start each from the same ones.
        Softbody::Init(Softbody::ColliderShape::Box, 0.002f, 1, 100, 0.2f, Freeze::None, nullptr, false);
        // The template is detached so that Lines does not count it. Its copies keep the name
        // "SpringLine", which is how Lines finds them.
        SceneObject* line = scene.CreateDetached("SpringLine");
        lineTemplate = line->AddComponent<LineRenderer>();
        // The width serves as a mark: a line with 0.05 has taken its look from this template.
        lineTemplate->startWidth = 0.05f;
    }

    SceneObject* Point(const std::string& name, const Vec3& at, Transform* parent = nullptr) {
        SceneObject* point = scene.CreateObject(name, parent);
        point->transform().SetPosition(at);
        return point;
    }

    // A cube of edge 1 at height 5: faces A-B-F-E (z = 0) and D-C-G-H (z = 1).
    BoneCube* AddCube(const std::string& name = "Cube") {
        SceneObject* root = scene.CreateObject(name);
        Transform* t = &root->transform();
        // The component may be added before its corners exist, since it reads them on the first
        // frame. The corners are children of the root, so searches below it find their joints and
        // bodies.
        auto* cube = root->AddComponent<BoneCube>();
        cube->A = Point("A", {0, 5, 0}, t);
        cube->B = Point("B", {1, 5, 0}, t);
        cube->F = Point("F", {1, 6, 0}, t);
        cube->E = Point("E", {0, 6, 0}, t);
        cube->D = Point("D", {0, 5, 1}, t);
        cube->C = Point("C", {1, 5, 1}, t);
        cube->G = Point("G", {1, 6, 1}, t);
        cube->H = Point("H", {0, 6, 1}, t);
        cube->LineTemplate = lineTemplate;
        return cube;
    }

    // Six points lie one unit from the centre, one in either direction of each axis, so all the
    // springs start at length 1.
    BoneSphere* AddStar(const Vec3& centre) {
        SceneObject* holder = scene.CreateObject("Star");
        Transform* t = &holder->transform();
        auto* star = holder->AddComponent<BoneSphere>();
        star->root = Point("root", centre, t);
        star->x = Point("x", centre + Vec3(1, 0, 0), t);
        star->x2 = Point("x2", centre + Vec3(-1, 0, 0), t);
        star->y = Point("y", centre + Vec3(0, 1, 0), t);
        star->y2 = Point("y2", centre + Vec3(0, -1, 0), t);
        star->z = Point("z", centre + Vec3(0, 0, 1), t);
        star->z2 = Point("z2", centre + Vec3(0, 0, -1), t);
        star->LineTemplate = lineTemplate;
        return star;
    }

    // Lines are roots of the scene and not children of the shape they belong to. They therefore
    // outlive it when it is removed, and with several shapes this returns the lines of all of
    // them.
    std::vector<LineRenderer*> Lines() const {
        std::vector<LineRenderer*> lines;
        for (SceneObject* root : scene.roots())
            if (root->name == "SpringLine") lines.push_back(root->GetComponent<LineRenderer>());
        return lines;
    }

    // "A-D": a joint on A tied to D's body, for every joint below the holder, sorted.
    static std::vector<std::string> Springs(SceneObject& holder) {
        std::vector<std::string> pairs;
        for (SpringJoint* joint : holder.GetComponentsInChildren<SpringJoint>()) {
            PhysicsBody* other = joint->connectedBody.get();
            // The order of the names matters: the object that holds the joint comes first, so
            // "A-D" and "D-A" are different results. "world" marks a joint with no connected body.
            pairs.push_back(joint->object().name + "-" + (other ? other->object().name : "world"));
        }
        // Sorting makes the result independent of the order in which the hierarchy is searched.
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }
};

TEST_F(SoftBodyTest, ACubeTiesItsEightCornersWithTheTwelveEdgesAndFourBodyDiagonals) {
    BoneCube* cube = AddCube();
    Frame();

    std::vector<std::string> expected{"A-D", "B-C", "F-G", "E-H", "A-G", "B-H", "F-D", "E-C",
                                      "A-B", "B-F", "F-E", "E-A", "D-C", "C-G", "G-H", "H-D"};
    // The list is written by kind, diagonals and edges, and has to be sorted like the output of
    // Springs, since the comparison goes element by element. 12 edges + 4 diagonals make 16.
    std::sort(expected.begin(), expected.end());
    EXPECT_THAT(Springs(cube->object()), ElementsAreArray(expected));
    for (SpringJoint* joint : cube->object().GetComponentsInChildren<SpringJoint>()) {
        // The cube sets neither value itself, so 100 and 0.2 are what a builder uses when left
        // alone.
        EXPECT_FLOAT_EQ(joint->spring, 100);
        EXPECT_FLOAT_EQ(joint->damper, 0.2f);
    }
    // The list holds pointers to the cube's own references, so the loop visits the corners without
    // copying the references.
    for (const Ref<SceneObject>* corner :
         {&cube->A, &cube->B, &cube->C, &cube->D, &cube->E, &cube->F, &cube->G, &cube->H}) {
        SCOPED_TRACE((*corner)->name);
        auto* box = (*corner)->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->size, Vec3(0.002f));
        auto* body = (*corner)->GetComponent<PhysicsBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(body->mass, 1);
        EXPECT_FLOAT_EQ(body->drag, 0);
        EXPECT_FLOAT_EQ(body->angularDrag, 10);
        EXPECT_EQ(body->constraints, Freeze::None);
    }
}

TEST_F(SoftBodyTest, EverySpringGetsALineOnlyWhenLinesAreOn) {
    struct Case {
        bool viewLines;
        std::size_t lines;
    } cases[] = {{true, 16}, {false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewLines ? "lines on" : "lines off");
        // Clears the lines of the previous case; the 16 from "lines on" would otherwise be counted
        // under "lines off". Lines returns its own vector, so removing objects does not disturb
        // the loop.
        for (LineRenderer* line : Lines()) scene.RemoveNow(line->object());
        BoneCube* cube = AddCube();
        cube->ViewLines = c.viewLines;
        Frame();
        std::vector<LineRenderer*> lines = Lines();
        EXPECT_EQ(lines.size(), c.lines);
        for (LineRenderer* line : lines) {
            ASSERT_EQ(line->positionCount(), 2);
            EXPECT_FLOAT_EQ(line->startWidth, 0.05f) << "a line is a copy of the template";
        }
        // The cube goes too, so that the next case starts without a second shape in the scene.
        scene.RemoveNow(cube->object());
    }
}

TEST_F(SoftBodyTest, TheShapeDecidesTheColliderAndAnyOtherValueGivesNone) {
    struct Case {
        const char* name;
        Softbody::ColliderShape shape;
        bool box, sphere;
    } cases[] = {
        {"box", Softbody::ColliderShape::Box, true, false},
        {"sphere", Softbody::ColliderShape::Sphere, false, true},
        {"unknown", static_cast<Softbody::ColliderShape>(2), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* point = Point(c.name, {0, 0, 0});
        // This form takes shape, size and mass as arguments and does not depend on the shared
        // settings for them.
        PhysicsBody* body = Softbody::AddCollider(*point, c.shape, 0.3f, 2);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(point->GetComponent<PhysicsBody>(), body);
        EXPECT_FLOAT_EQ(body->mass, 2);
        auto* box = point->GetComponent<BoxCollider>();
        auto* sphere = point->GetComponent<SphereCollider>();
        EXPECT_EQ(box != nullptr, c.box);
        EXPECT_EQ(sphere != nullptr, c.sphere);
        if (box) {
            EXPECT_EQ(box->size, Vec3(0.3f));
        }
        if (sphere) {
            // The same number is an edge for a box but a radius for a sphere: 0.3 gives a box 0.3
            // wide and a sphere 0.6 wide.
            EXPECT_FLOAT_EQ(sphere->radius, 0.3f);
        }
    }
}

TEST_F(SoftBodyTest, AStarTiesSixPointsToAHeavyCentreAndFreezesEveryRotation) {
    BoneSphere* star = AddStar({0, 5, 0});
    star->Shape = Softbody::ColliderShape::Sphere;
    star->ColliderSize = 0.1f;
    star->RigidbodyMass = 2;
    Frame();

    // The expected names are already in sorted order, because '-' comes before '2' and so "x-root"
    // before "x2-root".
    EXPECT_THAT(Springs(star->object()),
                ElementsAreArray({"x-root", "x2-root", "y-root", "y2-root", "z-root", "z2-root"}));
    EXPECT_EQ(Lines().size(), 6u);
    auto* rootSphere = star->root->GetComponent<SphereCollider>();
    ASSERT_NE(rootSphere, nullptr);
    // The centre ignores the star's settings: its radius is 0.005 although ColliderSize is 0.1,
    // and its mass 10 although RigidbodyMass is 2.
    EXPECT_FLOAT_EQ(rootSphere->radius, 0.005f);
    EXPECT_FLOAT_EQ(star->root->GetComponent<PhysicsBody>()->mass, 10);
    for (const Ref<SceneObject>* point : {&star->root, &star->x, &star->x2, &star->y, &star->y2, &star->z, &star->z2}) {
        SCOPED_TRACE((*point)->name);
        // SetUp left the shared constraint at None, so the frozen rotation comes from the star
        // itself.
        EXPECT_EQ((*point)->GetComponent<PhysicsBody>()->constraints, Freeze::Rotation);
    }
    EXPECT_FLOAT_EQ(star->x->GetComponent<SphereCollider>()->radius, 0.1f);
    EXPECT_FLOAT_EQ(star->x->GetComponent<PhysicsBody>()->mass, 2);
}

TEST_F(SoftBodyTest, TwoBuildersOnOneFrameEachUseTheirOwnSettings) {
    BoneCube* cube = AddCube();
    // Both builders write to the same static settings. Different springs and masses show that a
    // builder finishes its shape before the next one overwrites them; otherwise both shapes would
    // carry the last values.
    cube->Spring = 50;
    cube->RigidbodyMass = 3;
    cube->ViewLines = false;
    BoneSphere* star = AddStar({10, 5, 0});
    star->Spring = 70;
    star->RigidbodyMass = 4;
    Frame();

    for (SpringJoint* joint : cube->object().GetComponentsInChildren<SpringJoint>()) EXPECT_FLOAT_EQ(joint->spring, 50);
    for (SpringJoint* joint : star->object().GetComponentsInChildren<SpringJoint>()) EXPECT_FLOAT_EQ(joint->spring, 70);
    EXPECT_FLOAT_EQ(cube->G->GetComponent<PhysicsBody>()->mass, 3);
    EXPECT_EQ(cube->G->GetComponent<PhysicsBody>()->constraints, Freeze::None);
    EXPECT_FLOAT_EQ(star->z2->GetComponent<PhysicsBody>()->mass, 4);
    EXPECT_EQ(Lines().size(), 6u) << "only the star draws its springs";
    // The star was added after the cube and built after it, so its frozen rotation is what stays
    // behind in the shared settings.
    EXPECT_EQ(Softbody::Constraints, Freeze::Rotation) << "the settings are those of the last builder";
}

TEST_F(SoftBodyTest, LinesStayAtTheRestShapeWhileThePointsFall) {
    BoneCube* cube = AddCube();
    Frame();
    // The end points are copied as values, since the lines themselves will be looked at again
    // after the fall.
    std::vector<std::pair<Vec3, Vec3>> before;
    for (LineRenderer* line : Lines()) before.emplace_back(line->GetPosition(0), line->GetPosition(1));
    ASSERT_EQ(before.size(), 16u);

    RunFor(1.0);
    // The corner starts at height 5, so it has to fall by more than 1 unit, which would show
    // clearly in a line that followed it.
    EXPECT_LT(cube->A->transform().position().y, 4.0f) << "the body falls under gravity";
    std::vector<LineRenderer*> lines = Lines();
    ASSERT_EQ(lines.size(), before.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Matching by index relies on Lines walking the roots in the same order both times; no
        // line is added or removed in between. Exact equality holds because the positions are not
        // written again.
        EXPECT_EQ(lines[i]->GetPosition(0), before[i].first);
        EXPECT_EQ(lines[i]->GetPosition(1), before[i].second);
    }
}

TEST_F(SoftBodyTest, TheSpringsPullAStretchedCornerBackToTheRestShape) {
    BoneCube* cube = AddCube();
    // A spring stiffer than the default and a stronger damper let the shape settle within the 3 s
    // that follow.
    cube->Spring = 400;
    cube->Damper = 2;
    cube->ViewLines = false;
    Frame();
    // The bodies exist only once the first frame has built them, so gravity cannot be turned off
    // earlier.
    for (PhysicsBody* body : cube->object().GetComponentsInChildren<PhysicsBody>()) body->useGravity = false;
    Frame();  // the joints take their rest lengths from the built shape
    // The corner moves from (0, 5, 0) outward along the body diagonal by about 0.69. It has to
    // happen after the rest lengths are taken, or the stretched shape would become the rest shape.
    cube->A->transform().SetPosition(Vec3(-0.4f, 4.6f, -0.4f));
    RunFor(3.0);
    for (SpringJoint* joint : cube->object().GetComponentsInChildren<SpringJoint>()) {
        SCOPED_TRACE(joint->object().name + "-" + joint->connectedBody->object().name);
        EXPECT_NEAR(joint->currentLength(), joint->restLength(), 0.02f);
    }
}

TEST_F(SoftBodyTest, InitWithoutALineTemplateTurnsLinesOffAndKeepsTheTemplate) {
    Softbody::Init(Softbody::ColliderShape::Sphere, 1, 1, 1, 1, Freeze::None, lineTemplate, true);
    // The last two arguments are left out. Lines go off, though the first call turned them on,
    // while the template from that call is kept.
    Softbody::Init(Softbody::ColliderShape::Box, 0.5f, 2, 30, 0.4f, Freeze::Position);
    EXPECT_FALSE(Softbody::ViewLines);
    EXPECT_EQ(Softbody::LineTemplate.get(), lineTemplate);
    EXPECT_EQ(Softbody::Shape, Softbody::ColliderShape::Box);
    EXPECT_FLOAT_EQ(Softbody::ColliderSize, 0.5f);
    EXPECT_FLOAT_EQ(Softbody::RigidbodyMass, 2);
    EXPECT_FLOAT_EQ(Softbody::Spring, 30);
    EXPECT_FLOAT_EQ(Softbody::Damper, 0.4f);
    EXPECT_EQ(Softbody::Constraints, Freeze::Position);

    SceneObject* a = Point("a", {0, 0, 0});
    SceneObject* b = Point("b", {2, 0, 0});
    // The short form takes shape, size and mass from the shared settings. Both points need their
    // bodies before AddSpring, which connects the joint to the body of the second.
    Softbody::AddCollider(*a);
    Softbody::AddCollider(*b);
    SpringJoint* joint = Softbody::AddSpring(*a, *b);
    EXPECT_EQ(joint->connectedBody.get(), b->GetComponent<PhysicsBody>());
    EXPECT_FLOAT_EQ(joint->spring, 30);
    EXPECT_THAT(Lines(), IsEmpty());
    // A null template passed directly gives a null line, although the shared settings still hold a
    // template.
    EXPECT_EQ(Softbody::AddLine(*a, *b, nullptr), nullptr) << "no template, no line";
}

TEST_F(SoftBodyTest, ABuilderWithAMissingPointBuildsNothingAndSaysWhich) {
    BoneCube* cube = AddCube();
    // One missing point out of eight is enough to stop the whole shape, so the points have to be
    // checked before the first collider is added.
    cube->F = nullptr;
    BoneSphere* star = AddStar({10, 5, 0});
    star->root = nullptr;
    Frame();
    EXPECT_EQ(cube->A->GetComponent<PhysicsBody>(), nullptr);
    EXPECT_EQ(star->x->GetComponent<PhysicsBody>(), nullptr);
    EXPECT_THAT(Lines(), IsEmpty());
    // The messages come in the order the builders were added. They give the object's path and the
    // missing point, and the cube's failure does not keep the star from reporting its own.
    EXPECT_THAT(Errors(), ElementsAreArray({"/Cube: BoneCube has no corner F, nothing built",
                                            "/Star: BoneSphere has no point root, nothing built"}));
}

}  // namespace
}  // namespace game
