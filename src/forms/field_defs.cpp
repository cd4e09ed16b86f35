// field_defs: every field of the three forms, and the value texts they edit.
#include "forms/form.hpp"

namespace trvpg {

std::array<field_text, field_def_count> field_values{};

}  // namespace trvpg
