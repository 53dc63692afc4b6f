/*
 * Feeds hand-written and built byte arrays to LanguagePack and checks the texts, the language
 * count and the log lines that result. LanguagePack is used through static calls and keeps its
 * loaded bases and its current language between them, so a fixture resets it around the tests that
 * load packs. A typical test passes a pack to Create and then looks IDs up in one base; a miss
 * shows as the ID coming back instead of a text. The log is compared as closely as the texts,
 * often as an exact list of lines.
 */
#include "lang/language_pack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/pack_bytes.h"
#include "os/log.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One ID, TID_FOLD: "A" in language 0 and "é" in language 1, which also
// carries one 2-byte extra block.
const std::vector<std::uint8_t> kWorkedExample = {
    0x00, 0x00, 0x00, 0x01,                          // ID count
    0x00, 0x00, 0x00, 0x00,                          // skipped
    0x00, 0x00, 0x00, 0x08,                          // ID length
    0x54, 0x49, 0x44, 0x5F, 0x46, 0x4F, 0x4C, 0x44,  // TID_FOLD
    0x00, 0x00, 0x00, 0x00,                          // skipped
    0x00, 0x00, 0x00, 0x02,                          // language count
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00,              // language 0: skipped block
    0x00, 0x00, 0x00, 0x01, 0x00, 0x41,              // "A"
    0x00, 0x00, 0x00, 0x00,                          // no extra blocks
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00,              // language 1: skipped block
    0x00, 0x00, 0x00, 0x01, 0x00, 0xE9,              // "é"
    0x00, 0x00, 0x00, 0x01,                          // one extra block
    0x00, 0x00, 0x00, 0x02, 0xFF, 0xFF,              // of 2 bytes
};

// A base is a named set of texts. This is the one Lookup reads, so a test that loads another base
// has to name it in its own lookup.
const std::string kDefault = "default";

// Each test starts with no base and with language -1, and leaves the same state behind for
// whatever runs next in the process.
class LanguagePackTest : public ::testing::Test {
protected:
    void SetUp() override { LanguagePack::Reset(); }
    void TearDown() override { LanguagePack::Reset(); }

    static std::string Lookup(const std::string& id) {
        return LanguagePack::GetTranslatedString(id, kDefault);
    }

    // The text of id in one language; the current language is left there.
    static std::string LookupIn(std::int32_t language, const std::string& id) {
        // On a base that exists, even one whose load failed halfway, Create ignores the bytes and
        // only sets the language, so empty data is enough here.
        LanguagePack::Create({}, language, kDefault);
        return Lookup(id);
    }

    // Built before SetUp runs, so the tests that compare the whole list without clearing it also
    // require Reset to log nothing.
    eng::LogCapture log;
};

TEST_F(LanguagePackTest, WorkedExampleLoadsAndLogsEveryStep) {
    // The truncation test uses fixed offsets into these 66 bytes (28, 40, 56 and 64), so a change
    // to the array has to be carried over there.
    ASSERT_EQ(kWorkedExample.size(), 66u);
    LanguagePack::Create(kWorkedExample, 1, kDefault);
    // The list is exact and in order. Skipped fields and extra blocks leave no line, and the text
    // of language 0 appears although language 1 was asked for, because one load reads all
    // languages.
    EXPECT_THAT(log.lines(),
                ElementsAre("Current language: 1", "Number of stringIDs = 1", "Deserializing IDs",
                            "Length: 8", "String: TID_FOLD", "Number of languages = 2",
                            "Deserializing translated strings", "Length: 1", "Translated string: A",
                            "Length: 1", "Translated string: é"));
    EXPECT_EQ(LanguagePack::numLanguages(), 2);
    EXPECT_EQ(Lookup("TID_FOLD"), "é");
    // With two languages, 1 + 1 wraps to 0, so one step from the last language reaches the first.
    LanguagePack::nextLanguage();
    EXPECT_EQ(LanguagePack::current(), 0);
    EXPECT_EQ(Lookup("TID_FOLD"), "A");
}

