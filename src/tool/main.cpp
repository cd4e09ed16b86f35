// trvpg-tool: the command-line companion of trvpg.
#include <csignal>

#include "tool/commands.hpp"

int main(int argc, char** argv) {
    // A write past the file size limit fails and is reported as a full disk, as in the
    // full-screen program, instead of ending the tool with its temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    return trvpg::run_tool(argc, argv);
}
