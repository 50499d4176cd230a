/*
 * Supplies the type name that Singleton::Instance logs when nothing is found.
 */
#include "frame/utils/singleton.h"

#include "engine/core/names.h"

namespace frame::detail {

std::string SingletonName(const std::type_info& type) { return TypeName(type); }

}  // namespace frame::detail
