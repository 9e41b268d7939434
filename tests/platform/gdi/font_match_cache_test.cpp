#include "platform/gdi/font_match_cache.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kVariable = "OSTREL_TEST_FONT_FACT";

// A configuration of its own: a file, a folder of fonts with one face, a user file not there yet, and a
// variable; the cache made under it.
struct Configuration {
    TempDir dir;
    Configuration() {
        dir.write("fonts.conf", "<fontconfig/>");
        dir.write("fonts/face.ttf", "face");
        unsetenv(kVariable);
    }
    ~Configuration() { unsetenv(kVariable); }
    std::vector<std::string> Facts() const {
        return {font_path_fact(dir / "fonts.conf"), font_path_fact(dir / "fonts"),
                font_path_fact(dir / "user.conf"), font_variable_fact(kVariable)};
    }
    FontMatchCache Cache() const {
        return FontMatchCache(dir / "cache/font-matches", [this] { return Facts(); });
    }
    FontFileMatch Face() const { return {dir / "fonts/face.ttf", 2}; }
};

bool finds(FontMatchCache cache, const std::string& request, FontFileMatch* match = nullptr) {
    FontFileMatch found;
    const bool hit = cache.Find(request, &found);
    if (match) *match = found;
    return hit;
}

} // namespace

// A match kept in one run is found by the next as long as nothing it was made under changed; any change to
// a file, folder or variable of the configuration, or the font file going, makes the cache hold nothing.
TEST(FontMatchCache, AKeptMatchHoldsWhileItsConfigurationIsUnchanged) {
    struct Case {
        const char* what;
        std::function<void(const Configuration&)> change;
        bool found;
    };
    const Case cases[] = {
        {"nothing changed", [](const Configuration&) {}, true},
        {"the configuration file rewritten",
         [](const Configuration& c) { c.dir.write("fonts.conf", "<x/>"); }, false},
        {"the configuration file touched",
         [](const Configuration& c) {
             const struct timespec times[2] = {{1, 0}, {1, 0}};
             utimensat(AT_FDCWD, (c.dir / "fonts.conf").c_str(), times, 0);
         },
         false},
        {"a user file made", [](const Configuration& c) { c.dir.write("user.conf", "<fontconfig/>"); },
         false},
        {"a font added", [](const Configuration& c) { c.dir.write("fonts/other.ttf", "other"); }, false},
        {"a variable set", [](const Configuration&) { setenv(kVariable, "1", 1); }, false},
        {"the font file removed", [](const Configuration& c) { unlink((c.dir / "fonts/face.ttf").c_str()); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Configuration config;
        config.Cache().Store("Liberation Sans|rn", config.Face());
        c.change(config);
        FontFileMatch match;
        EXPECT_EQ(finds(config.Cache(), "Liberation Sans|rn", &match), c.found);
        if (c.found) {
            EXPECT_EQ(match.file, config.Face().file);
            EXPECT_EQ(match.index, 2);
        }
        EXPECT_FALSE(finds(config.Cache(), "Liberation Sans|bn"));
    }
}

// Matches made under a configuration that has changed since are dropped when the next one is kept.
TEST(FontMatchCache, AChangedConfigurationStartsTheCacheAnew) {
    Configuration config;
    config.Cache().Store("Liberation Sans|rn", config.Face());
    config.dir.write("fonts.conf", "<changed/>");
    config.Cache().Store("Liberation Mono|rn", config.Face());
    EXPECT_TRUE(finds(config.Cache(), "Liberation Mono|rn"));
    EXPECT_FALSE(finds(config.Cache(), "Liberation Sans|rn"));
}

// A cache file that does not read as one is written holds nothing and harms nothing; the next match kept
// replaces it with a sound one.
TEST(FontMatchCache, ADamagedCacheFileHoldsNothing) {
    Configuration config;
    const std::string fact = "fact\t" + font_path_fact(config.dir / "fonts.conf") + "\n";
    const std::string face = config.Face().file;
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"another first line", "font matches 2\n" + fact + "match\tLiberation Sans|rn\t0\t" + face + "\n"},
        {"no facts", "font matches 1\nmatch\tLiberation Sans|rn\t0\t" + face + "\n"},
        {"a fact of no known kind",
         "font matches 1\nfact\tweather\tfine\nmatch\tLiberation Sans|rn\t0\t" + face},
        {"a fact cut short", "font matches 1\nfact\tpath\nmatch\tLiberation Sans|rn\t0\t" + face},
        {"a match without a file", "font matches 1\n" + fact + "match\tLiberation Sans|rn\t0\n"},
        {"a negative index", "font matches 1\n" + fact + "match\tLiberation Sans|rn\t-1\t" + face},
        {"an index that is no number", "font matches 1\n" + fact + "match\tLiberation Sans|rn\t1x\t" + face},
        {"a line of nothing known", "font matches 1\n" + fact + "anything\n"},
        {"bytes", std::string("font matches 1\n\0\xff\t\t\n", 20)},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        config.dir.write("cache/font-matches", text);
        EXPECT_FALSE(finds(config.Cache(), "Liberation Sans|rn"));
        config.Cache().Store("Liberation Sans|bn", config.Face());
        EXPECT_TRUE(finds(config.Cache(), "Liberation Sans|bn"));
        EXPECT_FALSE(finds(config.Cache(), "Liberation Sans|rn"));
    }
}

// Where no cache can be written, matching goes on without one.
TEST(FontMatchCache, ACacheThatCannotBeWrittenKeepsNothing) {
    Configuration config;
    config.dir.write("blocked", "a file where the cache's folder would be");
    FontMatchCache cache(config.dir / "blocked/font-matches", [&] { return config.Facts(); });
    cache.Store("Liberation Sans|rn", config.Face());
    EXPECT_FALSE(finds(FontMatchCache(config.dir / "blocked/font-matches"), "Liberation Sans|rn"));
    EXPECT_FALSE(std::filesystem::exists(config.dir / "blocked/font-matches"));
}

// The facts of the system's own configuration hold when read again at once: a match kept under them is found
// by the next run.
TEST(FontMatchCache, TheSystemConfigurationsFactsHoldFromRunToRun) {
    ASSERT_TRUE(FcInit());
    TempDir dir;
    const std::vector<std::string> facts = font_configuration_facts();
    ASSERT_GT(facts.size(), 1u);
    const std::string face = dir / "face.ttf";
    dir.write("face.ttf", "face");
    FontMatchCache(dir / "font-matches").Store("Liberation Sans|rn", {face, 0});
    EXPECT_TRUE(finds(FontMatchCache(dir / "font-matches"), "Liberation Sans|rn"));
    FcFini();
}
