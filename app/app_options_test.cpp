/*
 * Checks command lines that parse, command lines that fail with a telling message, and the order
 * in which the data folder is chosen. The parser is called directly with argument lists that leave
 * out the program name.
 */
#include "app/app_options.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace app {
namespace {

// A command line and a piece of the message it must give; a piece is enough, so most cases name
// just the rejected value.
struct BadLine {
    std::vector<std::string> args;
    const char* errorPart;
};

TEST(AppOptions, GoodLinesParse) {
    const ParseResult r = ParseArguments({"--headless", "--seconds", "2.5", "--data-dir", "/tmp/x"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    ASSERT_TRUE(r.options.seconds.has_value());
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_TRUE(ParseArguments({"--help"}).options.help);
    EXPECT_TRUE(ParseArguments({"--list-components"}).options.listComponents);
    EXPECT_FALSE(r.options.listComponents);
    // Zero is a valid duration and must stay distinct from an option that was not given.
    EXPECT_EQ(*ParseArguments({"--seconds", "0"}).options.seconds, 0.0);
    EXPECT_EQ(r.options.screenshot, "");
    // Covers a bare name, a folder with an upper-case extension, and a path with a space. The path
    // comes back unchanged, with its case kept.
    for (const char* file : {"shot.png", "out/Shot.PNG", "/tmp/a b.png"}) {
        const ParseResult s = ParseArguments({"--screenshot", file, "--seconds", "3"});
        EXPECT_EQ(s.error, "") << file;
        EXPECT_EQ(s.options.screenshot, file);
        EXPECT_DOUBLE_EQ(*s.options.seconds, 3.0);
    }
    EXPECT_NE(Usage().find("--screenshot FILE"), std::string::npos);
}

TEST(AppOptions, BadLinesSayWhatIsWrong) {
    const std::vector<BadLine> cases = {
        {{"--no-such-flag"}, "unknown option '--no-such-flag'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "ten"}, "got 'ten'"},
        {{"--seconds", "-1"}, "got '-1'"},
        {{"--seconds", "1e999"}, "got '1e999'"},
        {{"--seconds", "3s"}, "got '3s'"},
        {{"--seconds", "nan"}, "got 'nan'"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir", ""}, "--data-dir wants a folder"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", "shot.jpg"}, "--screenshot wants a file ending in .png (got 'shot.jpg')"},
        {{"--screenshot", ".png"}, "got '.png'"},
        {{"--screenshot", "out/.png"}, "got 'out/.png'"},
        {{"--screenshot", ""}, "got ''"},
    };
    for (const BadLine& c : cases) {
        const ParseResult r = ParseArguments(c.args);
        // An empty error contains none of these pieces, so a bad line that is accepted fails here
        // too.
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << "got: " << r.error;
    }
}

TEST(AppOptions, DataDirFollowsFlagThenEnvironment) {
    // Each step removes the variable that won before, so the next source in the order shows
    // through. The flag is tried while the variable is set, to prove that it wins.
    setenv("OXYDOME_DATA_DIR", "/env/dir", 1);
    EXPECT_EQ(ResolveDataDir("/flag"), "/flag");
    EXPECT_EQ(ResolveDataDir(""), "/env/dir");
    unsetenv("OXYDOME_DATA_DIR");
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(ResolveDataDir(""), "/xdg/oxydome");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(ResolveDataDir(""), "/home/p/.local/share/oxydome");
}

}  // namespace
}  // namespace app
