#pragma once

// Each reader of outside input has a fuzz target here: a function that takes any bytes, must never crash, hang or
// leak on them, and checks what the reader promises of what it accepts. Built with libFuzzer where the compiler has
// it; everywhere else `fuzz_replay` runs the seed corpus through the same function.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"

namespace fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Bad input is expected by the million: its warnings would drown the run.
inline void Quiet() {
  static const bool quiet = (engine::SetLogLevel(engine::LogLevel::Error), true);
  (void)quiet;
}

// A promise broken on an input that was taken: stops the run, which keeps the input.
[[noreturn]] void Broken(std::string_view what);

}  // namespace fuzz
