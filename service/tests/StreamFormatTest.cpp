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
    // "~" would be taken for the post-generator's mark; a space at either end is kept.
    EXPECT_EQ(ToStream(" ~5 km "), "[ ][~]5 km[ ].[]");
    // A word longer than any passes through in a superblank, escapes and all.
    const std::string longWord = std::string(MaxWordLength, 'x') + "[y]";
    EXPECT_EQ(ToStream("a " + longWord), "a [" + std::string(MaxWordLength, 'x') + "\\[y\\]].[]");
    EXPECT_EQ(ToStream(std::string(MaxWordLength, 'x')), std::string(MaxWordLength, 'x') + ".[]");
}

TEST(StreamFormat, RoundTripGivesTheTextBack) {
    const std::string texts[] = {"Hello world.",
                                 "No full stop",
                                 "Ends with a line break.\r\n",
                                 "Tabs\tand  runs   of spaces",
                                 "Brackets [x] and <tags> & {braces}",
                                 "Caf\xC3\xA9 cr\xC3\xA8me, s'il vous pla\xC3\xAEt ?",
                                 "",
                                 "a.b. c.",
                                 "  It is ~5 km away ~ ",
                                 "\tTabbed ~~ \r\n",
                                 "a " + std::string(100, '9') + " b [c]"};
    for (const std::string& t : texts)
        EXPECT_EQ(FromStream(ToStream(t)), t) << t;
}

TEST(StreamFormat, ReadsWhatAnEngineWrites) {
    // As eng-spa answers "The cat\n<b>sleeps</b>.": words changed, blanks and escapes kept,
    // the end mark after the added full stop, and the NUL that ends the block.
    const std::string engine = std::string("El gato[\n]\\<b\\>duerme\\<\\/b\\>..[]") + '\0';
    EXPECT_EQ(FromStream(engine), "El gato\n<b>duerme</b>.");
}

TEST(StreamFormat, SpacesTheEnginesAddAreNotTheTexts) {
    // The transfer adds a blank where it drops a word ("It" before "is") and doubles one
    // where it moves one; the text's own white space is in superblanks.
    const std::pair<std::string, std::string> cases[] = {
        {" Es [~]5 km  fuera..[]", "Es ~5 km fuera."},
        {"[ ] El gato .[]", " El gato"},
        {"Uno.[\r\n\r\n] Dos [\t]tres.[]", "Uno.\r\n\r\nDos\ttres"},
        {"a [xyz] b.[]", "a xyz b"},
    };
    for (const auto& [stream, text] : cases)
        EXPECT_EQ(FromStream(stream), text) << stream;
}
