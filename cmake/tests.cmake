find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS tests/*.cpp)
# The fuzz targets are programs of their own.
list(FILTER test_sources EXCLUDE REGEX "/tests/fuzz/")
add_program(unit_tests ${test_sources})
# In the sanitizer build every program runs under tools/sanitized, which repeats a run only when the leak checker
# itself crashed before it checked anything.
set(sanitized "")
if(CMAKE_CXX_FLAGS_RELEASE MATCHES "sanitize=address")
  set(sanitized ${PROJECT_SOURCE_DIR}/tools/sanitized)
  set_target_properties(unit_tests PROPERTIES CROSSCOMPILING_EMULATOR ${sanitized})
endif()
target_include_directories(unit_tests PRIVATE tests)
target_link_libraries(unit_tests PRIVATE GTest::gmock GTest::gtest_main)
gtest_discover_tests(unit_tests DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  PROPERTIES ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan.supp")

# Programs that draw meet the same leaks of the GL driver as the unit tests.
set(leak_rules "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan.supp")

# Every journey is a test that plays the whole game from its script.
file(GLOB journeys CONFIGURE_DEPENDS tests/journeys/*.play)
# A hidden script there is a tool's scratch copy (tools/journey-hashes), not a journey.
list(FILTER journeys EXCLUDE REGEX "/\\.[^/]*$")
foreach(journey ${journeys})
  get_filename_component(name ${journey} NAME_WE)
  add_test(NAME journey.${name} COMMAND ${sanitized}
    ${PROJECT_SOURCE_DIR}/tests/journeys/run $<TARGET_FILE:playtest> ${journey})
  set_tests_properties(journey.${name} PROPERTIES LABELS journey TIMEOUT 300 ENVIRONMENT ${leak_rules})
endforeach()

# The sanitizer build skips the journeys for time, but keeps a short run of random play.
if(CMAKE_CXX_FLAGS_RELEASE MATCHES "sanitize=address")
  add_test(NAME monkey.sanitized COMMAND ${sanitized} ${PROJECT_SOURCE_DIR}/tests/journeys/run $<TARGET_FILE:playtest>
    ${PROJECT_SOURCE_DIR}/tests/journeys/monkey.play)
  set_tests_properties(monkey.sanitized PROPERTIES TIMEOUT 600 ENVIRONMENT ${leak_rules})
endif()

# The real game in a real window on a virtual display, played with a real mouse.
add_test(NAME window.opens_clicks_and_closes COMMAND ${sanitized}
  ${PROJECT_SOURCE_DIR}/tests/window/opens_clicks_and_closes
  $<TARGET_FILE:tumbleyard>)
set_tests_properties(window.opens_clicks_and_closes PROPERTIES LABELS window TIMEOUT 120 ENVIRONMENT ${leak_rules})
add_test(NAME window.fullscreen_fills_the_display COMMAND ${sanitized}
  ${PROJECT_SOURCE_DIR}/tests/window/fullscreen_fills_the_display
  $<TARGET_FILE:tumbleyard>)
set_tests_properties(window.fullscreen_fills_the_display PROPERTIES LABELS window TIMEOUT 120
  ENVIRONMENT ${leak_rules})

add_test(NAME binary.installs COMMAND ${sanitized} ${PROJECT_SOURCE_DIR}/tests/binary/installs ${PROJECT_BINARY_DIR})
set_tests_properties(binary.installs PROPERTIES TIMEOUT 120 ENVIRONMENT ${leak_rules})
add_test(NAME binary.flags COMMAND ${sanitized} ${PROJECT_SOURCE_DIR}/tests/binary/flags $<TARGET_FILE:tumbleyard>)

add_test(NAME journey.same_run_twice COMMAND ${sanitized}
  ${PROJECT_SOURCE_DIR}/tests/journeys/same_run_twice $<TARGET_FILE:playtest>)
set_tests_properties(journey.same_run_twice PROPERTIES LABELS journey ENVIRONMENT ${leak_rules})

# Every item of the inventory placed by finger, each of its actions pressed, deleted in mid-action, saved and loaded.
add_test(NAME journey.every_item COMMAND ${sanitized}
  ${PROJECT_SOURCE_DIR}/tests/journeys/every_item $<TARGET_FILE:playtest>)
set_tests_properties(journey.every_item PROPERTIES LABELS journey TIMEOUT 900 ENVIRONMENT ${leak_rules})

add_test(NAME journey.pictures COMMAND ${sanitized}
  ${PROJECT_SOURCE_DIR}/tests/journeys/pictures $<TARGET_FILE:playtest>)
set_tests_properties(journey.pictures PROPERTIES LABELS journey ENVIRONMENT ${leak_rules})

add_test(NAME journey.hud_kept COMMAND ${sanitized}
  ${PROJECT_SOURCE_DIR}/tests/journeys/hud_kept $<TARGET_FILE:playtest>)
set_tests_properties(journey.hud_kept PROPERTIES LABELS journey ENVIRONMENT ${leak_rules})

# What the game writes, read back by Python's base64, gzip and json.
add_test(NAME save_format.python COMMAND ${sanitized} python3 ${PROJECT_SOURCE_DIR}/tests/sandbox/save_format.py read
  $<TARGET_FILE:unit_tests>)

# A big fight mixed to a file: heard, and never clipping.
add_test(NAME journey.loud_fight COMMAND ${sanitized}
  ${PROJECT_SOURCE_DIR}/tests/journeys/loud_fight $<TARGET_FILE:playtest>)
set_tests_properties(journey.loud_fight PROPERTIES LABELS journey ENVIRONMENT ${leak_rules})

add_fuzz_targets()

# The bare drawing floor's picture is the game's own, so that bench/drawing compares like with like.
add_test(NAME bench.drawing_floor COMMAND ${sanitized} ${PROJECT_SOURCE_DIR}/tests/bench/drawing_floor
  $<TARGET_FILE:playtest> $<TARGET_FILE:bench_bare_draw>)
set_tests_properties(bench.drawing_floor PROPERTIES TIMEOUT 120 ENVIRONMENT ${leak_rules})