TEST_F(LanguagePackTest, BuilderWritesTheWorkedExample) {
    // The other tests build their packs with PackBytes; it must agree with
    // the hand-written bytes.
    PackBytes p;
    // Id writes both skipped fields of its record, so these calls make the first 4 + 20 + 4 = 28
    // bytes.
    p.Int(1).Id("TID_FOLD").Int(2);
    // Spelled out because Language can only write an empty skipped block. The length of that block
    // counts 2-byte units: the 1 is followed by two bytes.
    p.Int(1).Raw({0, 0}).Text(u"A").Int(0);
    // The length of an extra block counts bytes instead: the 2 is followed by two bytes, not four.
    p.Int(1).Raw({0, 0}).Text(u"é").Int(1).Int(2).Raw({0xFF, 0xFF});
    EXPECT_EQ(p.bytes, kWorkedExample);
}

// Cuts the example at each length from 0 to 66. A failed load is not rolled back, so whatever was
// complete before the cut must stay usable.
TEST_F(LanguagePackTest, EveryTruncationKeepsWhatWasRead) {
    for (std::size_t length = 0; length <= kWorkedExample.size(); ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        LanguagePack::Reset();
        log.clear();
        LanguagePack::Create(std::span(kWorkedExample).first(length), 0, kDefault);

        // The extra block of the last language is the only field that may
        // be cut short without a failure: nothing is read after it.
        bool failed = length < 64;
        // Bytes 60 to 63 hold the length of the extra block, so from 64 bytes on each field that
        // gets read is complete.
        ASSERT_EQ(log.contains("Error when loading lang pack!"), failed);
        if (failed) {
            EXPECT_THAT(log.lines().back(), HasSubstr("offset"));
        }
        // The count ends at byte 28 and is set before any text is read. It is checked here before
        // LookupIn calls Create again.
        EXPECT_EQ(LanguagePack::numLanguages(), length >= 28 ? 2 : 0);
        // The last byte of "A" is at offset 39 and that of "é" at 55, so the texts appear at
        // lengths 40 and 56. One byte less and the ID comes back.
        EXPECT_EQ(LookupIn(0, "TID_FOLD"), length >= 40 ? "A" : "TID_FOLD");
        EXPECT_EQ(LookupIn(1, "TID_FOLD"), length >= 56 ? "é" : "TID_FOLD");
    }
}

// Duplicates are found while texts are stored, not while IDs are read. The third text of language
// 0 is read and logged before its ID turns out to be taken. The first text stays, and language 1
// is not reached although the count of 2 is already set.
TEST_F(LanguagePackTest, DuplicateIdFailsInTheFirstLanguageThatAddsIt) {
    PackBytes p;
    p.Int(3)
        .Id("TID_A")
        .Id("TID_B")
        .Id("TID_A")
        .Int(2)
        .Language({u"1", u"2", u"3"})
        .Language({u"4", u"5", u"6"});
    LanguagePack::Create(p.bytes, 0, kDefault);
    EXPECT_TRUE(log.contains("Error when loading lang pack!"));
    EXPECT_THAT(log.lines().back(), HasSubstr("Duplicate ID TID_A in language 0"));
    EXPECT_TRUE(log.contains("Translated string: 3"));
    EXPECT_FALSE(log.contains("Translated string: 4"));
    EXPECT_EQ(Lookup("TID_A"), "1");
    EXPECT_EQ(Lookup("TID_B"), "2");
    EXPECT_EQ(LookupIn(1, "TID_B"), "TID_B");
    EXPECT_EQ(LanguagePack::numLanguages(), 2);
}

// With no languages, no text is ever stored under the repeated ID, so nothing collides.
TEST_F(LanguagePackTest, DuplicateIdWithoutLanguagesLoads) {
    PackBytes p;
    p.Int(2).Id("TID_A").Id("TID_A").Int(0);
    LanguagePack::Create(p.bytes, 0, kDefault);
    EXPECT_FALSE(log.contains("Error when loading lang pack!"));
}

// One odd pack and its outcome. The text is checked after a failure too, since a failed load can
// leave texts behind: "TID_A" there means a miss, while "" means a text that was found and is
// empty.
struct OddFieldCase {
    const char* name;
    PackBytes pack;
    bool fails;
    std::string textOfA;  // lookup of TID_A in language 0 afterwards
};

