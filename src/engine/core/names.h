#pragma once

// The names of types and enumerators, as content files and logs spell them.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace engine {

// The class name without its namespaces.
std::string TypeName(const std::type_info& type);

struct Enumerator {
  int Value;
  std::string_view Name;  // Empty when no enumerator has the value.
};

namespace detail {

template <auto Value>
constexpr std::string_view SpelledName() {
  // The signature ends in "Value = Type::Name", or in "Value = (Type)7" for a value that has no name.
  std::string_view text = __PRETTY_FUNCTION__;
  text.remove_prefix(text.find("Value = "));
  text = text.substr(0, text.find_first_of(";]"));
  text.remove_prefix(text.find_last_of(":) ") + 1);
  return text[0] >= 'A' ? text : std::string_view();
}

constexpr int ProbedValue(int index) { return index < 32 ? index : 32 << (index - 32); }

template <class E, int... Index>
constexpr auto ProbeEnum(std::integer_sequence<int, Index...>) {
  return std::array{Enumerator{ProbedValue(Index), SpelledName<static_cast<E>(ProbedValue(Index))>()}...};
}

}  // namespace detail

// Finds the enumerators of an `enum class` with the values 0 to 31 and the single bits up to 1024.
template <class E>
std::span<const Enumerator> Enumerators() {
  static constexpr auto kAll = detail::ProbeEnum<E>(std::make_integer_sequence<int, 38>());
  return kAll;
}

template <class E>
std::string_view EnumName(E value) {
  for (const Enumerator& entry : Enumerators<E>()) {
    if (entry.Value == static_cast<int>(value)) return entry.Name;
  }
  return {};
}

// True when the two sets of flags share a bit.
template <class E>
requires std::is_enum_v<E>
constexpr bool HasAny(E flags, E wanted) { return (static_cast<int>(flags) & static_cast<int>(wanted)) != 0; }

}  // namespace engine

// Gives an `enum class` the operators of a set of flags.
#define FLAG_OPERATORS(E)                                                                               \
  constexpr E operator|(E a, E b) { return static_cast<E>(static_cast<int>(a) | static_cast<int>(b)); } \
  constexpr E operator&(E a, E b) { return static_cast<E>(static_cast<int>(a) & static_cast<int>(b)); } \
  constexpr E operator^(E a, E b) { return static_cast<E>(static_cast<int>(a) ^ static_cast<int>(b)); } \
  constexpr E operator~(E a) { return static_cast<E>(~static_cast<int>(a)); }
