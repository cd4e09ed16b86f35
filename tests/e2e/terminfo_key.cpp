// Key sequences from the terminfo database. Kept apart: term.h defines macros with common
// names (columns, lines, bell ...).
#include "e2e/terminal_session.hpp"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <string>

namespace trvpg::e2e {

std::string terminfo_key(const std::string& term, const char* capability) {
    TERMINAL* const previous = cur_term;
    const int fd = open("/dev/null", O_RDWR);
    int error = 0;
    std::string sequence;
    if (setupterm(term.c_str(), fd, &error) == OK) {
        const char* s = tigetstr(capability);
        if (s && s != reinterpret_cast<char*>(-1)) sequence = s;
        del_curterm(cur_term);
    }
    set_curterm(previous);
    if (fd >= 0) close(fd);
    return sequence;
}

}  // namespace trvpg::e2e
