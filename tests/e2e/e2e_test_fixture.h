// A varngl run for one end-to-end test: started in an empty working
// directory (no Data/, so the texture warning comes at each context), killed
// at the end if it still runs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_support.h"

class VarnglRun : public ::testing::Test {
 protected:
  void SetUp() override {
    workDir = e2e::MakeWorkDir();
    ASSERT_FALSE(workDir.empty());
    process = e2e::Start(e2e::VarnglPath(), workDir);
    ASSERT_GT(process.pid, 0);
  }
  void TearDown() override {
    e2e::Kill(process);
    if (HasFailure()) std::cerr << "varngl output:\n" << e2e::ReadLog(process) << "\n";
    std::error_code ignored;
    std::filesystem::remove_all(workDir, ignored);
  }

  // Answers the start question with `key`, then the texture warning; the window.
  e2e::WindowId StartWith(const char* key) {
    EXPECT_TRUE(e2e::AnswerBox("Start FullScreen?", key, 20, &process));
    EXPECT_TRUE(e2e::AnswerBox("Warning", "Return", 20, &process));
    return e2e::WaitForMainWindow(20, &process);
  }

  // Ends the run and returns its exit status (-1 if it did not end).
  int ExitStatus() { return e2e::WaitForExit(process, 20) ? process.status : -1; }

  std::string workDir;
  e2e::Process process;
};
