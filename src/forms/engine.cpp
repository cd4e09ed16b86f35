// The form engine: layout, drawing, the main loop, movement and the label search.
#include "forms/form.hpp"

namespace trvpg {

char search_text[search_text_width + 1] = "                                    ";
char last_search_text[search_text_width + 1] = "                                    ";

}  // namespace trvpg
