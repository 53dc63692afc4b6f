/*
 * Tests the language pack compiler at two levels: langc::Compile called directly with sources in
 * memory, and the command-line tool run as a separate process on files. Packs that compile are
 * read back through LanguagePack, so writer and reader are checked against each other. Sources
 * that break a rule must give an empty pack and a message naming file, line and ID. The first
 * source in a list is the master that the others are compared with, and the order of sources sets
 * the language index.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lang/language_pack.h"
#include "lang_source.h"
#include "os/log.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Gives an empty string when the file does not exist, and keeps the bytes as they are, which the
// pack comparison needs.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// LanguagePack keeps its state in statics, so it is reset on both sides of each test. The log
// capture is a member and starts afresh with each test.
class LangcTest : public ::testing::Test {
protected:
    void SetUp() override { LanguagePack::Reset(); }
    void TearDown() override { LanguagePack::Reset(); }
    eng::LogCapture log;
};

TEST_F(LangcTest, CompiledPackReadsBackToItsTexts) {
    // Packs the format's special cases into one file: a byte order mark, CRLF and LF line ends, an
    // indented comment, an empty text, escapes, and a last line with no line end. Spaces around a
    // text are trimmed, so \s is the way to keep one at either end. An unknown escape such as \t
    // stays as two characters.
    const std::string en =
        "\xEF\xBB\xBF# The fold button.\r\n"
        "TID_FOLD = Fold\r\n"
        "\n"
        "   # indented comment\n"
        "TID_WIN = {0} wins \U0001F600\n"
        "TID_EMPTY =\n"
        "TID_ESCAPES = \\sa\\nb \\\\ c\\s\n"
        "TID_LITERAL = \\t and \\ stay, so does = and # and <i>x</i>\n"
        "TID_LAST=no spaces around = at all";
    // In TID_ESCAPES the file holds two backslashes and an n. The pair is read first and becomes
    // one backslash, leaving a backslash and an n, not a line break. The lone backslash at the end
    // of TID_LAST has nothing to escape and stays.
    const std::string de =
        "TID_FOLD = Passen\n"
        "TID_WIN = {0} gewinnt \U0001F600\n"
        "TID_EMPTY = nicht leer\n"
        "TID_ESCAPES = \\\\n\n"
        "TID_LITERAL = <color=#329bcbff>Farbe</color>\n"
        "TID_LAST = Ende \\";
    langc::CompileResult result = langc::Compile({{"en.txt", en}, {"de.txt", de}});
    ASSERT_THAT(result.errors, ElementsAre());

    LanguagePack::Create(result.pack, 0, "default");
    ASSERT_FALSE(log.contains("Error when loading lang pack!"));
    EXPECT_EQ(LanguagePack::numLanguages(), 2);
    struct Expected {
        std::string id, en, de;
    };
    const std::vector<Expected> expected = {
        {"TID_FOLD", "Fold", "Passen"},
        {"TID_WIN", "{0} wins \U0001F600", "{0} gewinnt \U0001F600"},
        {"TID_EMPTY", "", "nicht leer"},
        {"TID_ESCAPES", " a\nb \\ c ", "\\n"},
        {"TID_LITERAL", "\\t and \\ stay, so does = and # and <i>x</i>",
         "<color=#329bcbff>Farbe</color>"},
        {"TID_LAST", "no spaces around = at all", "Ende \\"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(LanguagePack::GetTranslatedString(e.id, "default"), e.en);
    LanguagePack::nextLanguage();
    for (const Expected& e : expected)
        EXPECT_EQ(LanguagePack::GetTranslatedString(e.id, "default"), e.de);
    EXPECT_FALSE(log.contains("Exception when taking string"));
}

// Pairing texts by their position in the file would give "bb" for TID_A; they have to be paired by
// ID.
TEST_F(LangcTest, TranslationOrderDoesNotMatter) {
    langc::CompileResult result = langc::Compile(
        {{"en.txt", "TID_A = a\nTID_B = b\n"}, {"es.txt", "TID_B = bb\nTID_A = aa\n"}});
    ASSERT_THAT(result.errors, ElementsAre());
    LanguagePack::Create(result.pack, 1, "default");
    EXPECT_EQ(LanguagePack::GetTranslatedString("TID_A", "default"), "aa");
    EXPECT_EQ(LanguagePack::GetTranslatedString("TID_B", "default"), "bb");
}

// Cuts the pack at each possible length, from nothing to the whole. Every shorter piece must log
// the load error, and the full length, the last round of the loop, must not.
TEST_F(LangcTest, EveryTruncationOfACompiledPackFailsCleanly) {
    langc::CompileResult result = langc::Compile({{"en.txt", "TID_A = a\nTID_B = \U0001F600\n"},
                                                  {"es.txt", "TID_A = \nTID_B = b\n"},
                                                  {"de.txt", "TID_A = ä\nTID_B = ö\n"}});
    ASSERT_THAT(result.errors, ElementsAre());
    for (std::size_t length = 0; length <= result.pack.size(); ++length) {
        LanguagePack::Reset();
        // An error from the previous length would otherwise still be in the log and hide a piece
        // that loaded without complaint.
        log.clear();
        // Picks the last of the three languages, so that a cut near the end of the pack matters
        // too.
        LanguagePack::Create(std::span(result.pack).first(length), 2, "default");
        // Every field up to the last language's extra block count is read.
        EXPECT_EQ(log.contains("Error when loading lang pack!"), length < result.pack.size())
            << length;
    }
    // The loop ended with the whole pack, so the last language is loaded and readable.
    EXPECT_EQ(LanguagePack::GetTranslatedString("TID_B", "default"), "ö");
}

TEST(LangcErrors, NameFileLineAndId) {
    struct Case {
        const char* name;
        std::string en, es;
        std::string message;
    };
    // Line numbers count blank and comment lines. A missing ID is reported at its line in the
    // master, since the translation has no line to point to; an extra or repeated one at its own
    // line. The byte cases are a two-byte sequence cut short, an overlong form of '/', and an
    // encoded surrogate. Some messages are cut off because only a part has to match.
    const std::vector<Case> cases = {
        {"missing ID", "TID_A = a\nTID_B = b\n", "TID_A = x\n",
         "en.txt:2: TID_B: missing in es.txt"},
        {"extra ID", "TID_A = a\n", "TID_A = x\n\nTID_C = c\n", "es.txt:3: TID_C: not in en.txt"},
        {"duplicate ID", "TID_A = a\n", "TID_A = x\nTID_A = y\n",
         "es.txt:2: TID_A: duplicate ID (first at line 1)"},
        {"duplicate in master", "TID_A = a\n# note\nTID_A = b\n", "TID_A = x\n",
         "en.txt:3: TID_A: duplicate ID (first at line 1)"},
        {"placeholder dropped", "TID_A = {0} wins\n", "TID_A = gana\n",
         "es.txt:1: TID_A: placeholders none differ from en.txt ({0})"},
        {"placeholder renumbered", "TID_A = {0} of {1}\n", "TID_A = {0} de {2}\n",
         "es.txt:1: TID_A: placeholders {0} {2} differ from en.txt ({0} {1})"},
        {"placeholder added", "TID_A = wins\n", "TID_A = {0} gana\n",
         "es.txt:1: TID_A: placeholders {0} differ from en.txt (none)"},
        {"invalid UTF-8", "TID_A = a\n", "TID_A = caf\xC3\n",
         "es.txt:1: TID_A: text is not valid UTF-8 (byte 0xC3"},
        {"overlong UTF-8", "TID_A = a\xC0\xAF\n", "TID_A = a\n",
         "en.txt:1: TID_A: text is not valid UTF-8 (byte 0xC0"},
        {"UTF-8 surrogate", "TID_A = a\n", "TID_A = \xED\xA0\x80\n",
         "es.txt:1: TID_A: text is not valid UTF-8"},
        {"no equals sign", "TID_A = a\nTID_B b\n", "TID_A = x\n",
         "en.txt:2: TID_B b: line is neither a comment nor 'ID = text'"},
        {"empty ID", "TID_A = a\n = b\n", "TID_A = x\n",
         "en.txt:2: (empty): an ID holds only ASCII letters, digits and underscores"},
        {"bad ID character", "TID_A = a\n", "TID_A = x\nTID-B = y\n",
         "es.txt:2: TID-B: an ID holds only ASCII letters, digits and underscores"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        langc::CompileResult result = langc::Compile({{"en.txt", c.en}, {"es.txt", c.es}});
        // One error in any source is enough to leave no pack at all.
        EXPECT_TRUE(result.pack.empty());
        ASSERT_FALSE(result.errors.empty());
        // Looks at the first error only, so the expected one must come before any that follow from
        // it.
        EXPECT_THAT(result.errors.front(), HasSubstr(c.message));
    }
}

// The bad byte must not set off a second error for the same text from a later check.
TEST(LangcErrors, BadTextIsReportedOnce) {
    langc::CompileResult result =
        langc::Compile({{"en.txt", "TID_A = a\n"}, {"es.txt", "TID_A = \xFF\n"}});
    EXPECT_EQ(result.errors.size(), 1u);
}

// A Turkish glossary for the cases below, every term once (a Turkish file
// once said "pas", its check, in fold texts).
std::string Glossary() {
    return "GLOSSARY_FOLD = çekil"
           "\nGLOSSARY_CHECK = kontrol\nGLOSSARY_CALL = gör\n"
           "GLOSSARY_BET = bahis\nGLOSSARY_RAISE = artır\nGLOSSARY_ALLIN = all-in\n"
           "GLOSSARY_POT = pot\nGLOSSARY_MAINPOT = ana pot\nGLOSSARY_SIDEPOT = yan pot\n"
           "GLOSSARY_BLIND = kör\n";
}

// Each case breaks one glossary rule in the Turkish file. A text about an action, known by its ID,
// must contain that action's word and must not contain the word of a competing one. Words are
// matched as stems and without regard to capitals, so 'çekil' is found in "Çekildi" and 'gör' in
// "gördü".
TEST(LangcGlossary, AnActionTextKeepsToItsOwnWord) {
    // "rais" is a stem as well, so that it fits both raise and raising.
    const std::string en =
        "GLOSSARY_FOLD = fold\nGLOSSARY_CHECK = check\nGLOSSARY_CALL = call\n"
        "GLOSSARY_BET = bet\nGLOSSARY_RAISE = rais\nGLOSSARY_ALLIN = all-in\n"
        "GLOSSARY_POT = pot\nGLOSSARY_MAINPOT = main pot\nGLOSSARY_SIDEPOT = side pot\n"
        "GLOSSARY_BLIND = blind\n";
    struct Case {
        const char* name;
        std::string en, tr;  // after the glossaries' ten lines
        std::string message;
    };
    // In the call case "Gördü" satisfies the call word, and the error comes from "Çekildi". In the
    // blind case 'kör' is present as it should be, but "gördü" brings in the call word.
    const std::vector<Case> cases = {
        {"fold said with the check word", "TID_HISTORY_FOLDED = Folded\n",
         "TID_HISTORY_FOLDED = Kontrol ettin\n",
         "tr.txt:11: TID_HISTORY_FOLDED: fold text uses 'kontrol', the glossary word for check"},
        {"fold without its word", "TID_LINE_FOLD = {0} folds\n", "TID_LINE_FOLD = {0} pas geçti\n",
         "tr.txt:11: TID_LINE_FOLD: fold text without the glossary word for fold ('çekil')"},
        {"a capital letter is the same word", "TID_PILL_CALL = Call\n",
         "TID_PILL_CALL = Gördü, Çekildi\n",
         "tr.txt:11: TID_PILL_CALL: call text uses 'çekil', the glossary word for fold"},
        {"a blind posted with the call word", "TID_LINE_BIGBLIND = {0} posts the big blind: {1}\n",
         "TID_LINE_BIGBLIND = {0} büyük körü gördü: {1}\n",
         "tr.txt:11: TID_LINE_BIGBLIND: blind text uses 'gör', the glossary word for call"},
        {"side pot said as the main pot", "TID_SIDEPOT = Side pot {0}: {1}\n",
         "TID_SIDEPOT = {0}. yan pot, ana pot: {1}\n",
         "tr.txt:11: TID_SIDEPOT: side pot text uses 'ana pot', the glossary word for main pot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        langc::CompileResult result =
            langc::Compile({{"en.txt", en + c.en}, {"tr.txt", Glossary() + c.tr}});
        EXPECT_TRUE(result.pack.empty());
        // Searches all errors, not just the first, because one text can break two rules: "Kontrol
        // ettin" has the check word and also lacks the fold word.
        EXPECT_THAT(result.errors, Contains(HasSubstr(c.message)));
    }
    // Every term must be there.
    const std::string partial = Glossary().substr(0, Glossary().find("GLOSSARY_BLIND"));
    EXPECT_THAT(langc::Compile({{"en.txt", en}, {"tr.txt", partial}}).errors,
                ElementsAre(HasSubstr("tr.txt:0: GLOSSARY_BLIND: missing from the glossary")));
    // The same file with the words where they belong compiles, and the
    // glossary is no text of the pack.
    langc::CompileResult good =
        langc::Compile({{"en.txt", en + "TID_LINE_FOLD = {0} folds\n"},
                        {"tr.txt", Glossary() + "TID_LINE_FOLD = {0} çekildi\n"}});
    EXPECT_THAT(good.errors, ElementsAre());
    // The same texts with no glossary in either file. Equal bytes show that the glossary entries
    // leave no trace in the pack, and that a glossary is not required.
    langc::CompileResult bare = langc::Compile(
        {{"en.txt", "TID_LINE_FOLD = {0} folds\n"}, {"tr.txt", "TID_LINE_FOLD = {0} çekildi\n"}});
    EXPECT_EQ(good.pack, bare.pack);
}

// Runs the built tool through the shell, with its output and error text in a temporary directory
// that is removed after each test.
class LangcToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process ID and test name together keep tests that run at the same time out of each
        // other's directory.
        dir = std::filesystem::temp_directory_path() /
              ("langc_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Compiles the named files from the test data directory into pack.bytes and sends error output
    // to stderr.txt. Paths are quoted because they may contain spaces. The result is the status
    // from std::system, so tests only compare it with 0 and do not read it as an exit code.
    int Run(const std::vector<std::string>& sources) {
        std::string command =
            std::string("\"") + LANGC_TOOL + "\" -o \"" + (dir / "pack.bytes").string() + "\"";
        for (const std::string& s : sources)
            command += " \"" + (std::filesystem::path(LANG_TEST_DATA) / s).string() + "\"";
        command += " 2> \"" + (dir / "stderr.txt").string() + "\"";
        return std::system(command.c_str());
    }

    std::filesystem::path dir;
};

TEST_F(LangcToolTest, WritesThePackOfItsSources) {
    ASSERT_EQ(Run({"en.txt", "es.txt"}), 0) << ReadFile(dir / "stderr.txt");
    std::vector<langc::Source> sources;
    for (const char* name : {"en.txt", "es.txt"}) {
        // Sources go in under their bare names and in the same order as on the command line, since
        // the order decides the language index.
        sources.push_back({name, ReadFile(std::filesystem::path(LANG_TEST_DATA) / name)});
    }
    langc::CompileResult expected = langc::Compile(sources);
    ASSERT_THAT(expected.errors, ElementsAre());
    std::string written = ReadFile(dir / "pack.bytes");
    // The file was read as char and the pack holds unsigned bytes, so the content is converted
    // before comparing.
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), expected.pack);
}

TEST_F(LangcToolTest, FailsWithTheMessageAndWritesNothing) {
    EXPECT_NE(Run({"en.txt", "es_bad.txt"}), 0);
    EXPECT_THAT(ReadFile(dir / "stderr.txt"),
                HasSubstr("es_bad.txt:2: TID_WIN: placeholders none differ from"));
    // The directory is new for this test, so a pack found here could only come from the failed
    // run.
    EXPECT_FALSE(std::filesystem::exists(dir / "pack.bytes"));
}

TEST_F(LangcToolTest, FailsOnAMissingSource) {
    EXPECT_NE(Run({"en.txt", "no_such_language.txt"}), 0);
    EXPECT_THAT(ReadFile(dir / "stderr.txt"),
                HasSubstr("no_such_language.txt:0: -: cannot read the file"));
}

}  // namespace
