# A fuzz target for each reader of outside input (tests/fuzz). Where the compiler has libFuzzer and the build is the
# sanitizer build, each is a fuzzer that the suite runs for a few seconds from the seed corpus; everywhere else the
# same target is built with a plain main that replays the corpus, so every input that ever broke a reader is
# tried by the optimised build too.
set(fuzz_targets save_file share_text prefs_file content_file)
set(fuzz_seconds 5)

include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
check_cxx_source_compiles([[
  #include <cstddef>
  #include <cstdint>
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
]] HAVE_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)

set(fuzzing OFF)
if(HAVE_LIBFUZZER AND CMAKE_CXX_FLAGS_RELEASE MATCHES "sanitize=address")
  set(fuzzing ON)
endif()

# Every file of the build is marked for the fuzzer to follow its branches.
if(fuzzing)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Called once the floors exist.
function(add_fuzz_targets)
  foreach(target ${fuzz_targets})
    set(corpus ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus/${target})
    if(fuzzing)
      add_program(fuzz_${target} tests/fuzz/${target}.cpp tests/fuzz/broken.cpp)
      target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
      # What the run finds goes to the build folder; the seed corpus in the tree is only read. Under the fuzzer's
      # own tracing a share text near the size bound takes seconds to read, so only a real hang passes a minute.
      set(found ${PROJECT_BINARY_DIR}/fuzz/${target})
      file(MAKE_DIRECTORY ${found} ${PROJECT_BINARY_DIR}/fuzz/crashes)
      add_test(NAME fuzz.${target} COMMAND fuzz_${target} -max_total_time=${fuzz_seconds} -timeout=60
        -rss_limit_mb=4096 -artifact_prefix=${PROJECT_BINARY_DIR}/fuzz/crashes/${target}- ${found} ${corpus})
    else()
      add_program(fuzz_${target} tests/fuzz/${target}.cpp tests/fuzz/broken.cpp tests/fuzz/replay.cpp)
      add_test(NAME fuzz.${target} COMMAND fuzz_${target} ${corpus})
    endif()
    target_include_directories(fuzz_${target} PRIVATE tests)
    set_tests_properties(fuzz.${target} PROPERTIES LABELS fuzz TIMEOUT 120 ENVIRONMENT ${leak_rules})
  endforeach()
endfunction()
