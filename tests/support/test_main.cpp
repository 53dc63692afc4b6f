// The main of every test binary that uses the engine: each test starts from
// the process-wide state of a fresh process, whatever ran before it, so the
// binaries pass in any order (--gtest_shuffle).
#include <gtest/gtest.h>

#ifdef ACEHIGH_TEST_GAME
#include "support/fresh_game.h"
#else
#include "support/fresh_process.h"
#endif

namespace {

class FreshProcessPerTest : public ::testing::EmptyTestEventListener {
    // Runs before the test's fixture is built.
    void OnTestStart(const ::testing::TestInfo&) override {
#ifdef ACEHIGH_TEST_GAME
        testsupport::ResetGameProcess();
#else
        testsupport::ResetEngineProcess();
#endif
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessPerTest);
    return RUN_ALL_TESTS();
}
