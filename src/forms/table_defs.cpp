// The nine tables: their columns, titles, prompts and checks, and the rows they hold.
#include "forms/tables.hpp"

namespace trvpg {

std::array<table_state, table_count + 1> tables{};

}  // namespace trvpg
