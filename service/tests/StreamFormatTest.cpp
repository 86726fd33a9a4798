#include "StreamFormat.h"

#include <gtest/gtest.h>

using namespace pvservice;

TEST(StreamFormat, EscapesReservedCharactersAndKeepsWhiteSpaceInSuperblanks) {
    EXPECT_EQ(ToStream("Hello world."), "Hello world..[]");
    EXPECT_EQ(ToStream("a [b] ^c$ d/e \\ @f <g> {h}"),
              "a \\[b\\] \\^c\\$ d\\/e \\\\ \\@f \\<g\\> \\{h\\}.[]");
    EXPECT_EQ(ToStream("one\r\ntwo  three"), "one[\r\n]two[  ]three.[]");
    // NUL ends a block in null-flush mode: it must never reach the engine.
    EXPECT_EQ(ToStream(std::string("a\0b", 3)), "a b.[]");
}

TEST(StreamFormat, RoundTripGivesTheTextBack) {
    const char* texts[] = {"Hello world.",
                           "No full stop",
                           "Ends with a line break.\r\n",
                           "Tabs\tand  runs   of spaces",
                           "Brackets [x] and <tags> & {braces}",
                           "Caf\xC3\xA9 cr\xC3\xA8me, s'il vous pla\xC3\xAEt ?",
                           "",
                           "a.b. c."};
    for (const char* t : texts)
        EXPECT_EQ(FromStream(ToStream(t)), t) << t;
}

TEST(StreamFormat, ReadsWhatAnEngineWrites) {
    // As eng-spa answers "The cat\n<b>sleeps</b>.": words changed, blanks and escapes kept,
    // the end mark after the added full stop, and the NUL that ends the block.
    const std::string engine = std::string("El gato[\n]\\<b\\>duerme\\<\\/b\\>..[]") + '\0';
    EXPECT_EQ(FromStream(engine), "El gato\n<b>duerme</b>.");
}
