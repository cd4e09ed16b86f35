// Text in code page 437 as UTF-8, each byte the character the screen shows for it, so that
// what a file holds can be written where a terminal reads it without driving the terminal.
#pragma once

#include <string>
#include <string_view>

namespace trvpg::platform {

// The bytes as UTF-8: printable ASCII as it is, every other byte (controls, 0x7F, 0x80-0xFF)
// as its code page 437 character. A byte listed in kept is copied as it is.
std::string cp437_to_utf8(std::string_view bytes, std::string_view kept = {});

}  // namespace trvpg::platform
