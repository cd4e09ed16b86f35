// The configuration file DURAZ.CFG and the settings it sets.
#pragma once

namespace trvpg {

// Reads DURAZ.CFG from the current directory; every key not seen gets its default.
void read_configuration();

}  // namespace trvpg
