// Field checks: allowed characters, numeric rules, the personality and serial-number checks,
// STORE and RECALL.
#include "forms/checks.hpp"

namespace trvpg {

char stored_value[stored_value_max + 1] = "";
std::int16_t warning_shown = 0;
char offset_before_edit[5] = "";

}  // namespace trvpg
