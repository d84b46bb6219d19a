#include "actions/EnvironmentVariable.h"

namespace qz {

namespace {

// Whether the text refers to another variable (%NAME%), so that it must be
// expanded when it is read.
bool HasReference(const std::string& text) {
  const std::size_t open = text.find('%');
  return open != std::string::npos && text.find('%', open + 2) != std::string::npos;
}

}  // namespace

bool WriteEnvironmentVariable(IRegistry& registry, const std::string& name, const std::optional<RegistryValue>& current,
                              const std::string& text) {
  std::uint32_t type = HasReference(text) ? reg_type::kExpandString : reg_type::kString;
  if (current && (current->type == reg_type::kString || current->type == reg_type::kExpandString))
    type = current->type;
  return registry.WriteValue(RegistryRoot::LocalMachine, kEnvironmentKey, name, StringValue(text, type));
}

}  // namespace qz
