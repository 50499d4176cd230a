#include "meta/kit/state_machine.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/log.h"

namespace meta::fighting {

namespace {
// With its namespaces, as a reader of the log would look it up.
std::string FullName(const char* mangled) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                         &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}
}  // namespace

void LogMissingState(const std::type_info& type) { engine::LogError("States not contain {}", FullName(type.name())); }

void LogDuplicateState(std::type_index key) {
  engine::LogError("a state machine keeps one state under {}; the later one is dropped", FullName(key.name()));
}

}  // namespace meta::fighting
