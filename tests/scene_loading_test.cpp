/*
 * Feeds scene documents, written inline or kept as fixtures, to the loader and checks what comes
 * out: objects with their fields filled, or an error that says where the fault lies. Working
 * documents go through loadJson or loadFixture and are then inspected by object path; broken ones
 * go through errorOf, which turns the loader's exception into text to compare. Further tests copy
 * objects, build templates by name and load scenes in the background while the old one keeps
 * running. Where the order of lifecycle calls matters, they read hookLog(), a shared list that
 * must be cleared before the step under test. The closing tests check the text listing of
 * component types.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/core/scene.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_listing.h"
#include "support/case_names.h"
#include "support/test_components.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

class SceneFiles : public ::testing::Test {
protected:
    // The test types have to be registered before a document is loaded. Otherwise "Everything" or
    // "HookRecorder" would be reported as an unknown component type and hide the error a test is
    // after.
    SceneFiles() : game(fixturePath("assets")) { registerTestTypes(game.types()); }

    // The loader's message for a broken scene, or "" when it loads.
    std::string errorOf(const std::string& json) {
        // Only SceneError is caught. An exception of another kind, from the JSON library for
        // example, escapes and fails the test, so a caller also learns that the loader reports
        // faults in its own type.
        try {
            game.loadJson(json, "Broken");
        } catch (const SceneError& e) {
            std::string message = e.what();
            const std::string fixtures = fixturePath("assets") + "/";
            // Errors in a template begin with the file's full path, which differs between
            // machines. Cutting the fixture folder leaves "templates/loop.json: ...", which the
            // table can hold as fixed text. Errors in the scene itself begin with "Broken" and
            // stay as they are.
            if (message.starts_with(fixtures)) message.erase(0, fixtures.size());
            return message;
        }
        return "";
    }
    TestGame game;
};

// Shared by the test that fills fields and the one that copies them. "targets" and "recorders"
// list the same two objects in opposite order, so a mix-up of the lists or of their order shows.
// The numbers differ from the defaults, so a field that was skipped shows too.
constexpr const char* kEveryKind = R"({ "objects": [
      { "name": "Rec", "components": [ { "type": "HookRecorder", "label": "r" } ] },
      { "name": "Rec2", "components": [ { "type": "HookRecorder", "label": "r2" } ] },
      { "name": "E", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": [ { "type": "Everything", "required": 7, "count": 3, "speed": 1.5,
          "flag": true, "title": "hello", "offset": [1, 2, 3], "turn": [0, 90, 0],
          "tint": "#ff8000", "target": "Rec", "recorder": "Rec2", "numbers": [1, 2, 3],
          "turns": [[0, 0, 0], [0, 180, 0]], "targets": ["Rec", "Rec2"], "recorders": ["Rec2", "Rec"], "prefab": "turret" } ] } ] })";

TEST_F(SceneFiles, FillEveryKindOfField) {
    game.loadJson(kEveryKind);
    Everything& e = game.component<Everything>("E");
    EXPECT_EQ(e.required, 7);
    EXPECT_EQ(e.count, 3);
    EXPECT_FLOAT_EQ(e.speed, 1.5f);
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.title, "hello");
    EXPECT_EQ(e.offset, glm::vec3(1, 2, 3));
    // Rotations are written as angles in degrees and held as quaternions. A turn of 90 degrees
    // about y carries +z onto +x, so x comes out as 1.
    EXPECT_NEAR((e.turn * glm::vec3(0, 0, 1)).x, 1.0f, 1e-5f);
    // The green part of "#ff8000" is hex 80, which is 128, and colours are held as shares of 255:
    // about 0.502.
    EXPECT_FLOAT_EQ(e.tint.g, 128 / 255.0f);
    EXPECT_EQ(e.target.get(), &game.find("Rec"));
    EXPECT_EQ(e.recorder->label, "r2");
    EXPECT_EQ(e.numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(e.turns.size(), 2u);
    EXPECT_NEAR((e.turns[1] * glm::vec3(0, 0, 1)).z, -1.0f, 1e-5f);
    EXPECT_EQ(e.targets[1].get(), &game.find("Rec2"));
    // "recorders" is written as Rec2, Rec, so its second entry is the component on Rec, whose
    // label is "r".
    EXPECT_EQ(e.recorders[1]->label, "r");
    EXPECT_EQ(e.prefab.name, "turret");
    GameObject& o = game.find("E");
    EXPECT_EQ(o.layer(), 5);
    EXPECT_NEAR(o.transform().forward().x, 1.0f, 1e-5f);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(2));
}

// One row of the table: a title for the case, the document to load and the complete message
// expected. The pointers refer to string literals, so rows can be copied freely.
struct BrokenCase {
    const char* what;
    const char* scene;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of BrokenCase. Without it a failure would show raw bytes or pointers instead of
// the title.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.what;
}

// Takes errorOf from the fixture and GetParam from GoogleTest. A new fixture is built for each
// row, so a failed load cannot affect the next one.
class BrokenScenes : public SceneFiles, public ::testing::WithParamInterface<BrokenCase> {};

// Compares the whole message, not a part of it. A change to the loader's wording therefore has to
// be made in the table as well.
TEST_P(BrokenScenes, NameTheFileTheObjectAndTheField) {
    EXPECT_EQ(errorOf(GetParam().scene), GetParam().message);
}

// Two inputs need a word. 4294967301 is 2^32 + 5: cut to 32 bits it becomes 5, a valid layer and a
// valid count, so only a check on the uncut number can reject it. In "roots of one name" the two
// empty objects both get the default name "GameObject", and that is the name the error reports. A
// message starts with the file that holds the fault, so a bad value in a template names the
// template even when the scene overrides a field beside it.
INSTANTIATE_TEST_SUITE_P(
    Loader, BrokenScenes,
    ::testing::Values(
        BrokenCase{"unknown type",
                   R"({ "objects": [ { "name": "Panel", "children": [ { "name": "Resume",
                        "components": [ { "type": "Buton" } ] } ] } ] })",
                   R"(Broken: object "Panel/Resume": unknown component type "Buton")"},
        BrokenCase{"unknown field",
                   R"({ "objects": [ { "name": "E", "components": [
                        { "type": "Everything", "required": 1, "cuont": 3 } ] } ] })",
                   R"(Broken: object "E": component "Everything": unknown field "cuont")"},
        BrokenCase{
            "dangling reference",
            R"({ "objects": [ { "name": "E", "components": [
                        { "type": "Everything", "required": 1, "target": "Canvas/Nowhere" } ] } ] })",
            R"(Broken: object "E": component "Everything": field "target": no object at "Canvas/Nowhere")"},
        BrokenCase{
            "wrong component at a reference",
            R"({ "objects": [ { "name": "Plain" }, { "name": "E", "components": [
                        { "type": "Everything", "required": 1, "recorder": "Plain" } ] } ] })",
            R"(Broken: object "E": component "Everything": field "recorder": "Plain" has no HookRecorder)"},
        BrokenCase{
            "missing required field",
            R"({ "objects": [ { "name": "E", "components": [ { "type": "Everything" } ] } ] })",
            R"(Broken: object "E": component "Everything": required field "required" is missing)"},
        BrokenCase{
            "wrong value type",
            R"({ "objects": [ { "name": "E", "components": [
                        { "type": "Everything", "required": 1, "count": "three" } ] } ] })",
            R"(Broken: object "E": component "Everything": field "count": expected an integer)"},
        BrokenCase{"unknown object key",
                   R"({ "objects": [ { "name": "E", "positon": [0, 0, 0] } ] })",
                   R"(Broken: object "E": unknown key "positon")"},
        BrokenCase{"missing template",
                   R"({ "objects": [ { "name": "T", "template": "nothing" } ] })",
                   R"(Broken: object "T": no template named "nothing")"},
        BrokenCase{
            "template that contains itself", R"({ "objects": [ { "template": "loop" } ] })",
            "templates/loop.json: template \"loop\" nests too deep (does it contain itself?)"},
        BrokenCase{
            "unknown operation",
            R"({ "objects": [ { "name": "E", "components": [ { "type": "Everything", "required": 1 },
                        { "type": "Caller", "onStartCalls": [ { "target": "E", "call": "Pong" } ] } ] } ] })",
            R"(Broken: object "E": component "Caller": field "onStartCalls": nothing on "E" offers "Pong")"},
        BrokenCase{
            "argument of the wrong kind",
            R"({ "objects": [ { "name": "E", "components": [ { "type": "Everything", "required": 1 },
                        { "type": "Caller", "onStartCalls": [ { "target": "E", "call": "SetCount", "arg": "x" } ] } ] } ] })",
            R"(Broken: object "E": component "Caller": field "onStartCalls": "SetCount" takes an integer "arg")"},
        // Numbers keep to their type and their range: nothing wraps or is cut.
        BrokenCase{"layer beyond an integer",
                   R"({ "objects": [ { "name": "E", "layer": 4294967301 } ] })",
                   R"(Broken: object "E": "layer" must be an integer from 0 to 31)"},
        BrokenCase{
            "integer beyond its type",
            R"({ "objects": [ { "name": "E", "components": [
                        { "type": "Everything", "required": 1, "count": 4294967301 } ] } ] })",
            R"(Broken: object "E": component "Everything": field "count": 4294967301 is beyond the range of an integer)"},
        BrokenCase{
            "integer written as a huge fraction",
            R"({ "objects": [ { "name": "E", "components": [
                        { "type": "Everything", "required": 1, "count": -1e300 } ] } ] })",
            R"(Broken: object "E": component "Everything": field "count": -1e+300 is beyond the range of an integer)"},
        BrokenCase{
            "fraction for an integer",
            R"({ "objects": [ { "name": "E", "components": [
                        { "type": "Everything", "required": 1, "numbers": [1, 2.5] } ] } ] })",
            R"(Broken: object "E": component "Everything": field "numbers": expected an integer)"},
        BrokenCase{
            "number beyond a float",
            R"({ "objects": [ { "name": "E", "components": [
                        { "type": "Everything", "required": 1, "offset": [0, 1e300, 0] } ] } ] })",
            R"(Broken: object "E": component "Everything": field "offset": 1e+300 is beyond the range of a number)"},
        BrokenCase{
            "call argument beyond an integer",
            R"({ "objects": [ { "name": "E", "components": [ { "type": "Everything", "required": 1 },
                        { "type": "Caller", "onStartCalls": [ { "target": "E", "call": "SetCount", "arg": 1e12 } ] } ] } ] })",
            R"(Broken: object "E": component "Caller": field "onStartCalls": a call's "arg" is an integer or a text)"},
        BrokenCase{
            "number outside its range",
            R"({ "objects": [ { "name": "E", "components": [
                        { "type": "Everything", "required": 1, "level": 11 } ] } ] })",
            R"(Broken: object "E": component "Everything": field "level": 11 is outside 0 to 10)"},
        BrokenCase{
            "text outside its choices",
            R"({ "objects": [ { "name": "E", "components": [
                        { "type": "Everything", "required": 1, "mood": "grumpy" } ] } ] })",
            R"(Broken: object "E": component "Everything": field "mood": expected one of "calm", "wild", not "grumpy")"},
        // The loader's own forms are not for files.
        BrokenCase{"the loader's file key",
                   R"({ "objects": [ { "name": "E", "$file": "elsewhere.json" } ] })",
                   R"(Broken: "$file" is the loader's own key and cannot be written in a file)"},
        BrokenCase{"a live object's handle",
                   R"({ "objects": [ { "name": "E", "components": [
                        { "type": "Everything", "required": 1, "target": { "$object": 4097 } } ] } ] })",
                   R"(Broken: "$object" is the loader's own key and cannot be written in a file)"},
        // Every path names one object.
        BrokenCase{"name with a slash", R"({ "objects": [ { "name": "Canvas/Play" } ] })",
                   R"(Broken: object "Canvas/Play": a name cannot hold "/")"},
        BrokenCase{"name with a NUL", R"({ "objects": [ { "name": "Can\u0000vas" } ] })",
                   R"(Broken: object "Can\0vas": a name cannot hold a NUL character)"},
        BrokenCase{
            "siblings of one name",
            R"({ "objects": [ { "name": "Road", "children": [ { "name": "Edge" }, { "name": "Edge" } ] } ] })",
            R"(Broken: object "Road/Edge": another object next to it has the same name (a path must name one object))"},
        BrokenCase{
            "roots of one name", R"({ "objects": [ {}, { "name": "Sun" }, {} ] })",
            R"(Broken: object "GameObject": another object next to it has the same name (a path must name one object))"},
        // What the game would only have warned about while running.
        BrokenCase{
            "unknown mesh",
            R"({ "objects": [ { "name": "M", "components": [ { "type": "MeshRenderer", "mesh": "cube" } ] } ] })",
            R"(Broken: object "M": component "MeshRenderer": field "mesh": expected one of "box", "sphere", "cylinder", "capsule", "cone", "torus", "ramp", "plane", not "cube")"},
        BrokenCase{
            "unknown clearFlags",
            R"({ "objects": [ { "name": "C", "components": [ { "type": "Camera", "clearFlags": "skybox" } ] } ] })",
            R"(Broken: object "C": component "Camera": field "clearFlags": expected one of "sky", "color", "depth", not "skybox")"},
        BrokenCase{"unknown settings key", R"({ "settings": { "wind": 3 }, "objects": [] })",
                   R"(Broken: settings: wind: unknown (fog, light or sky))"},
        BrokenCase{"unknown key in a settings group",
                   R"({ "settings": { "fog": { "start": 1, "far": 9 } }, "objects": [] })",
                   R"(Broken: settings: fog.far: unknown key)"},
        BrokenCase{"fog that is no object", R"({ "settings": { "fog": true }, "objects": [] })",
                   R"(Broken: settings: fog: expected an object)"},
        BrokenCase{
            "sky of the wrong type", R"({ "settings": { "sky": { "top": 3 } }, "objects": [] })",
            R"(Broken: settings: sky.top: expected a colour: [r, g, b], [r, g, b, a] or "#rrggbb")"},
        // Fields that size work keep to their ranges.
        BrokenCase{
            "field of view",
            R"({ "objects": [ { "name": "C", "components": [ { "type": "Camera", "fieldOfView": 500 } ] } ] })",
            R"(Broken: object "C": component "Camera": field "fieldOfView": 500 is outside 1 to 179)"},
        BrokenCase{
            "particle count",
            R"({ "objects": [ { "name": "P", "components": [ { "type": "ParticleSystem", "maxParticles": 50000000 } ] } ] })",
            R"(Broken: object "P": component "ParticleSystem": field "maxParticles": 50000000 is outside 0 to 10000)"},
        BrokenCase{
            "font size",
            R"({ "objects": [ { "name": "T", "components": [ { "type": "Text", "fontSize": 100000 } ] } ] })",
            R"(Broken: object "T": component "Text": field "fontSize": 100000 is outside 1 to 512)"},
        BrokenCase{
            "mass",
            R"({ "objects": [ { "name": "B", "components": [ { "type": "Rigidbody", "mass": -5 } ] } ] })",
            R"(Broken: object "B": component "Rigidbody": field "mass": -5 is outside 0.001 to 1000000)"},
        BrokenCase{
            "collider size",
            R"({ "objects": [ { "name": "B", "components": [ { "type": "BoxCollider", "size": [1, 1e9, 1] } ] } ] })",
            R"(Broken: object "B": component "BoxCollider": field "size": 1000000000.0 is outside 0 to 100000)"},
        // Errors in an override name the file that wrote it.
        BrokenCase{
            "field an override wrote",
            R"({ "objects": [ { "name": "Turrets", "children": [ { "template": "turret", "name": "T",
                        "components": [ { "type": "Everything", "speed": "fast" } ] } ] } ] })",
            R"(Broken: object "Turrets/T": component "Everything": field "speed": expected a number)"},
        BrokenCase{"object key an override wrote",
                   R"({ "objects": [ { "template": "turret", "name": "T", "layer": 99 } ] })",
                   R"(Broken: object "T": "layer" must be an integer from 0 to 31)"},
        BrokenCase{
            "component an override added",
            R"({ "objects": [ { "template": "turret", "name": "T", "components": [
                        { "type": "Everything" }, { "type": "HookRecorder", "label": 5 } ] } ] })",
            R"(Broken: object "T": component "HookRecorder": field "label": expected a text)"},
        BrokenCase{
            "child an override changed",
            R"({ "objects": [ { "template": "turret", "name": "T", "children": [ { "name": "Barrel",
                        "components": [ { "type": "HookRecorder", "label": 3 } ] } ] } ] })",
            R"(Broken: object "T/Barrel": component "HookRecorder": field "label": expected a text)"},
        BrokenCase{
            "template's own field beside an override",
            R"({ "objects": [ { "template": "cracked", "name": "C", "components": [
                        { "type": "Everything", "speed": 2 } ] } ] })",
            R"(templates/cracked.json: object "C": component "Everything": field "count": expected an integer)"},
        // Nesting is bounded before anything walks it.
        BrokenCase{
            "template that grows without end", R"({ "objects": [ { "template": "tower" } ] })",
            R"(templates/tower.json: object "Storey": objects nest deeper than 256 levels)"}),
    NamedByPrintTo());

// Asks only for some SceneError with a message, not for its wording. These documents have the
// wrong JSON kind or value in a place where the loader expects another, such as a number for a
// name or an object for a list, where an unchecked access in the JSON library would throw its own
// exception.
TEST_F(SceneFiles, OddShapesAreReportedNotCrashedOn) {
    const char* odd[] = {
        R"({ "objects": [ { "name": 5 } ] })",
        R"({ "objects": [ 7 ] })",
        R"({ "objects": {} })",
        R"([1, 2])",
        R"({ "objects": [ { "name": "E", "components": [ { "type": "Everything", "required": 1,
             "targets": [ { "$object": "x" } ] } ] } ] })",
        R"({ "objects": [ { "template": "turret", "components": [ { "type": 5 } ] } ] })",
        R"({ "objects": [ { "name": "E", "layer": 40 } ] })",
        R"({ "objects": [ { "name": "E", "children": "none" } ] })",
    };
    // The same game takes all the documents in turn, so a failed load must also leave the loader
    // fit for the next one.
    for (const char* doc : odd)
        EXPECT_NE(errorOf(doc), "") << doc;
}

TEST_F(SceneFiles, NestingIsBoundedWithoutRunningOutOfStack) {
    // Far deeper than any stack would survive if it were walked by recursion.
    const std::string lists = R"({ "objects": [ )" + std::string(200000, '[');
    // The text breaks off after its brackets and is no valid JSON. Getting the depth message
    // instead of a syntax error shows that the limit acts before the missing end is noticed.
    EXPECT_EQ(errorOf(lists), "Broken: nests deeper than 512 levels of lists and objects");

    std::string objects = R"({ "name": "Top" })";
    // Wraps from the inside out: 250 parents around "Top" make 251 levels of objects, just under
    // the limit of 256. In JSON a parent costs two levels, its object and its list, so the
    // document reaches 2 + 500 + 1 = 503 levels, under the other limit of 512. Raising the count
    // by five or more would break one of the two.
    for (int i = 0; i < 250; ++i)
        objects = R"({ "name": "L", "children": [ )" + objects + " ] }";
    EXPECT_EQ(errorOf(R"({ "objects": [ )" + objects + " ] }"), "");
    // Equal names are allowed here because no two of these objects are siblings, so a path still
    // names one object.
    EXPECT_NE(game.engine().find("L/L/L/L"), nullptr);
}

TEST_F(SceneFiles, OddTemplateNamesAreNoTemplates) {
    const std::string longName(5000, 'a');
    // "../scenes/Big" leads to a scene that other tests load by name. Joining the name to the
    // template folder unchecked could therefore find a real file. The long name is beyond what
    // common file systems accept.
    for (const std::string& name : {longName, std::string("../scenes/Big"), std::string("a/b"),
                                    std::string("tab\there"), std::string("..")}) {
        // The extra pair of braces makes "objects" a list with one object in it. Going through
        // dump() escapes the tab, which may not stand raw inside a JSON string; the error then has
        // to show the name unescaped again.
        const nlohmann::json scene = {{"objects", {{{"name", "T"}, {"template", name}}}}};
        EXPECT_EQ(errorOf(scene.dump()), "Broken: object \"T\": no template named \"" + name + "\"")
            << name;
        // Building by name answers an unknown template with null, where loading a scene throws.
        EXPECT_EQ(instantiate(TemplateRef{name}, {}, glm::quat(1, 0, 0, 0)), nullptr);
    }
}

// Names the file system cannot take, or paths to what is no file, are no scene: a clear error,
// never an exception of the file system's own.
TEST_F(SceneFiles, OddSceneNamesAndPathsAreNoScenes) {
    // Opening a pipe to read blocks until someone writes to it, and nobody does here. The loader
    // has to see that it is no regular file before opening it, or the test would hang.
    const std::string fifo = game.dataDir() + "/pipe.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The explicit length on "Big" keeps the NUL and the characters after it. Without it the
    // string would end at the NUL and name a scene that does load. The last two entries are
    // folders that exist, so a check for existence alone would not reject them.
    const std::string cases[] = {std::string(5000, 'x'),
                                 std::string(5000, 'x') + ".json",
                                 std::string("Big\0.json", 8),
                                 fifo,
                                 game.dataDir(),
                                 fixturePath("assets/templates")};
    for (const std::string& name : cases) {
        // ADD_FAILURE records a wrongly accepted name and lets the loop go on to the next. A
        // std::filesystem exception is not caught here and would fail the test.
        try {
            game.engine().scenes().loadNow(name);
            ADD_FAILURE() << "loaded " << name;
        } catch (const SceneError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("no scene named", 0), 0u) << e.what();
        }
    }
}

TEST_F(SceneFiles, BindingsCallTheirOperationWithItsArgument) {
    game.loadJson(
        R"({ "objects": [ { "name": "E", "components": [ { "type": "Everything", "required": 1 },
        { "type": "Caller", "onStartCalls": [ { "target": "E", "call": "Ping" },
          { "target": "E", "call": "SetCount", "arg": 9 }, { "target": "E", "call": "Say", "arg": "hi" } ] } ] } ] })");
    // The calls belong to the start of the Caller, so a frame has to run before their effects are
    // read.
    game.frames(1);
    Everything& e = game.component<Everything>("E");
    // The two logged calls keep the order of the document. SetCount leaves no entry in this list;
    // its effect is the count of 9 below.
    EXPECT_EQ(e.calls, (std::vector<std::string>{"Ping", "Say hi"}));
    EXPECT_EQ(e.count, 9);
}

TEST_F(SceneFiles, EveryObjectOffersSetActiveToBindings) {
    // Panel and Hidden carry no components at all, so the operation must come from the object
    // itself. The argument is an integer used as a switch: 0 hides and 1 shows.
    game.loadJson(R"({ "objects": [ { "name": "Panel" }, { "name": "Hidden", "active": false },
        { "name": "Buttons", "components": [ { "type": "Caller", "onStartCalls": [
          { "target": "Panel", "call": "SetActive", "arg": 0 },
          { "target": "Hidden", "call": "SetActive", "arg": 1 } ] } ] } ] })");
    game.frames(1);
    EXPECT_FALSE(game.find("Panel").activeSelf());
    EXPECT_TRUE(game.find("Hidden").activeSelf());
}

TEST_F(SceneFiles, TemplatesExpandWithTheirOverridesAndInnerReferences) {
    game.loadFixture("assets/scenes/Arena.json");
    // Left and Right come from one template. Right replaces the title but has the same speed of
    // 2.5 as Left, so an override is merged field by field and does not replace the whole
    // component.
    Everything& left = game.component<Everything>("Turrets/Left");
    Everything& right = game.component<Everything>("Turrets/Right");
    EXPECT_EQ(left.title, "base");
    EXPECT_FLOAT_EQ(left.speed, 2.5f);
    EXPECT_EQ(left.target.get(), &game.find("Turrets/Left/Barrel"));  // relative to the instance
    EXPECT_EQ(right.target.get(), &game.find("Ground"));              // the override's scene path
    EXPECT_EQ(right.title, "overridden");
    EXPECT_FLOAT_EQ(right.speed, 2.5f);
    // The same path inside the template has to lead to a different Barrel in each instance, here
    // the one under Right.
    EXPECT_EQ(right.recorder.get()->gameObject().path(), "Turrets/Right/Barrel");
    EXPECT_EQ(game.find("Turrets/Right/Barrel").transform().localScale(), glm::vec3(2));
    EXPECT_EQ(game.find("Turrets/Right/Barrel").transform().localPosition(), glm::vec3(0, 1, 0));
    EXPECT_NE(game.engine().find("Turrets/Right/Flag"), nullptr);
    EXPECT_EQ(game.find("Turrets/Right").tag(), "turret");
    // Scene settings can be read back as JSON after the load, so the number is compared through
    // its keys.
    EXPECT_EQ(game.engine().activeScene().settings()["fog"]["end"], 200);
}

TEST_F(SceneFiles, ACopyKeepsEveryKindOfField) {
    game.loadJson(kEveryKind);
    const Everything& e = game.component<Everything>("E");
    // Copies the live object, not the document, so the values below have to survive without the
    // JSON they came from.
    GameObject& copy = instantiate(game.find("E"));
    const Everything& c = *copy.getComponent<Everything>();
    EXPECT_NE(&c, &e);
    EXPECT_EQ(c.required, e.required);
    EXPECT_EQ(c.count, e.count);
    EXPECT_EQ(c.speed, e.speed);
    EXPECT_EQ(c.flag, e.flag);
    EXPECT_EQ(c.title, e.title);
    EXPECT_EQ(c.offset, e.offset);
    // For unit quaternions a dot product of 1 means the same rotation, and the tolerance allows
    // for rounding.
    EXPECT_NEAR(glm::dot(c.turn, e.turn), 1.0f, 1e-6f);
    EXPECT_EQ(c.tint, e.tint);
    EXPECT_EQ(c.target, e.target);
    // Rec and Rec2 lie outside the copied object, so the copy has to refer to the very same
    // components as the original. References to objects inside a copied tree behave differently,
    // as the next test shows.
    EXPECT_EQ(c.recorder.get(), e.recorder.get());
    EXPECT_EQ(c.numbers, e.numbers);
    EXPECT_EQ(c.turns.size(), e.turns.size());
    EXPECT_EQ(c.targets, e.targets);
    EXPECT_EQ(c.recorders[0].get(), e.recorders[0].get());
    EXPECT_EQ(c.prefab.name, e.prefab.name);
    EXPECT_EQ(copy.layer(), 5);
    EXPECT_EQ(copy.transform().localScale(), glm::vec3(2));
}

TEST_F(SceneFiles, InstantiateCopiesATreeAndRepointsInnerReferences) {
    game.loadFixture("assets/scenes/Arena.json");
    GameObject& original = game.find("Turrets/Right");
    GameObject& copy = instantiate(original, {0, 0, 50}, glm::quat(1, 0, 0, 0));
    Everything& e = *copy.getComponent<Everything>();
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(e.title, "overridden");
    EXPECT_EQ(e.target.get(), &game.find("Ground"));  // outside the copy: unchanged
    // Ends the test here if the reference was lost, since the next lines look through it.
    ASSERT_TRUE(e.recorder);
    EXPECT_EQ(&e.recorder->gameObject(), copy.findChild("Barrel"));  // inside: into the copy
    // Guards against a copy that shares the original's Barrel: moving or destroying one turret
    // would then affect the other.
    EXPECT_NE(e.recorder.get(), original.getComponent<Everything>()->recorder.get());
    // The position given to instantiate replaces the one the original had.
    EXPECT_EQ(copy.transform().position(), glm::vec3(0, 0, 50));
    EXPECT_EQ(copy.findChild("Barrel")->transform().localScale(), glm::vec3(2));
    EXPECT_TRUE(copy.activeInHierarchy());
}

TEST_F(SceneFiles, InstantiateATemplateByName) {
    game.loadJson(R"({ "objects": [] })");
    // Drops entries left by earlier loads, so the comparison below sees only what building the
    // turret causes.
    hookLog().clear();
    GameObject* made = instantiate(TemplateRef{"turret"}, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getComponent<Everything>()->target.get(), made->findChild("Barrel"));
    // No frame runs between the call and this check. Creation and enabling, in that order,
    // therefore happen inside instantiate, before it returns.
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"barrel:create", "barrel:enable"}));
    // Unlike a scene with a bad template name, this does not throw: the caller gets null and the
    // reason goes to the log.
    EXPECT_EQ(instantiate(TemplateRef{"nothing"}, {}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(game.logged("error: no template named \"nothing\""));
}

TEST_F(SceneFiles, AsyncLoadRisesToNineTenthsThenSwitchesAtAFrameEnd) {
    game.loadJson(
        R"({ "objects": [ { "name": "Old", "components": [ { "type": "HookRecorder", "label": "old" } ] } ] })",
        "Old");
    game.engine().scenes().buildBudgetPerFrame = 3;  // ten objects: four frames of building
    std::shared_ptr<AsyncLoad> load = game.engine().scenes().loadAsync("Big");
    std::vector<float> seen;
    // The cap of 600 frames turns a load that never finishes into a failure at the ASSERT below
    // instead of an endless loop.
    for (int i = 0; i < 600 && !load->isDone(); ++i) {
        game.frames(1);
        // Asked again because the frame just run may have been the one that switched scenes. While
        // the load is pending, the old scene must still be the active one.
        if (!load->isDone()) {
            seen.push_back(load->progress());
            EXPECT_EQ(game.engine().activeScene().name(), "Old");
        }
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(game.engine().activeScene().name(), "Big");
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // The last value seen before the switch. Progress stops at 0.9 and reaches 1 only once the new
    // scene is active.
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    // At least two values must lie strictly between 0 and 0.9. A loader that built all objects in
    // a single frame would jump past them.
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 0.9f; }),
              1);
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_NE(game.engine().find("Root/I"), nullptr);
}

TEST_F(SceneFiles, TheOldSceneRunsItsWholeLastFrame) {
    game.loadJson(
        R"({ "objects": [ { "name": "Old", "components": [ { "type": "HookRecorder", "label": "old" } ] } ] })",
        "Old");
    std::shared_ptr<AsyncLoad> load = game.engine().scenes().loadAsync("Big");
    while (!load->isDone()) {
        // Clearing before each frame leaves only the entries of the frame in which the switch took
        // place.
        hookLog().clear();
        game.frames(1);
    }
    // Removes all step entries, so the comparison does not depend on whether or how often a step
    // ran in that frame.
    std::erase(hookLog(), "old:step");
    // The switch waits for the end of the frame: update and late update still run, and only then
    // is the old object disabled and destroyed.
    EXPECT_EQ(hookLog(),
              (std::vector<std::string>{"old:update", "old:late", "old:disable", "old:destroy"}));
}

TEST_F(SceneFiles, ASceneNameThatDoesNotExistLogsAndKeepsTheSceneRunning) {
    game.loadJson(R"({ "objects": [ { "name": "Here" } ] })", "Here");
    // Unlike loadNow, which throws for an unknown name, this hands back a load that never becomes
    // done and writes the reason to the log.
    std::shared_ptr<AsyncLoad> load = game.engine().scenes().loadAsync("Nowhere");
    game.frames(10);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(game.engine().activeScene().name(), "Here");
    EXPECT_TRUE(game.logged("error: Scene 'Nowhere' couldn't be loaded: there is no such scene"));
}

TEST_F(SceneFiles, ABrokenSceneInTheBackgroundLogsAndKeepsTheSceneRunning) {
    game.loadJson(R"({ "objects": [ { "name": "Here" } ] })", "Here");
    // A file path is accepted here as well as a scene name. The file exists, so the load begins
    // and fails on its content.
    std::shared_ptr<AsyncLoad> load =
        game.engine().scenes().loadAsync(fixturePath("broken_scene.json"));
    // The fault may surface some frames after the request, so frames run until it does, with a cap
    // against an endless loop.
    for (int i = 0; i < 600 && !load->failed(); ++i)
        game.frames(1);
    EXPECT_TRUE(load->failed());
    EXPECT_EQ(game.engine().activeScene().name(), "Here");
    // Calling back() on an empty log would be undefined behaviour, so the test stops first.
    ASSERT_FALSE(game.log().empty());
    EXPECT_NE(game.log().back().find("unknown component type \"NoSuchThing\""), std::string::npos);
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// The lines of a type listing from "TYPE used=" up to the next type.
std::string listingOf(const std::string& listing, const std::string& type) {
    // A type's line starts the listing or follows a newline, so "Camera" does not find
    // "CarCamera"; in the padded text the newline stands where the line starts in the listing.
    const std::size_t start = ("\n" + listing).find("\n" + type + " used=");
    // A type that is not listed gives an empty text, which callers have to tell apart from a type
    // with no uses.
    if (start == std::string::npos) return "";
    std::size_t end = start;
    // The first pass takes the type's own line, the later ones its indented field lines. In "A
    // used=0\n  x\nB used=1\n" the end moves to 9, where a space follows, then to 13, where "B"
    // stops the loop; the first 13 characters are returned. It relies on lines ending with a
    // newline: a failed search would turn the end back to 0.
    do {
        end = listing.find('\n', end) + 1;
    } while (end < listing.size() && listing[end] == ' ');
    return listing.substr(start, end - start);
}

TEST(TypeListing, NamesEachFieldWithItsTypeRangeAndDefaultAndCountsTheObjectsUsingIt) {
    TestGame game(fixturePath("assets"));
    registerTestTypes(game.types());
    const std::string listing = listComponentTypes(game.types(), game.engine().scenes());
    const std::string everything = listingOf(listing, "Everything");
    // Two turrets of the fixture arena, each from the template: the template is counted where
    // it is used, and once more among the templates, with the other fixture template using it.
    EXPECT_TRUE(everything.starts_with("Everything used=2 templates=2\n")) << everything;
    // The lines keep their two leading spaces, and their newline makes sure that nothing follows
    // the default. A reference shows the type it needs, a bounded number its range and a required
    // field the word "required" in place of a default.
    for (const char* line :
         {"  count integer default=0\n", "  speed number default=0.0\n",
          "  turn rotation default=[0.0,0.0,0.0,1.0]\n", "  recorder HookRecorder default=null\n",
          "  recorders list<HookRecorder> default=[]\n", "  prefab template default=\"\"\n",
          "  required integer required\n", "  level integer range=0..10 default=0\n",
          "  mood text choices=calm|wild default=\"calm\"\n"})
        EXPECT_NE(everything.find(line), std::string::npos) << line << everything;
    // The two uses fit one recorder in each of the two turrets. The template's own recorder is
    // counted apart from them.
    EXPECT_TRUE(listingOf(listing, "HookRecorder").starts_with("HookRecorder used=2 templates=1\n"));
    // A registered type that no scene uses is still listed, with zeros. Comparing the whole text
    // also shows that it has no other fields.
    EXPECT_EQ(listingOf(listing, "Caller"), "Caller used=0 templates=0\n  onStartCalls calls default=[]\n");
}

TEST(TypeListing, TheShippedScenesUseTheirEngineTypes) {
    TestGame game;
    const std::string listing = listComponentTypes(game.types(), game.engine().scenes());
    for (const char* type : {"Camera", "MeshRenderer", "Button", "Text", "Canvas", "BoxCollider"}) {
        const std::string lines = listingOf(listing, type);
        // Checked first because an empty text would pass the next line, as it does not start with
        // "used=0" either.
        ASSERT_FALSE(lines.empty()) << type;
        EXPECT_FALSE(lines.starts_with(std::string(type) + " used=0")) << lines;
    }
    // The text stops before the end of the line, so whatever follows the choices, such as the
    // default, is left open here.
    EXPECT_NE(listingOf(listing, "MeshRenderer")
                  .find("  mesh text choices=box|sphere|cylinder|capsule|cone|torus|ramp|plane"),
              std::string::npos);
    EXPECT_NE(listingOf(listing, "Camera").find("  fieldOfView number range=1..179 default=60.0"),
              std::string::npos);
    // The flying vehicles are made from templates at take-off: their parts count there.
    const std::string plane = listingOf(listing, "PlaneMovement");
    EXPECT_TRUE(plane.starts_with("PlaneMovement used=0 templates=")) << plane;
    // The space and the newline pin the whole number: a count of 10 would not match this text, so
    // only a count of exactly zero fails.
    EXPECT_EQ(plane.find(" templates=0\n"), std::string::npos) << plane;
}

}  // namespace
}  // namespace sky::test
