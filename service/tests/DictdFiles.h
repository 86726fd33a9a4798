#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// Small dictd databases written by the tests, in a folder of each test's own.
namespace dictdfiles {

// A number as the index writes it: base 64, most significant digit first.
inline std::string base64Number(uint64_t n) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    do {
        out.insert(out.begin(), alphabet[n % 64]);
        n /= 64;
    } while (n);
    return out;
}

// Entries as (headword, text): the index, and the data it points into.
inline std::pair<std::string, std::string>
IndexAndData(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string data, index;
    for (const auto& [head, text] : entries) {
        index += head + "\t" + base64Number(data.size()) + "\t" + base64Number(text.size()) + "\n";
        data += text;
    }
    return {index, data};
}

// A test with a folder of its own, removed afterwards.
class FolderTest : public ::testing::Test {
protected:
    explicit FolderTest(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               (prefix_ + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;

private:
    std::string prefix_;
};

} // namespace dictdfiles
