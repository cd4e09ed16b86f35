// trvpg-tool: the command-line companion of trvpg.
#include "tool/commands.hpp"

int main(int argc, char** argv) {
    return trvpg::run_tool(argc, argv);
}
