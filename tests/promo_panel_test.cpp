/*
 * Tests the promotion panel from web request to drawn icon: a PromoServer answers, the panel's
 * handler caches a JSON descriptor and its icons in the data folder, and one app is shown with a
 * button that opens its store page. Most tests prepare server and folder, launch a scene, run
 * frames until the web requests are done, then check files, log, request counts and sprite. The
 * handlers' `_updatesChecked` and `configFileUrlOverride` are static and outlive a game, so they
 * must be set before a launch. Other tests take the parser, store links, file replacement and HTTP
 * limit alone, and the last runs the built executable.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "platform/device/device_services.h"
#include "platform/net/data_files.h"
#include "platform/net/http_client.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/bitmap.h"
#include "platform/render/runtime_sprites.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "promo/cross_promo_descriptor.h"
#include "promo/promo_panel_handler.h"
#include "support/game_process.h"
#include "support/promo_server.h"
#include "support/test_game.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// Tests run in parallel processes: each keeps its own files.
std::string uniqueTempPath(const std::string& name) {
    // The process id separates processes and the counter separates calls within one, so asking
    // twice for "icon.png" gives two paths.
    static int count = 0;
    return (fs::temp_directory_path() / ("skyshift-promo-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(++count) + "-" + name))
        .string();
}

// A small PNG of one colour, as an icon server sends it.
std::string pngBytes(int width, int height, std::uint8_t red) {
    Bitmap image{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        image.rgba.insert(image.rgba.end(), {red, 40, 200, 255});
    // writePng writes to a path, so the bytes take a detour through a file that is removed again.
    // Reading it back must succeed, as the optional is dereferenced unchecked.
    const std::string path = uniqueTempPath("icon.png");
    writePng(path, image);
    std::string bytes = *readFileUpTo(path, 1 << 24);
    fs::remove(path);
    return bytes;
}

// A file that cannot be read gives "<missing>", which differs from the expected contents and shows
// up in the failure message.
std::string fileText(const std::string& path) {
    return readFileUpTo(path, 1 << 24).value_or("<missing>");
}

// A descriptor of `apps` apps whose icons the server holds at /icon<i>.png.
std::string descriptor(const PromoServer& server, const std::string& version, int apps,
                       const std::string& idPrefix = "com.maker.app") {
    std::string list;
    // A comma goes before each entry but the first. `version` is pasted in as it is right after
    // the opening brace, so it must be empty or end in a comma: `"Version": 5, ` with two apps
    // gives {"Version": 5, "AppsList-Android": [{...},{...}]}.
    for (int i = 0; i < apps; ++i)
        list += std::string(i ? "," : "") + R"({"AppTitle": "App )" + std::to_string(i) +
                R"(", "IconUrl": ")" + server.url("/icon" + std::to_string(i) + ".png") +
                R"(", "Id": ")" + idPrefix + std::to_string(i) + "\"}";
    return "{" + version + R"("AppsList-Android": [)" + list + "]}";
}

// `type` picks the handler class, so the same scene serves both kinds of panel. The handler finds
// the icon and button by the paths given here, and the icon starts with the sprite "placeholder",
// which tests look for when no icon could be loaded.
std::string panelScene(const std::string& url,
                       const std::string& type = "SelfCrossPromotionHandler") {
    return R"({ "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Icon", "components": [ { "type": "RectTransform" },
            { "type": "Image", "sprite": "placeholder" } ] },
        { "name": "Get", "components": [ { "type": "RectTransform" }, { "type": "Image" },
            { "type": "Button" } ] } ] },
      { "name": "Promo", "components": [ { "type": ")" +
           type + R"(", "logOn": true,
          "configFileUrl": ")" +
           url + R"(", "PromoImage": "Canvas/Icon", "PlayBtn": "Canvas/Get" } ] } ] })";
}

// Frames run until `done` holds (the web requests are real, so real time passes too).
void runUntil(TestGame& game, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // At least one frame runs before `done` is first asked, so a condition that already holds
    // before the scene has started does not end the wait at once.
    do {
        game.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (!done() && std::chrono::steady_clock::now() < deadline);
    // A fatal failure here leaves only this helper; the calling test goes on to its own checks.
    ASSERT_TRUE(done()) << "the panel never settled";
}

// In a scene of the panel alone: until every routine has ended.
void settle(TestGame& game) {
    // This fits a scene where the panel's routines are the only ones. The tests on the shipped
    // main menu wait for a log line instead.
    runUntil(game, [&game] { return game.engine().routines().runningCount() == 0; });
}

// A server, and a game launched against it. The server is declared first, so it is destroyed last
// and is still there while the game shuts down.
struct PromoRun {
    PromoServer server;
    std::unique_ptr<TestGame> game;

    PromoRun() {
        // Icons 0 to 3 get red values 0, 60, 120 and 180, so the red of a cached file or a drawn
        // pixel tells which icon it is. Tests may serve something else at the same path
        // afterwards.
        for (int i = 0; i < 4; ++i)
            server.serve("/icon" + std::to_string(i) + ".png",
                         pngBytes(8, 8, std::uint8_t(60 * i)));
    }

    // A launch of the panel's scene with the data folder as `prepare` leaves it.
    void launch(const std::string& path = "/promo.json",
                const std::function<void(const std::string&)>& prepare = {},
                DevicePlatform platform = DevicePlatform::Android) {
        // The flag is static: left true by an earlier game in this process, it would keep this
        // launch from downloading anything.
        SelfCrossPromotionHandler::_updatesChecked = false;
        game = std::make_unique<TestGame>("", prepare);
        // Set before the scene loads, so the panel knows its platform from its first frame on. The
        // platform decides which form of store link the button opens.
        game->engine().device().setPlatform(platform);
        game->loadJson(panelScene(server.url(path)));
        settle();
    }
    // The name of the namespace is needed because this member hides the free function it calls.
    void settle() { test::settle(*game); }
    SelfCrossPromotionHandler& handler() {
        return game->component<SelfCrossPromotionHandler>("Promo");
    }
    Image& icon() { return game->component<Image>("Canvas/Icon"); }
    std::string cacheFile() const { return game->dataDir() + "/Morvane_SelfCrossPromo.json"; }
    std::string iconFile(int i) const {
        return game->dataDir() + "/SelfCrossPromo_" + std::to_string(i) + ".png";
    }
};

// A data folder holding an accepted descriptor of version 5 with three apps and their icons.
struct CachedState {
    std::string descriptor;
    std::string icon;
    // Called with the data folder, which lets a CachedState be passed as the `prepare` of a
    // launch. It writes icons 0 to 2 whatever the descriptor lists, all with the same bytes.
    void operator()(const std::string& dir) const {
        replaceFile(dir + "/Morvane_SelfCrossPromo.json", descriptor);
        for (int i = 0; i < 3; ++i)
            replaceFile(dir + "/SelfCrossPromo_" + std::to_string(i) + ".png", icon);
    }
};

TEST(CrossPromotion, FirstLaunchAcceptsAnyVersionCachesTheDescriptorAndFetchesEveryIcon) {
    // A negative, a positive and an absent version: with no cache to compare with, each is
    // accepted.
    for (const char* version : {R"("Version": -3, )", R"("Version": 7, )", ""}) {
        SCOPED_TRACE(version);
        PromoRun run;
        const std::string text = descriptor(run.server, version, 3);
        run.server.serve("/promo.json", text);
        run.launch();
        EXPECT_TRUE(run.game->logged("SelfCrossPromo: First time file load"));
        EXPECT_EQ(fileText(run.cacheFile()), text);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(fileText(run.iconFile(i)), pngBytes(8, 8, std::uint8_t(60 * i)));
        const auto& shown = run.handler();
        ASSERT_TRUE(shown._currentDesc);
        EXPECT_EQ(shown._currentDesc->AppsCount, 3);
        // The app shown is drawn at random, so the checks follow the drawn index instead of
        // expecting a fixed app.
        EXPECT_EQ(shown.id, "com.maker.app" + std::to_string(shown.randomNumberofApps));
        EXPECT_EQ(run.icon().sprite,
                  "data:SelfCrossPromo_" + std::to_string(shown.randomNumberofApps));
        unsigned v = 0;
        const Bitmap* sprite = runtimeSprite(run.icon().sprite, v);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->width, 8);
        // Ties the pixels to the drawn app: for index 2 the red must be 120.
        EXPECT_EQ(int(sprite->pixel(0, 0)[0]), 60 * shown.randomNumberofApps);
    }
}

TEST(CrossPromotion, OnlyAHigherVersionReplacesTheCache) {
    struct Case {
        const char* name;
        const char* version;
        int apps;
        bool accepted;
    };
    // The cached descriptor has version 5, so only 6 may replace it. The app counts differ from
    // the cached three to show that the length of the list has no say.
    const Case cases[] = {
        {"same version, other list", R"("Version": 5, )", 1, false},
        {"lower version", R"("Version": 4, )", 4, false},
        {"no version reads 0", "", 2, false},
        {"higher version with fewer apps", R"("Version": 6, )", 2, true},
    };
    // Its size and its red of 250 match none of the server's icons, so an old file cannot be taken
    // for a downloaded one.
    const std::string oldIcon = pngBytes(4, 4, 250);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromoRun run;
        const std::string cached = descriptor(run.server, R"("Version": 5, )", 3, "com.old.app");
        const std::string fresh = descriptor(run.server, c.version, c.apps);
        run.server.serve("/promo.json", fresh);
        run.launch("/promo.json", CachedState{cached, oldIcon});
        EXPECT_EQ(run.server.hits("/promo.json"), 1);
        if (!c.accepted) {
            EXPECT_TRUE(run.game->logged("SelfCrossPromo: Downloaded version is not new."));
            EXPECT_EQ(fileText(run.cacheFile()), cached);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(fileText(run.iconFile(i)), oldIcon);
            // All three old icons are in the folder, so a refused descriptor must not cause a
            // single icon request.
            EXPECT_EQ(run.server.hits("/icon0.png"), 0);
            EXPECT_TRUE(run.handler().id.starts_with("com.old.app"));
            continue;
        }
        EXPECT_EQ(fileText(run.cacheFile()), fresh);
        EXPECT_EQ(fileText(run.iconFile(0)), pngBytes(8, 8, 0));
        EXPECT_EQ(fileText(run.iconFile(1)), pngBytes(8, 8, 60));
        // Version 6 lists two apps. The old icon at index 2 belongs to no app any more and must be
        // deleted, while 0 and 1 are overwritten.
        EXPECT_FALSE(fs::exists(run.iconFile(2)));
        EXPECT_EQ(run.handler()._currentDesc->Version, 6);
        EXPECT_TRUE(run.handler().id.starts_with("com.maker.app"));
    }
}

TEST(CrossPromotion, TheAndroidListIsReadAndTheIosListIgnored) {
    PromoRun run;
    // The iOS list comes first and points at icons 2 and 3, so reading it would show up as
    // requests for those two.
    const std::string text = R"({"Version": 2, "AppsList-iOS": [
        {"AppTitle": "I", "IconUrl": ")" +
                             run.server.url("/icon2.png") + R"(", "Id": "id1600000001"},
        {"AppTitle": "J", "IconUrl": ")" +
                             run.server.url("/icon3.png") + R"(", "Id": "id1600000002"}],
      "AppsList-Android": [{"AppTitle": "A", "IconUrl": ")" +
                             run.server.url("/icon0.png") + R"(", "Id": "com.maker.flyer"}]})";
    run.server.serve("/promo.json", text);
    run.launch();
    ASSERT_TRUE(run.handler()._currentDesc);
    EXPECT_EQ(run.handler()._currentDesc->AppsCount, 1);
    EXPECT_EQ(run.handler().id, "com.maker.flyer");
    EXPECT_EQ(run.server.hits("/icon2.png") + run.server.hits("/icon3.png"), 0);
    run.game->click("Canvas/Get");
    EXPECT_TRUE(run.game->logged("open link: market://details?id=com.maker.flyer"));
}

TEST(CrossPromotion, AFailedOrUnusableDownloadKeepsTheCacheAndShowsTheCachedApps) {
    struct Case {
        const char* name;
        // Sets what the server answers for /promo.json. The "nothing there" case sets nothing,
        // which gives a 404.
        std::function<void(PromoServer&)> answer;
        const char* logged;
    };
    // The wrong list and the huge body both claim version 9, above the cached 5, so it is their
    // shape and size that get them refused, not their version.
    const Case cases[] = {
        {"server error", [](PromoServer& s) { s.serve("/promo.json", "oops", 500); },
         "error: SelfCrossPromo: WWW error: HTTP 500"},
        {"nothing there", [](PromoServer&) {}, "error: SelfCrossPromo: WWW error: HTTP 404"},
        {"garbage", [](PromoServer& s) { s.serve("/promo.json", "<html>\x01\xff"); },
         "error: SelfCrossPromo: Error parsing downloaded descriptor file"},
        {"a list that is no list",
         [](PromoServer& s) { s.serve("/promo.json", R"({"Version": 9, "AppsList-Android": 3})"); },
         "error: SelfCrossPromo: Error parsing downloaded descriptor file"},
        {"huge chunked body",
         [](PromoServer& s) {
             // The padding alone is 400 * 1024 = 409600 bytes, past the limit of 262144, in JSON
             // that is otherwise well formed.
             s.serveChunked("/promo.json",
                            "{\"Version\": 9, \"x\": \"" + std::string(400 * 1024, 'a') + "\"}");
         },
         "error: SelfCrossPromo: WWW error: the answer is larger than 262144 bytes"},
    };
    const std::string oldIcon = pngBytes(4, 4, 250);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromoRun run;
        const std::string cached = descriptor(run.server, R"("Version": 5, )", 3, "com.old.app");
        c.answer(run.server);
        run.launch("/promo.json", CachedState{cached, oldIcon});
        EXPECT_TRUE(run.game->logged(c.logged));
        EXPECT_EQ(fileText(run.cacheFile()), cached);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(fileText(run.iconFile(i)), oldIcon);
        EXPECT_TRUE(run.handler().id.starts_with("com.old.app"));
        EXPECT_EQ(run.server.hits("/icon0.png"), 0) << "every icon was cached";
        EXPECT_EQ(run.icon().sprite,
                  "data:SelfCrossPromo_" + std::to_string(run.handler().randomNumberofApps));
    }
}

TEST(CrossPromotion, ADescriptorListingThisVeryAppHidesTheIconAndTheButtonOpensItsOwnPage) {
    PromoRun run;
    // The raw strings end before SKYSHIFT_TEST_APP_ID so that the preprocessor replaces it and the
    // neighbouring literals are joined; inside a raw string it would stay plain text.
    run.server.serve("/promo.json", R"({"Version": 1, "AppsList-Android": [{"AppTitle": "Us",
        "IconUrl": ")" + run.server.url("/icon0.png") +
                                        R"(", "Id": ")" SKYSHIFT_TEST_APP_ID "\"}]}");
    run.launch();
    EXPECT_FALSE(run.game->find("Canvas/Icon").activeSelf());
    run.game->click("Canvas/Get");
    EXPECT_TRUE(run.game->logged("open link: market://details?id=" SKYSHIFT_TEST_APP_ID));
}

TEST(CrossPromotion, AnEmptyListHidesTheIconAndTheButtonOpensNothing) {
    PromoRun run;
    run.server.serve("/promo.json", R"({"Version": 1, "AppsList-Android": []})");
    run.launch();
    EXPECT_FALSE(run.game->find("Canvas/Icon").activeSelf());
    // Clearing the log first means that a link line found below can only come from this click.
    run.game->clearLog();
    run.game->click("Canvas/Get");
    for (const std::string& line : run.game->log())
        EXPECT_FALSE(line.starts_with("open link")) << line;
}

TEST(CrossPromotion, BadIconsAndAnUnreadableCacheGetSafeForms) {
    // A downloaded icon that is no PNG, or one too large to decode, is refused and not kept:
    // the panel shows no icon beside the app's button.
    for (const std::string& bytes : {std::string("GIF89a not really"), pngBytes(2000, 2, 9)}) {
        PromoRun run;
        run.server.serve("/icon0.png", bytes);
        run.server.serve("/promo.json", descriptor(run.server, R"("Version": 1, )", 1));
        run.launch();
        EXPECT_FALSE(fs::exists(run.iconFile(0)));
        EXPECT_EQ(run.icon().sprite, "placeholder");
        EXPECT_FALSE(run.game->find("Canvas/Icon").activeSelf());
        EXPECT_EQ(run.handler().id, "com.maker.app0");
        // One fetch and one retry: a refused icon is asked for twice in a launch, then left alone.
        EXPECT_EQ(run.server.hits("/icon0.png"), 2) << "tried once more";
    }
    // A cache file that does not parse is replaced by the download, as on a first launch.
    PromoRun run;
    const std::string fresh = descriptor(run.server, R"("Version": 1, )", 2);
    run.server.serve("/promo.json", fresh);
    // A broken descriptor gives no version to compare with, so version 1 is accepted. The "x"
    // files beside it are replaced as well.
    run.launch("/promo.json", CachedState{"{ broken", "x"});
    EXPECT_TRUE(run.game->logged("error: SelfCrossPromo: Json parse error"));
    EXPECT_EQ(fileText(run.cacheFile()), fresh);
    EXPECT_EQ(fileText(run.iconFile(1)), pngBytes(8, 8, 60));
}

TEST(CrossPromotion, EachPanelDownloadsItsDescriptorOncePerRun) {
    PromoRun run;
    run.server.serve("/promo.json", descriptor(run.server, R"("Version": 1, )", 1));
    run.launch();
    // Loads the scene again in the same game without resetting `_updatesChecked`. The second panel
    // must find descriptor and icon in the data folder, so the request counts stay at 1.
    run.game->loadJson(panelScene(run.server.url("/promo.json")));
    run.settle();
    EXPECT_EQ(run.server.hits("/promo.json"), 1);
    EXPECT_EQ(run.server.hits("/icon0.png"), 1);
    EXPECT_EQ(run.icon().sprite, "data:SelfCrossPromo_0");
}

TEST(CrossPromotion, TheShippedMainMenuShowsACachedAppAndItsButtonOpensThatAppsPage) {
    // Only the server of this PromoRun is used; the game under test is the separate one below.
    PromoRun run;
    const std::string cached = descriptor(run.server, R"("Version": 5, )", 3, "com.old.app");
    SelfCrossPromotionHandler::_updatesChecked = false;
    // The shipped scene brings its own address, which the override replaces. Nothing is served at
    // /gone.json, so the download fails with a 404 and the panel has only its cache to show.
    SelfCrossPromotionHandler::configFileUrlOverride = run.server.url("/gone.json");
    TestGame game("", CachedState{cached, pngBytes(4, 4, 250)});
    game.engine().prefs().setInt("PrivacyPolicy", 1);
    game.engine().scenes().loadNow("Main Menu");
    runUntil(game, [&game] { return game.logged("error: SelfCrossPromo: WWW error: HTTP 404"); });
    game.seconds(1.3);  // past the opening fade
    // Being static, the override would otherwise reach later tests in this process.
    SelfCrossPromotionHandler::configFileUrlOverride.clear();
    EXPECT_EQ(run.server.hits("/gone.json"), 1);
    const auto& handler = game.component<SelfCrossPromotionHandler>("SelfCrossPromotion");
    const std::string panel = "Canvas/MainMenuPanel/PromoPanel";
    EXPECT_TRUE(game.find(panel + "/Icon").activeInHierarchy());
    EXPECT_EQ(game.component<Image>(panel + "/Icon").sprite,
              "data:SelfCrossPromo_" + std::to_string(handler.randomNumberofApps));
    game.click(panel + "/Get");
    // No platform is set in this test, and the link has the web form that the link cases further
    // down list for Desktop.
    EXPECT_TRUE(
        game.logged("open link: https://play.google.com/store/apps/details?id=" + handler.id));
    EXPECT_TRUE(handler.id.starts_with("com.old.app"));
}

TEST(NativeAds, KeepsItsOwnCacheLogPrefixAndDownloadOfTheRun) {
    PromoRun run;
    const std::string text = descriptor(run.server, R"("Version": 2, )", 2);
    run.server.serve("/native.json", text);
    // The other handler's flag is set on purpose: NativeAdsHandler has a flag of its own and must
    // still download.
    SelfCrossPromotionHandler::_updatesChecked = true;
    NativeAdsHandler::_updatesChecked = false;
    TestGame game;
    game.loadJson(panelScene(run.server.url("/native.json"), "NativeAdsHandler"));
    settle(game);
    EXPECT_TRUE(NativeAdsHandler::_updatesChecked);
    EXPECT_TRUE(game.logged("NativeAds: First time file load"));
    EXPECT_EQ(fileText(game.dataDir() + "/Morvane_NativeAds.json"), text);
    EXPECT_EQ(fileText(game.dataDir() + "/NativeAds_1.png"), pngBytes(8, 8, 60));
    EXPECT_FALSE(fs::exists(game.dataDir() + "/Morvane_SelfCrossPromo.json"));
    EXPECT_EQ(game.component<Image>("Canvas/Icon").sprite,
              "data:NativeAds_" +
                  std::to_string(game.component<NativeAdsHandler>("Promo").randomNumberofApps));
}

TEST(CrossPromotionDescriptor, ReadsOnlyWellFormedDescriptors) {
    struct Case {
        std::string json;
        bool valid;
        int version;
        int apps;
    };
    const std::string app = R"({"AppTitle": "A", "IconUrl": "https://x/i.png", "Id": "com.a"})";
    // Forty entries, of which the parser keeps 32. A list that is too long is cut, not refused.
    std::string many = R"({"Version": 1, "AppsList-Android": [)";
    for (int i = 0; i < 40; ++i)
        many += (i ? "," : "") + app;
    many += "]}";
    // What is absent gets a default: no version reads 0 and no list means no apps. What is present
    // with the wrong type, such as the version "3" or 2.5 or an Id of 7, makes the whole
    // descriptor invalid. So do 4294967296, which is 2^32 and fits no 32-bit integer, an Id of
    // 3000 characters, 300 KiB of padding and text that breaks off.
    const Case cases[] = {
        {R"({"Version": 3, "AppsList-Android": [)" + app + "]}", true, 3, 1},
        {R"({"Version": 3})", true, 3, 0},
        {R"({"AppsList-Android": [{"Id": "com.b"}]})", true, 0, 1},
        {many, true, 1, 32},
        {"", false, 0, 0},
        {"[1, 2]", false, 0, 0},
        {R"({"Version": "3"})", false, 0, 0},
        {R"({"Version": 2.5})", false, 0, 0},
        {R"({"Version": 4294967296})", false, 0, 0},
        {R"({"Version": 1, "AppsList-Android": {"a": 1}})", false, 0, 0},
        {R"({"Version": 1, "AppsList-Android": [{"Id": 7}]})", false, 0, 0},
        {R"({"Version": 1, "AppsList-Android": ["com.a"]})", false, 0, 0},
        {R"({"AppsList-Android": [{"Id": ")" + std::string(3000, 'a') + "\"}]}", false, 0, 0},
        {"{\"Version\": 1, \"pad\": \"" + std::string(300 * 1024, ' ') + "\"}", false, 0, 0},
        {R"({"Version": 1, "AppsList-Android": [)", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.substr(0, 80));
        auto parsed = parseDescriptor(c.json);
        // Fatal, because the checks below dereference `parsed`. In the invalid rows the version
        // and the count are not looked at.
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (!parsed) continue;
        EXPECT_EQ(parsed->Version, c.version);
        EXPECT_EQ(parsed->AppsCount, c.apps);
        EXPECT_EQ(parsed->Items.size(), std::size_t(c.apps));
    }
}

TEST(CrossPromotionStoreLink, ADownloadedIdChangesNothingButTheIdParameter) {
    struct Case {
        DevicePlatform platform;
        const char* id;
        const char* url;
    };
    // Characters with a meaning in a URL are percent-encoded, so "x&id=evil#frag" stays one
    // parameter: & becomes %26, = becomes %3D and # becomes %23. On iOS "id" followed by digits
    // opens the app's page; the other ids, including "1600000001&x", become a search term.
    const Case cases[] = {
        {DevicePlatform::Android, "com.maker.app", "market://details?id=com.maker.app"},
        {DevicePlatform::Desktop, "com.maker.app",
         "https://play.google.com/store/apps/details?id=com.maker.app"},
        {DevicePlatform::Android, "x&id=evil#frag", "market://details?id=x%26id%3Devil%23frag"},
        {DevicePlatform::Desktop, "a b/../c?d",
         "https://play.google.com/store/apps/details?id=a%20b%2F..%2Fc%3Fd"},
        {DevicePlatform::IOS, "\n;rm -rf ~",
         "itms-apps://search.itunes.apple.com/WebObjects/MZSearch.woa/wa/"
         "search?media=software&term=%0A%3Brm%20-rf%20~"},
        {DevicePlatform::IOS, "id1600000001", "itms-apps://apps.apple.com/app/id1600000001"},
        {DevicePlatform::IOS, "1600000001&x",
         "itms-apps://search.itunes.apple.com/WebObjects/"
         "MZSearch.woa/wa/search?media=software&term="
         "1600000001%26x"},
        {DevicePlatform::Android, "", "market://details?id="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(promotedAppPageUrl(c.platform, c.id), c.url);
        // Whatever the id holds, the finished link must also be one that DeviceServices accepts.
        EXPECT_TRUE(DeviceServices::acceptableUrl(c.url));
    }
}

std::string iconSeed(const std::string& name) {
    return readFileUpTo(std::string(SKYSHIFT_SOURCE_DIR) + "/fuzz/seeds/promo_icon/" + name,
                        1 << 20)
        .value_or("<missing seed>");
}

// Counts lines, not occurrences: each comparison adds 0 or 1, so a line holding the text twice
// counts once.
int countLinesWith(const TestGame& game, std::string_view text) {
    int n = 0;
    for (const std::string& line : game.log())
        n += line.find(text) != std::string::npos;
    return n;
}

struct BadIcon {
    const char* name;
    const char* seed;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const BadIcon& c, std::ostream* os) {
    *os << c.name;
}

class CachedBadIcon : public ::testing::TestWithParam<BadIcon> {};

// Icons cached by an earlier run that would hang or overrun a decoder taking every format: the
// shipped main menu goes on at once without an icon, deletes the file with one message, and the
// button still opens the drawn app's page.
TEST_P(CachedBadIcon, TheMainMenuShowsNoIconAndDeletesItWithOneMessage) {
    PromoRun run;
    // The list has one app, so the random draw is bound to give com.old.app0 and the link below
    // can be spelled out.
    const std::string cached = descriptor(run.server, R"("Version": 5, )", 1, "com.old.app");
    const std::string bad = iconSeed(GetParam().seed);
    SelfCrossPromotionHandler::_updatesChecked = false;
    SelfCrossPromotionHandler::configFileUrlOverride = run.server.url("/gone.json");
    TestGame game("", [&](const std::string& dir) {
        replaceFile(dir + "/Morvane_SelfCrossPromo.json", cached);
        // The file gets the name of icon 0, ending in .png, whatever format its bytes really have.
        replaceFile(dir + "/SelfCrossPromo_0.png", bad);
    });
    game.engine().prefs().setInt("PrivacyPolicy", 1);
    game.engine().scenes().loadNow("Main Menu");
    runUntil(game, [&game] { return game.logged("error: SelfCrossPromo: WWW error: HTTP 404"); });
    game.seconds(1.3);  // past the opening fade
    SelfCrossPromotionHandler::configFileUrlOverride.clear();
    const std::string panel = "Canvas/MainMenuPanel/PromoPanel";
    EXPECT_FALSE(game.find(panel + "/Icon").activeInHierarchy());
    EXPECT_FALSE(fs::exists(game.dataDir() + "/SelfCrossPromo_0.png"));
    // Exactly one: a file that is deleted but reported again and again would fail here.
    EXPECT_EQ(countLinesWith(game, "SelfCrossPromo: icon "), 1);
    game.click(panel + "/Get");
    EXPECT_TRUE(
        game.logged("open link: https://play.google.com/store/apps/details?id=com.old.app0"));
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores, so they are written without spaces.
INSTANTIATE_TEST_SUITE_P(CrossPromotion, CachedBadIcon,
                         ::testing::Values(BadIcon{"SpinningHdr", "spinning.hdr"},
                                           BadIcon{"SixteenBitPgm", "wide.pgm"},
                                           BadIcon{"JpegWithoutItsHuffmanTables", "huffman.jpg"},
                                           BadIcon{"Png20000By20000", "huge.png"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrossPromotion, AfterANewerDescriptorAnIconThatFailsIsDroppedNotKeptFromTheOldList) {
    PromoRun run;
    const std::string cached = descriptor(run.server, R"("Version": 5, )", 2, "com.old.app");
    // The new list is as long as the old one, so index 1 exists in both. An old icon left there
    // would be shown for the new app 1.
    run.server.serve("/promo.json", descriptor(run.server, R"("Version": 6, )", 2));
    run.server.serve("/icon1.png", "gone", 404);
    run.launch("/promo.json", CachedState{cached, pngBytes(4, 4, 250)});
    EXPECT_EQ(fileText(run.iconFile(0)), pngBytes(8, 8, 0));
    EXPECT_FALSE(fs::exists(run.iconFile(1))) << "the old list's icon at that index";
    // Only app 0 of the new list has its icon: it is the one shown, with its own icon.
    EXPECT_EQ(run.handler().id, "com.maker.app0");
    EXPECT_EQ(run.icon().sprite, "data:SelfCrossPromo_0");
    unsigned version = 0;
    const Bitmap* sprite = runtimeSprite(run.icon().sprite, version);
    ASSERT_NE(sprite, nullptr);
    // Red 0 is the server's icon 0; the cached one had 250.
    EXPECT_EQ(int(sprite->pixel(0, 0)[0]), 0);
}

TEST(CrossPromotion, AnIconThatCannotBeWrittenIsReportedAndTriedAgainNeverTakenAsWritten) {
    PromoRun run;
    run.server.serve("/promo.json", descriptor(run.server, R"("Version": 1, )", 1));
    // A directory in the icon's place makes every write to that path fail, whatever rights the
    // tests run with.
    run.launch("/promo.json",
               [](const std::string& dir) { fs::create_directory(dir + "/SelfCrossPromo_0.png"); });
    // Two failed writes go with two requests: after the first the icon is fetched again, not taken
    // as stored.
    EXPECT_EQ(run.game->countLogged("error: SelfCrossPromo: cannot write " + run.iconFile(0)), 2);
    EXPECT_EQ(run.server.hits("/icon0.png"), 2);
    // The text must be spelled exactly as the game logs it, or it would not be found.
    EXPECT_TRUE(run.game->logged("error: SelfCrossPromo: Failded to load image"));
    EXPECT_FALSE(fs::exists(run.iconFile(0) + ".part"));
    EXPECT_EQ(run.icon().sprite, "placeholder");
    EXPECT_FALSE(run.game->find("Canvas/Icon").activeSelf());
}

TEST(CrossPromotion, ADescriptorThatCannotBeCachedIsReportedTriedAgainAndShownForTheRun) {
    PromoRun run;
    run.server.serve("/promo.json", descriptor(run.server, R"("Version": 1, )", 1));
    run.launch("/promo.json", [](const std::string& dir) {
        fs::create_directory(dir + "/Morvane_SelfCrossPromo.json");
    });
    const std::string cannot = "error: SelfCrossPromo: cannot write " + run.cacheFile();
    // The two messages mark the two tries: the first announces another, the second leaves it to
    // the next start.
    EXPECT_TRUE(run.game->logged(cannot + "; trying again"));
    EXPECT_TRUE(run.game->logged(cannot + "; the next start fetches it again"));
    // A plain exists() would be true here, as the directory still has that name.
    EXPECT_FALSE(fs::is_regular_file(run.cacheFile()));
    EXPECT_EQ(run.handler().id, "com.maker.app0");
}

TEST(CrossPromotion, AnIconThatFailsOnceIsFetchedAgainAndShown) {
    PromoRun run;
    run.server.serve("/promo.json", descriptor(run.server, R"("Version": 1, )", 1));
    run.server.serve("/icon0.png", "busy", 503);
    // launch() is not used because it runs until everything has settled, retry included. This test
    // has to change the server's answer between the first failure and the second try.
    SelfCrossPromotionHandler::_updatesChecked = false;
    run.game = std::make_unique<TestGame>();
    run.game->loadJson(panelScene(run.server.url("/promo.json")));
    runUntil(*run.game,
             [&] { return run.game->logged("error: SelfCrossPromo: WWW error: HTTP 503"); });
    run.server.serve("/icon0.png", pngBytes(8, 8, 0));
    run.settle();
    EXPECT_EQ(run.server.hits("/icon0.png"), 2);
    EXPECT_EQ(run.icon().sprite, "data:SelfCrossPromo_0");
    EXPECT_FALSE(run.game->logged("error: SelfCrossPromo: Failded to load image"));
}

TEST(CrossPromotion, IconsComeFourAtATimeAndACachedAppShowsWithoutWaitingForTheRest) {
    {
        PromoRun run;
        for (int i = 0; i < 6; ++i) {
            run.server.serve("/icon" + std::to_string(i) + ".png", pngBytes(8, 8, 0));
            // The delay holds each request open long enough for them to overlap, so mostAtOnce()
            // sees the real limit: of six icons four are under way together and the other two
            // follow.
            run.server.delay("/icon" + std::to_string(i) + ".png", std::chrono::milliseconds(300));
        }
        run.server.serve("/promo.json", descriptor(run.server, R"("Version": 1, )", 6));
        run.launch();
        EXPECT_EQ(run.server.mostAtOnce(), 4);
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(fs::exists(run.iconFile(i))) << i;
    }
    PromoRun run;
    const std::string cached = descriptor(run.server, R"("Version": 5, )", 2, "com.old.app");
    // Icon 0 is in the folder, icon 1 is not and takes three seconds. This server has no
    // /promo.json either, so the cached list stays in force.
    run.server.delay("/icon1.png", std::chrono::milliseconds(3000));
    SelfCrossPromotionHandler::_updatesChecked = false;
    run.game = std::make_unique<TestGame>("", [&](const std::string& dir) {
        replaceFile(dir + "/Morvane_SelfCrossPromo.json", cached);
        replaceFile(dir + "/SelfCrossPromo_0.png", pngBytes(4, 4, 250));
    });
    run.game->engine().device().setPlatform(DevicePlatform::Android);
    run.game->loadJson(panelScene(run.server.url("/promo.json")));
    // Waits for the sprite rather than for all routines, since settling would also wait for the
    // slow icon.
    runUntil(*run.game, [&] { return run.icon().sprite == "data:SelfCrossPromo_0"; });
    EXPECT_FALSE(fs::exists(run.iconFile(1))) << "shown while the other icon is on its way";
    run.game->click("Canvas/Get");
    // Only app 0 had its icon at that moment, so it is the one the button must open.
    EXPECT_TRUE(run.game->logged("open link: market://details?id=com.old.app0"));
    // The slow icon is still fetched to the end and stored, although another app is already on
    // show.
    run.settle();
    EXPECT_TRUE(fs::exists(run.iconFile(1)));
}

TEST(CrossPromotion, OnIosTheButtonOpensTheAppStore) {
    struct Case {
        const char* id;
        const char* link;
    };
    for (const Case& c : {Case{"id1600000007", "itms-apps://apps.apple.com/app/id1600000007"},
                          Case{"com.maker.flyer",
                               "itms-apps://search.itunes.apple.com/WebObjects/MZSearch.woa/"
                               "wa/search?media=software&term=com.maker.flyer"}}) {
        SCOPED_TRACE(c.id);
        PromoRun run;
        // The app is listed under AppsList-Android here too: on iOS the form of the link changes,
        // not the list that is read.
        run.server.serve("/promo.json", R"({"Version": 1, "AppsList-Android": [{"AppTitle": "A",
            "IconUrl": ")" + run.server.url("/icon0.png") +
                                            R"(", "Id": ")" + c.id + "\"}]}");
        run.launch("/promo.json", {}, DevicePlatform::IOS);
        run.game->click("Canvas/Get");
        EXPECT_TRUE(run.game->logged(std::string("open link: ") + c.link));
    }
}

TEST(DataFiles, AReplacementThatCannotTakeThePlaceOfTheFileFailsAndLeavesNothingBehind) {
    const std::string dir = uniqueTempPath("replace");
    // Renaming a file over a directory fails, which makes /taken a target that cannot be replaced.
    // /free in the same folder shows that writing there works otherwise.
    fs::create_directories(dir + "/taken");
    EXPECT_FALSE(replaceFile(dir + "/taken", "bytes"));
    EXPECT_FALSE(fs::exists(dir + "/taken.part"));
    EXPECT_TRUE(replaceFile(dir + "/free", "bytes"));
    EXPECT_EQ(fileText(dir + "/free"), "bytes");
    fs::remove_all(dir);
}

TEST(HttpClient, CutsOffAnAnswerLargerThanItsLimitEvenWhenChunked) {
    PromoServer server;
    server.serve("/plain", std::string(5000, 'p'));
    // A chunked answer does not announce its length, so the client can notice the excess only by
    // counting what arrives. The plain one is over the limit too, with 5000 bytes against 4096.
    server.serveChunked("/chunked", std::string(100 * 1024, 'c'));
    server.serve("/small", "fits");
    struct Case {
        const char* path;
        bool ok;
    };
    for (const Case c : {Case{"/plain", false}, Case{"/chunked", false}, Case{"/small", true}}) {
        auto request = HttpClient::shared().get(server.url(c.path), 4096);
        // No game runs frames here, so the test itself polls until the answer is in.
        while (!request->ready())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(request->response().ok, c.ok) << c.path;
        if (c.ok)
            EXPECT_EQ(request->response().body, "fits");
        else
            EXPECT_EQ(request->response().error, "the answer is larger than 4096 bytes");
    }
}

// The built game on the shipped main menu: a run fills the cache from the server; a later run
// against a server that answers garbage keeps it and shows the cached apps.
TEST(CrossPromotionEndToEnd, TheMainMenuCachesTheDescriptorAndIconsAndKeepsThemAfterGarbage) {
    // Serves as server and icon store only; the game is the real executable, started as a separate
    // process.
    PromoRun run;
    const std::string text = descriptor(run.server, R"("Version": 3, )", 2);
    run.server.serve("/promo.json", text);
    const std::string dir = uniqueTempPath("e2e");
    const std::string args =
        "--scene \"Main Menu\" --seconds 3 --verbose --promo-url " + run.server.url("/promo.json");
    // With these drivers SDL needs neither a display nor a sound device.
    const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";
    GameRun first = runCommand(env + SKYSHIFT_EXECUTABLE " --data-dir " + dir + " " + args);
    // Fatal, since the second run builds on the files this one leaves.
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(fileText(dir + "/Morvane_SelfCrossPromo.json"), text);
    EXPECT_EQ(fileText(dir + "/SelfCrossPromo_0.png"), pngBytes(8, 8, 0));
    EXPECT_EQ(fileText(dir + "/SelfCrossPromo_1.png"), pngBytes(8, 8, 60));
    EXPECT_FALSE(fs::exists(dir + "/SelfCrossPromo_2.png"));

    run.server.serve("/promo.json", "\x89garbage{{{");
    // The same data folder as before, so this run starts from the cache the first one filled.
    GameRun second = runCommand(env + SKYSHIFT_EXECUTABLE " --data-dir " + dir + " " + args +
                                " --set-pref PrivacyPolicy=1 --screenshot " + dir + "/menu.png");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_NE(second.out.find("error: SelfCrossPromo: Error parsing downloaded descriptor file"),
              std::string::npos)
        << second.out;
    EXPECT_EQ(fileText(dir + "/Morvane_SelfCrossPromo.json"), text);
    EXPECT_EQ(fileText(dir + "/SelfCrossPromo_1.png"), pngBytes(8, 8, 60));
    // Counted over both runs: two icons fetched by the first, none by the second.
    EXPECT_EQ(run.server.hits("/icon0.png") + run.server.hits("/icon1.png"), 2);
    // The panel beside PLAY shows one of the cached icons: (0 or 60, 40, 200).
    std::string error;
    Bitmap shot = loadBitmap(dir + "/menu.png", error);
    ASSERT_FALSE(shot.empty()) << error;
    const std::uint8_t* centre = shot.pixel(1015, 335);
    // The drawn app is random, so both reds are allowed, each with a margin of 3 for what drawing
    // does to the colour: 0 to 3 or 57 to 63. Green and blue are the same in both icons.
    EXPECT_TRUE(centre[0] <= 3 || (centre[0] >= 57 && centre[0] <= 63)) << int(centre[0]);
    EXPECT_NEAR(centre[1], 40, 3);
    EXPECT_NEAR(centre[2], 200, 3);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sky::test
