#include "files/paths.hpp"

namespace trvpg {

char data_path[data_path_max + 1] = "";
char file_spec[file_spec_max + 1] = "";

}  // namespace trvpg
