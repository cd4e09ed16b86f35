/*
 * Defines the path buffers; a reset terminates each at its first byte.
 */
#include "files/paths.hpp"

namespace trvpg {

char data_path[data_path_max + 1] = "";
char file_spec[file_spec_max + 1] = "";

void reset_paths() {
    data_path[0] = '\0';
    file_spec[0] = '\0';
}

}  // namespace trvpg
