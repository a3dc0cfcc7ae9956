/*
 * Checks how the query part of a page address becomes the argument list that the game's own parser
 * reads. Convert and Refusal wrap the same call, one for queries that must be accepted and one for
 * those that must be refused, and hand back the arguments or the error text. One test feeds the
 * converted list on to the parser to show that the two fit together.
 */
#include "app/web/PageOptions.h"

#include <gtest/gtest.h>

#include "app/spellrail/Options.h"

namespace {

using Arguments = std::vector<std::string>;

Arguments Convert(std::string_view query) {
    Arguments arguments;
    std::string error;
    EXPECT_TRUE(Web::QueryToArguments(query, arguments, error)) << query << ": " << error;
    return arguments;
}

std::string Refusal(std::string_view query) {
    Arguments arguments;
    std::string error;
    EXPECT_FALSE(Web::QueryToArguments(query, arguments, error)) << query;
    return error;
}

TEST(PageOptions, AddressOptionsBecomeTheGamesCommandLine) {
    struct Case {
        const char* query;
        Arguments arguments;
    };
    // A switch set to 1, or given no value, becomes a bare flag, and 0 drops it. Other options
    // become two arguments, name then value. %2D decodes to "-", so the seed arrives as "-3", and
    // the empty parts after && are skipped.
    const Case cases[] = {
        {"", {}},
        {"?", {}},
        {"?autoplay=1&seed=5", {"--autoplay", "--seed", "5"}},
        {"autoplay&levels=2&log-signals=1", {"--autoplay", "--levels", "2", "--log-signals"}},
        {"?autoplay=0&frames=30", {"--frames", "30"}},
        {"?seed=%2D3&&", {"--seed", "-3"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Convert(c.query), c.arguments) << c.query;
}

TEST(PageOptions, TheGamesParserReadsThem) {
    Spellrail::Options options;
    std::string error;
    ASSERT_TRUE(Spellrail::ParseOptions(Convert("?autoplay=1&seed=7&levels=1"), options, error)) << error;
    EXPECT_TRUE(options.autoplay);
    EXPECT_EQ(options.seed, 7);
    EXPECT_EQ(options.levels, 1);
    // A bad value is passed on and the game's parser names it.
    EXPECT_FALSE(Spellrail::ParseOptions(Convert("?levels=0"), options, error));
    EXPECT_NE(error.find("--levels"), std::string::npos) << error;
}

TEST(PageOptions, OptionsThePageDoesNotTakeAreRefusedByName) {
    EXPECT_NE(Refusal("?data-dir=/tmp").find("'data-dir'"), std::string::npos);
    // A valid option comes first, so the message has to name the one that was refused.
    EXPECT_NE(Refusal("?seed=1&headless=1").find("'headless'"), std::string::npos);
    EXPECT_NE(Refusal("?autoplay=yes").find("takes 1 or 0"), std::string::npos);
    // An escape needs two hex digits: here the text ends after one, and below both characters are
    // there but are not hex.
    EXPECT_NE(Refusal("?seed=%4").find("%-escape"), std::string::npos);
    EXPECT_NE(Refusal("?seed=%zz").find("%-escape"), std::string::npos);
}

}  // namespace