TEST_F(LanguagePackTest, NegativeAndOversizedFields) {
    // Int returns a reference to the temporary, but the deduced return type is a value, so each
    // case gets its own copy to extend. It ends just before the skipped block of the only
    // language.
    auto header = [] { return PackBytes().Int(1).Id("TID_A").Int(1); };
    // Negative counts and a negative text length read as zero, while a negative ID length or block
    // length fails the load. A failure after a stored text keeps it, so the cases that break in
    // the extra blocks still answer "x".
    std::vector<OddFieldCase> cases = {
        {"negative ID length", PackBytes().Int(1).Int(0).Int(-1), true, "TID_A"},
        {"ID longer than the data", PackBytes().Int(1).Int(0).Int(1000).RawString("TID_A"), true,
         "TID_A"},
        {"negative ID count", PackBytes().Int(-5).Int(1).Language({}), false, "TID_A"},
        {"negative language count", PackBytes().Int(1).Id("TID_A").Int(-2), false, "TID_A"},
        {"negative skipped block", header().Int(-1).Text(u"x").Int(0), true, "TID_A"},
        {"huge skipped block", header().Int(0x7FFFFFFF).Text(u"x").Int(0), true, "TID_A"},
        {"negative text length is empty", header().Int(0).Int(-3).Int(0), false, ""},
        {"huge text length", header().Int(0).Int(0x7FFFFFFF).Raw({0, 0x41}), true, "TID_A"},
        {"negative extra count", header().Int(0).Text(u"x").Int(-1), false, "x"},
        {"negative extra block length", header().Int(0).Text(u"x").Int(1).Int(-2), true, "x"},
        {"huge extra count", header().Int(0).Text(u"x").Int(0x7FFFFFFF).Int(0), true, "x"},
        {"bytes after the last block", header().Language({u"x"}).Raw({1, 2, 3}), false, "x"},
    };
    for (const OddFieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        LanguagePack::Reset();
        log.clear();
        LanguagePack::Create(c.pack.bytes, 0, kDefault);
        EXPECT_EQ(log.contains("Error when loading lang pack!"), c.fails);
        EXPECT_EQ(Lookup("TID_A"), c.textOfA);
    }
}

TEST_F(LanguagePackTest, TextUnitsBecomeUtf8) {
    struct Case {
        std::u16string units;
        std::string utf8;
    };
    // A surrogate without its partner becomes U+FFFD and decoding resumes at the next unit: D83D
    // D83D DE00 gives one replacement, then the pair as U+1F600. The last case passes its length
    // of 2, as a plain literal would end at the zero.
    const std::vector<Case> cases = {
        {u"", ""},
        {u"Fold", "Fold"},
        {u"é€", "é€"},
        {u"\U0001F600!", "\U0001F600!"},
        {std::u16string{0xD83D, u'A'}, "\uFFFDA"},
        {std::u16string{0xDE00, u'A'}, "\uFFFDA"},
        {std::u16string{u'A', 0xD83D}, "A\uFFFD"},
        {std::u16string{0xD83D, 0xD83D, 0xDE00}, "\uFFFD\U0001F600"},
        {std::u16string{0xFFFF}, "\uFFFF"},
        {std::u16string{0x0000, u'A'}, std::string("\0A", 2)},
    };
    PackBytes p;
    p.Int(static_cast<std::int32_t>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) p.Id("T" + std::to_string(i));
    // One language with an empty skipped block, written by hand because Language takes an
    // initializer list and cannot be filled from a loop.
    p.Int(1).Int(0);
    for (const Case& c : cases) p.Text(c.units);
    p.Int(0);
    LanguagePack::Create(p.bytes, 0, kDefault);
    ASSERT_FALSE(log.contains("Error when loading lang pack!"));
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Lookup("T" + std::to_string(i)), cases[i].utf8) << i;
}

