#!/bin/sh
# scripts/check-includes on a copy of src/ with one include planted at a time: each rule
# refuses its planted include with its own message, and what the rules allow passes.
#
#     tests/scripts/check_includes_test.sh
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fresh_tree() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    cp -R "$top/src" "$work/tree/src"
}

# check FILE LINE EXPECTED: plants LINE at the top of FILE (created if missing) and expects
# the check to fail with a line containing EXPECTED, or to pass when EXPECTED is "pass".
check() {
    fresh_tree
    file=$work/tree/$1
    mkdir -p "$(dirname "$file")"
    { printf '%s\n' "$2"; cat "$file" 2>/dev/null; } >"$work/planted"
    mv "$work/planted" "$file"
    judge "$1: $2" "$3"
}

# drop FILE HEADER EXPECTED: removes the include of HEADER from FILE.
drop() {
    fresh_tree
    grep -v "#include \"$2\"" "$work/tree/$1" >"$work/dropped"
    mv "$work/dropped" "$work/tree/$1"
    judge "$1 without $2" "$3"
}

judge() {
    sh "$top/scripts/check-includes" "$work/tree" >"$work/out" 2>&1
    status=$?
    if [ "$2" = pass ]; then
        [ $status -eq 0 ] && return
        echo "FAIL $1: refused, expected to pass:"
    else
        [ $status -ne 0 ] && grep -qF -- "$2" "$work/out" && return
        echo "FAIL $1: status $status, expected a line with \"$2\":"
    fi
    sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
}

fresh_tree
judge "the tree as it is" pass

# Folder to folder.
check src/platform/video.cpp '#include "screen/areas.hpp"' 'src/platform/ must not include screen/'
check src/print/prepare.cpp '#include "data/radio_data.hpp"' 'src/print/ must not include data/'
check src/radio/drivers.cpp '#include "platform/serial.hpp"' 'src/radio/ must not include platform/'
check src/forms/engine.cpp '#include "shell/main_menu.hpp"' 'src/forms/ must not include shell/'
check src/newfolder/a.cpp '#include "data/fields.hpp"' 'folder src/newfolder/ has no rule'
check src/radio/drivers.cpp '#include "nowhere/a.hpp"' '"nowhere/a.hpp" is not a header of src/'
check src/radio/eraser.cpp '#include "screen/messages.hpp"' 'src/radio/ includes screen/ only in radio/drivers.cpp radio/progress.cpp'
check src/radio/progress.cpp '#include "screen/messages.hpp"' pass
# The front ends do not include each other.
check src/shell/main_menu.cpp '#include "tool/tool.hpp"' 'src/shell/ must not include tool/'
check src/tool/main.cpp '#include "shell/startup.hpp"' 'src/tool/ must not include shell/'
# config/ below both front ends, records/ for the front ends, fleet/ for the tool.
check src/config/config.cpp '#include "shell/startup.hpp"' 'src/config/ must not include shell/'
check src/radio/drivers.cpp '#include "config/config.hpp"' 'src/radio/ must not include config/'
check src/forms/engine.cpp '#include "records/records.hpp"' 'src/forms/ must not include records/'
check src/records/records.cpp '#include "radio/radio.hpp"' 'src/records/ must not include radio/'
check src/shell/main_menu.cpp '#include "fleet/fleet.hpp"' 'src/shell/ must not include fleet/'
check src/fleet/fleet.cpp '#include "tool/tool.hpp"' 'src/fleet/ must not include tool/'
check src/shell/main.cpp '#include "config/config.hpp"' pass
check src/tool/main.cpp '#include "fleet/fleet.hpp"' pass
check src/fleet/fleet.cpp '#include "records/records.hpp"' pass
check src/config/config.cpp '#include "platform/dos_files.hpp"' pass
# Headers of src/ in quotes with their folder.
check src/forms/engine.cpp '#include <radio/radio.hpp>' '"radio/radio.hpp" is a header of src/'
check src/tool/main.cpp '#include <tool/tool.hpp>' '"tool/tool.hpp" is a header of src/'
check src/screen/text.cpp '#include "radio.hpp"' '"radio.hpp" is not a header beside the file'
check src/screen/text.cpp '#include "areas.hpp"' pass
# Curses in the presenter only.
check src/screen/text.cpp '#include <curses.h>' '<curses.h> is a curses header'
check src/shell/main.cpp '#include <ncurses.h>' '<ncurses.h> is a curses header'
check src/platform/console.cpp '#include <ncursesw/curses.h>' '<ncursesw/curses.h> is a curses header'
check src/platform/video.cpp '#include <term.h>' '<term.h> is a curses header'
check src/help/help.cpp '#include "curses.h"' '"curses.h" is a curses header'
check src/platform/terminal.cpp '#include <ncurses.h>' pass
# Platform headers of one unit.
check src/files/paths.cpp '#include "platform/serial_port.hpp"' '"platform/serial_port.hpp" belongs to link'
check src/print/output.cpp '#include "platform/serial.hpp"' '"platform/serial.hpp" belongs to link'
check src/help/help.cpp '#include "platform/printer.hpp"' '"platform/printer.hpp" belongs to print'
check src/screen/text.cpp '#include "platform/dos_files.hpp"' '"platform/dos_files.hpp" belongs to'
check src/print/listing.cpp '#include "platform/dos_files.hpp"' 'src/print/ must not include it'
check src/link/link.cpp '#include "platform/console.hpp"' '"platform/console.hpp" belongs to screen'
check src/tool/data_io.cpp '#include "platform/terminal.hpp"' '"platform/terminal.hpp" belongs to shell/main.cpp'
check src/screen/keys.cpp '#include "platform/terminal_tables.hpp"' 'belongs to platform/ alone'
check src/link/link.cpp '#include "platform/host_files.hpp"' pass
# An exception that matches nothing any more goes.
drop src/tool/show_command.cpp platform/printer.hpp \
    'exception "src/tool/show_command.cpp platform/printer.hpp" in scripts/check-includes is no longer needed'

[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "check-includes: every rule refuses its planted include"
