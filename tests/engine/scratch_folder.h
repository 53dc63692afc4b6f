#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "os/log.h"

namespace eng {

// The whole content of a file, "" when it cannot be read.
inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A folder of the test's own, made empty before it and removed after it; the
// process-wide log is closed again afterwards.
struct ScratchFolderTest : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("acehigh-scratch-" + std::to_string(getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        CloseLogFile();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace eng
