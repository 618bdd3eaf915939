/*
 * Gives a test a temporary content folder with settings and resources inside, makes it the content
 * root and sends the log to a file beside it. Tests fill the folder with Write and can read the
 * messages back with Logged. Root and log are shared by the whole process, so TearDown resets
 * both.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/log/log.hpp"
#include "engine/settings/content_root.hpp"

namespace Velmora::Engine::Testing {

// A private content folder, set as the content root, with the log captured to a file.
class ContentFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora_content_XXXXXX").string();
        // Replaces the six X characters in place with a unique ending, so pattern holds the real
        // path afterwards.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        base_ = pattern;
        root_ = base_ / "content";
        std::filesystem::create_directories(root_ / "settings");
        std::filesystem::create_directories(root_ / "resources");
        ContentRoot::Set(root_);
        Log::SetStderrEnabled(false);
        Log::SetFile(base_ / "log.txt");
    }
    void TearDown() override {
        // The log file lies inside base_, so logging to it ends before the folder is removed.
        Log::SetFile({});
        Log::SetStderrEnabled(true);
        ContentRoot::Reset();
        std::filesystem::remove_all(base_);
    }

    void Write(const std::filesystem::path& relative, const std::string& text) const {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    std::string Logged() const {
        std::ifstream in(base_ / "log.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path base_;
    std::filesystem::path root_;
};

}  // namespace Velmora::Engine::Testing