TEST_F(LanguagePackTest, InvalidUtf8InIdsBecomesReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::string id;
    };
    // ED may only be followed by 80 to 9F and F4 by 80 to 8F, so there each byte is replaced on
    // its own, giving 3 and 4 replacements. E2 82 is a valid start and counts as one. Its literal
    // is split because the hex escape would take the A as another digit.
    const std::vector<Case> cases = {
        {"TID_\xC3\xA9", "TID_é"},
        {"\xF0\x9F\x98\x80", "\U0001F600"},
        {"A\x80Z", "A\uFFFDZ"},
        {"\xC0\xAF", "\uFFFD\uFFFD"},  // overlong: bad lead, lone continuation
        {"\xE2\x82"
         "A",
         "\uFFFDA"},                                       // cut-short sequence is one replacement
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xF0\x9F\x98", "\uFFFD"},                        // cut short at the end
        {"\xFF", "\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        LanguagePack::Reset();
        log.clear();
        PackBytes p;
        p.Int(1).Id(c.bytes).Int(1).Language({u"ok"});
        LanguagePack::Create(p.bytes, 0, kDefault);
        // IDs are converted before they are logged and stored, so both the line and the lookup use
        // the converted form.
        EXPECT_TRUE(log.contains("String: " + c.id));
        EXPECT_EQ(Lookup(c.id), "ok");
    }
}

TEST_F(LanguagePackTest, LookupBeforeAnyLoadReturnsTheId) {
    EXPECT_EQ(Lookup("TID_FOLD"), "TID_FOLD");
    EXPECT_THAT(log.lines(), ElementsAre("Must use Create() method first!"));
}

TEST_F(LanguagePackTest, LookupInAnotherBaseNeedsItsOwnCreate) {
    LanguagePack::Create(kWorkedExample, 0, kDefault);
    log.clear();
    // The ID exists in "default", but "menu" was never created, so the message is the same as with
    // nothing loaded.
    EXPECT_EQ(LanguagePack::GetTranslatedString("TID_FOLD", "menu"), "TID_FOLD");
    EXPECT_THAT(log.lines(), ElementsAre("Must use Create() method first!"));
}

TEST_F(LanguagePackTest, MissesReturnTheIdAndNameTheLookup) {
    struct Case {
        std::int32_t language;
        std::string id;
        std::string message;
    };
    const std::vector<Case> cases = {
        {0, "TID_X", "Exception when taking string: 0,default,TID_X,"},
        {2, "TID_FOLD", "Exception when taking string: 2,default,TID_FOLD,"},
        {-1, "TID_FOLD", "Exception when taking string: -1,default,TID_FOLD,"},
        {-7, "TID_FOLD", "Exception when taking string: -7,default,TID_FOLD,"},
    };
    LanguagePack::Create(kWorkedExample, 0, kDefault);
    for (const Case& c : cases) {
        // Create accepts languages the pack does not have, negative ones included; it is the
        // lookup that misses and reports them.
        LanguagePack::Create({}, c.language, kDefault);
        log.clear();
        EXPECT_EQ(Lookup(c.id), c.id);
        EXPECT_THAT(log.lines(), ElementsAre(c.message));
    }
}

TEST_F(LanguagePackTest, CreateWithoutLanguageKeepsMinusOne) {
    // This overload leaves the current language alone, which is -1 after a reset. The pack loads,
    // but no text belongs to that language.
    LanguagePack::Create(kWorkedExample, kDefault);
    EXPECT_EQ(log.lines().front(), "Current language: -1");
    log.clear();
    EXPECT_EQ(Lookup("TID_FOLD"), "TID_FOLD");
    EXPECT_THAT(log.lines(), ElementsAre("Exception when taking string: -1,default,TID_FOLD,"));
}

TEST_F(LanguagePackTest, SecondCreateOnlyChangesTheLanguage) {
    LanguagePack::Create(kWorkedExample, 0, kDefault);
    log.clear();
    PackBytes other;
    // Differs from the first pack in count and texts: had its bytes been read, there would be 3
    // languages and the text "y".
    other.Int(1).Id("TID_FOLD").Int(3).Language({u"x"}).Language({u"y"}).Language({u"z"});
    LanguagePack::Create(other.bytes, 1, kDefault);
    EXPECT_THAT(log.lines(), ElementsAre("Current language: 1", "Base already created: default"));
    EXPECT_EQ(LanguagePack::numLanguages(), 2);
    EXPECT_EQ(Lookup("TID_FOLD"), "é");
}

