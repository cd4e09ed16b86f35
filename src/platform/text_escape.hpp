// Outside bytes as the program writes them to a terminal or a message: never a byte that
// could drive a terminal, and never more of one value than a message line can carry. Both
// front ends and the configuration reader quote what they read this way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trvpg::platform {

// The most characters of one value that a message quotes, escapes counted as written.
constexpr std::size_t message_value_limit = 80;

// The text with every byte outside printable ASCII written as TOML writes it, "\u001B" (the
// byte's code as a character), and with a quote and a backslash escaped when quoting.
std::string escaped_text(std::string_view text, bool quoting = false);

// A value as a message shows it: escaped, and cut after message_value_limit characters with
// "... (N characters)" telling how long it was.
std::string shown_value(std::string_view value);

// The same within quotes, as a TOML string: "\"ESC\\u001B[2J\"".
std::string quoted_value(std::string_view value);

}  // namespace trvpg::platform
