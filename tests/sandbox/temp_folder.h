/*
 * Gives a test its own directory under the system's temporary folder, made in the constructor and
 * deleted in the destructor.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/log.h"

namespace sandbox {

// A fresh folder named after the running test, gone when the test ends.
class TempFolder {
 public:
  TempFolder() {
    // This is null outside a running test, so construct the folder inside a test or its fixture.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = fmt::format("tumbleyard-{}-{}.{}", ::getpid(), test->test_suite_name(), test->name());
    // Parameterised tests have slashes in their names, which would otherwise nest folders.
    std::ranges::replace(name, '/', '_');
    _path = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    // The overload with an error code does not throw, so a failed delete cannot end the process
    // from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }

  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace sandbox