TEST_F(LanguagePackTest, SecondBaseLoadsAndSetsTheLanguageCount) {
    LanguagePack::Create(kWorkedExample, 0, kDefault);
    PackBytes other;
    other.Int(1).Id("TID_MENU").Int(3).Language({u"x"}).Language({u"y"}).Language({u"z"});
    // The language count and the current language are shared by all bases, so loading this one
    // changes both for "default" as well.
    LanguagePack::Create(other.bytes, 2, "menu");
    EXPECT_EQ(LanguagePack::numLanguages(), 3);
    EXPECT_EQ(LanguagePack::GetTranslatedString("TID_MENU", "menu"), "z");
    EXPECT_EQ(Lookup("TID_MENU"), "TID_MENU");
}

TEST_F(LanguagePackTest, NextLanguageWrapsOverTheLanguageCount) {
    PackBytes eight;
    eight.Int(0).Int(8);
    for (int k = 0; k < 8; ++k) eight.Language({});
    struct Case {
        std::int32_t from;
        std::int32_t to;
    };
    // The step is (from + 1) modulo 8: 7 gives 0, and 12, which is out of range, gives 13 % 8 = 5.
    for (Case c : {Case{7, 0}, Case{-1, 0}, Case{0, 1}, Case{6, 7}, Case{12, 5}}) {
        LanguagePack::Reset();
        LanguagePack::Create(eight.bytes, c.from, kDefault);
        LanguagePack::nextLanguage();
        EXPECT_EQ(LanguagePack::currentLanguageID(), c.to) << "from " << c.from;
    }
}

TEST_F(LanguagePackTest, NextLanguageWithoutPackOnlyCounts) {
    LanguagePack::nextLanguage();
    EXPECT_EQ(LanguagePack::current(), 0);
    LanguagePack::nextLanguage();
    EXPECT_EQ(LanguagePack::current(), 1);
    // Empty data fails to load, so there is still no count to wrap over and the step from the
    // largest 32-bit value lands on the smallest. That one is written as a subtraction because
    // 2147483648 does not fit an int.
    LanguagePack::Create({}, 0x7FFFFFFF, "broken");
    LanguagePack::nextLanguage();
    EXPECT_EQ(LanguagePack::current(), -0x7FFFFFFF - 1);
}

TEST_F(LanguagePackTest, PacksWithoutIdsOrLanguagesLoad) {
    struct Case {
        const char* name;
        PackBytes pack;
        std::int32_t languages;
    };
    std::vector<Case> cases = {
        {"no IDs, two languages", PackBytes().Int(0).Int(2).Language({}).Language({}), 2},
        {"IDs, no languages", PackBytes().Int(1).Id("TID_FOLD").Int(0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguagePack::Reset();
        LanguagePack::Create(c.pack.bytes, 0, kDefault);
        EXPECT_FALSE(log.contains("Error when loading lang pack!"));
        EXPECT_EQ(LanguagePack::numLanguages(), c.languages);
        log.clear();
        EXPECT_EQ(Lookup("TID_FOLD"), "TID_FOLD");
        // A base with nothing in it still counts as created, so the miss names the lookup instead
        // of asking for Create.
        EXPECT_THAT(log.lines(), ElementsAre("Exception when taking string: 0,default,TID_FOLD,"));
    }
}

TEST_F(LanguagePackTest, EmptyTextIsReturnedNotTheId) {
    PackBytes p;
    p.Int(1).Id("TID_EMPTY").Int(1).Language({u""});
    LanguagePack::Create(p.bytes, 0, kDefault);
    log.clear();
    // An empty text is a hit, so it is neither replaced by the ID nor logged as a miss.
    EXPECT_EQ(Lookup("TID_EMPTY"), "");
    EXPECT_TRUE(log.lines().empty());
}

TEST(LanguagePackFormat, ReplacesEveryZeroPlaceholder) {
    struct Case {
        std::string text, arg, result;
    };
    // Inserted text is not searched again, so the argument "{0}{0}" comes out unchanged instead of
    // being expanded without end. Other numbers and an unclosed "{0" stay as they are.
    const std::vector<Case> cases = {
        {"{0} wins", "Ann", "Ann wins"},
        {"no placeholder", "Ann", "no placeholder"},
        {"{0} and {0}", "Bo", "Bo and Bo"},
        {"{1} stays, {0} goes", "x", "{1} stays, x goes"},
        {"{0}", "{0}{0}", "{0}{0}"},
        {"{0", "x", "{0"},
        {"", "x", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguagePack::Format(c.text, c.arg), c.result) << c.text;
}

}  // namespace
