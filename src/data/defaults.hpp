// The default contents of radio_data: a complete default radio on a default network.
#pragma once

namespace trvpg {

// The model number of every radio this program serves.
inline constexpr char model_number[] = "TB8400-5512/00";

void set_default_data();
void set_default_serial_data();
void set_default_network_and_personality();

}  // namespace trvpg
