// What the program costs on a terminal: the bytes it sends for one step of a screen, against a
// full repaint of the same screen, and the CPU a screen uses while it waits for a key. The real
// program runs on a pseudo-terminal of 80x25 (TERM xterm-256color) and its output goes into a
// terminal emulator, so that each step is seen to have happened before it is counted.
//
// The time reported for a screen is the time from its keys to the last byte of their answers,
// summed over its steps. The program exits with status 1 when a figure is over its limit or a
// screen that has limits cannot be reached.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/terminal_session.hpp"

namespace {

using trvpg::e2e::session_options;
using trvpg::e2e::terminal_session;
namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

bool any_failed = false;

// The program in a directory that holds the help texts and a dozen radio data files, so that
// help has pages and the load dialog a listing to move over.
int program_with_help_and_files() {
    const fs::path source = TRVPG_SOURCE_DIR;
    for (const auto& entry : fs::directory_iterator(source / "help"))
        fs::copy_file(entry.path(), entry.path().filename());
    for (int n = 1; n <= 12; ++n) {
        const std::string name = "VAN" + std::string(n < 10 ? "0" : "") + std::to_string(n);
        fs::copy_file(source / "samples" / "VAN01.BMR", name + ".BMR");
    }
    execl(TRVPG_BINARY, TRVPG_BINARY, static_cast<char*>(nullptr));
    return 127;
}

session_options bench_terminal() {
    session_options o;
    o.term = "xterm-256color";
    o.rows = 25;
    o.cols = 80;
    return o;
}

bool on_screen(const terminal_session& s, const std::string& text) {
    return s.screen_text().find(text) != std::string::npos;
}

using screen_check = std::function<bool(const terminal_session&)>;

screen_check shows(std::string text) {
    return [text](const terminal_session& s) { return on_screen(s, text); };
}

int row_of(const terminal_session& s, const std::string& text) {
    for (int row = 0; row < 25; ++row) {
        if (s.row_text(row).find(text) != std::string::npos) return row;
    }
    return -1;
}

// Reads what the program writes until ready holds and the program has then been quiet for a
// while (the screens that poll for keys present at most every 50 ms), or the time is up; the
// time of its last byte, as the session timed the read that brought it (the pumping slices
// only decide when to look at the screen again).
clock_type::time_point read_until_quiet(terminal_session& s, const std::function<bool()>& ready) {
    constexpr auto quiet = std::chrono::milliseconds(200);
    constexpr int slice_ms = 5;
    const auto give_up = clock_type::now() + std::chrono::seconds(5);
    auto last_byte = clock_type::now();
    std::size_t seen = s.output().size();
    while (clock_type::now() < give_up) {
        s.pump(slice_ms);
        if (s.output().size() != seen) {
            seen = s.output().size();
            last_byte = s.last_output_at();
        } else if (clock_type::now() - last_byte >= quiet && ready()) {
            break;
        }
    }
    return last_byte;
}

void read_until_quiet(terminal_session& s) {
    read_until_quiet(s, [] { return true; });
}

struct step_cost {
    std::size_t bytes = 0;
    double seconds = 0;  // from the keys to the last byte of the answer
    bool happened = false;
};

// The bytes of the answer to keys, until the program is quiet; happened tells whether the
// screen then shows what the step should have done.
step_cost cost_of(terminal_session& s, const std::string& keys, const std::function<bool()>& done) {
    read_until_quiet(s);
    const std::size_t before = s.output().size();
    const auto start = clock_type::now();
    s.send(keys);
    const auto last_byte = read_until_quiet(s, done);
    step_cost c;
    c.bytes = s.output().size() - before;
    c.seconds = std::chrono::duration<double>(last_byte - start).count();
    c.happened = done();
    return c;
}

// A full repaint of the screen shown: the terminal one column wider and back again makes the
// presenter send the whole screen; the second of the two repaints is counted.
std::size_t full_repaint(terminal_session& s) {
    read_until_quiet(s);
    s.resize(25, 81);
    read_until_quiet(s);
    const std::size_t before = s.output().size();
    s.resize(25, 80);
    read_until_quiet(s);
    return s.output().size() - before;
}

std::string key(const char* capability) {
    return trvpg::e2e::terminfo_key("xterm-256color", capability);
}

// One measured step of a screen: keys (not measured) that bring the screen to where the step
// starts, the keys of the step, what shows when they have been acted on, and the most the
// step may cost as a share of a full repaint (0: no limit, the figure is only reported).
struct step {
    const char* name;
    std::string setup;
    screen_check setup_done;
    std::string keys;
    screen_check done;
    double limit_percent;
};

struct screen_case {
    const char* name;
    // Keys from the main menu to the screen, each with what shows once they are acted on.
    std::vector<std::pair<std::string, screen_check>> way;
    bool has_limits;
    std::vector<step> steps;
};

bool reach(terminal_session& s, const screen_case& c) {
    if (!s.wait_for_text(22, 27, "Press Any Key To Continue", 10000)) return false;
    s.send(" ");
    if (!s.wait_for_text(3, 0, "Main menu")) return false;
    for (const auto& [keys, shown] : c.way) {
        s.send(keys);
        if (!s.wait_until([&] { return shown(s); })) return false;
    }
    return true;
}

void fail(benchmark::State& state, const std::string& why) {
    any_failed = true;
    state.SkipWithError(why.c_str());
}

void measure_screen(benchmark::State& state, const screen_case& c) {
    for (auto _ : state) {
        terminal_session s(bench_terminal(), program_with_help_and_files);
        if (!reach(s, c)) {
            const std::string why = std::string(c.name) + " not reachable:\n" + s.screen_text();
            if (c.has_limits) {
                fail(state, why);
            } else {
                state.SkipWithError(why.c_str());
            }
            return;
        }
        const std::size_t base = full_repaint(s);
        state.counters["full_repaint"] = static_cast<double>(base);
        double answering = 0;
        for (const step& st : c.steps) {
            if (!st.setup.empty()) {
                s.send(st.setup);
                if (!s.wait_until([&] { return st.setup_done(s); })) {
                    fail(state, std::string(st.name) + ": no start:\n" + s.screen_text());
                    return;
                }
            }
            const step_cost cost = cost_of(s, st.keys, [&] { return st.done(s); });
            const double percent =
                100.0 * static_cast<double>(cost.bytes) / static_cast<double>(base);
            std::cout << "[ figure ] " << c.name << ", " << st.name << ": " << cost.bytes
                      << " bytes, " << percent << " % of a full repaint (" << base << ")";
            if (st.limit_percent > 0) std::cout << ", limit " << st.limit_percent << " %";
            std::cout << ", last byte after " << cost.seconds * 1000 << " ms\n";
            state.counters[std::string(st.name) + " %"] = percent;
            answering += cost.seconds;
            if (!cost.happened) {
                fail(state, std::string(st.name) + ": the screen did not change as expected:\n" +
                                s.screen_text());
                return;
            }
            if (st.limit_percent > 0 && percent > st.limit_percent) {
                fail(state, std::string(st.name) + " over its limit");
            }
        }
        state.SetIterationTime(answering);
    }
}

// The user and system time of a process in clock ticks, -1 when unknown. The fields after the
// command name (which may hold spaces) start after the last ')'.
long long cpu_ticks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14) ticks += std::stoll(field);
    }
    return ticks;
}

// The CPU a screen uses while it waits for a key, over 20 s, as a share of one core: the
// scheduler's own count where the kernel keeps it, and the clock ticks.
void measure_idle(benchmark::State& state, const screen_case& c, double limit_percent) {
    constexpr int idle_s = 20;
    for (auto _ : state) {
        terminal_session s(bench_terminal(), program_with_help_and_files);
        if (!reach(s, c)) {
            const std::string why = std::string(c.name) + " not reachable:\n" + s.screen_text();
            if (c.has_limits) {
                fail(state, why);
            } else {
                state.SkipWithError(why.c_str());
            }
            return;
        }
        read_until_quiet(s);
        const double before = trvpg::e2e::cpu_seconds(s.pid());
        const long long ticks_before = cpu_ticks(s.pid());
        const std::size_t written = s.output().size();
        s.pump(idle_s * 1000);
        const double used = trvpg::e2e::cpu_seconds(s.pid()) - before;
        const long long ticks = cpu_ticks(s.pid()) - ticks_before;
        const double percent = 100.0 * used / idle_s;
        std::cout << "[ figure ] " << c.name << ", waiting for a key " << idle_s
                  << " s: " << used * 1000 << " ms of CPU (" << ticks << " ticks of "
                  << 1000 / sysconf(_SC_CLK_TCK) << " ms), " << percent << " % of a core, limit "
                  << limit_percent << " %, " << s.output().size() - written
                  << " bytes sent meanwhile\n";
        state.SetIterationTime(idle_s);
        state.counters["cpu_ms"] = used * 1000;
        state.counters["ticks"] = static_cast<double>(ticks);
        state.counters["core %"] = percent;
        if (before < 0 || ticks_before < 0) fail(state, "no CPU figures for the program");
        if (percent > limit_percent) fail(state, "over its limit");
    }
}

screen_check shows_at(int row, int col, std::string text) {
    return [=](const terminal_session& s) {
        return s.text_at(row, col, static_cast<int>(text.size())) == text;
    };
}

screen_check row_holds(int row, std::string text) {
    return [=](const terminal_session& s) { return row_of(s, text) == row; };
}

// The name the load dialog lists at a place: " - NAME".
std::string listed_name(const terminal_session& s, int row, int col) {
    const std::string text = s.text_at(row, col + 3, 8);
    return text.substr(0, text.find(' '));
}

// The load dialog's file line names the file listed at the place.
screen_check names_listed(int row, int col) {
    return [=](const terminal_session& s) {
        const std::string name = listed_name(s, row, col);
        return !name.empty() && s.row_text(19).find("\\" + name + " ") != std::string::npos;
    };
}

// The form's selection pointer on the row, and on no other.
screen_check pointer_on(int row) {
    return [=](const terminal_session& s) { return row_of(s, "->") == row; };
}

std::string times(int n, const std::string& keys) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += keys;
    return out;
}

// Today's screens that move a pointer or page: they show that the harness measures what the
// presenter sends; their figures have no limits.
const screen_case load_dialog = {
    "load dialog",
    {{key("kf3"), shows("Read Radio")}, {key("kf2"), shows(" - VAN12")}},
    false,
    {
        {"Down to the first name", "", nullptr, key("kcud1"), names_listed(7, 0), 0},
        {"Down to the name below", "", nullptr, key("kcud1"), names_listed(8, 0), 0},
    },
};

const screen_case help_pages = {
    "help pages",
    {{key("kf1"), shows("Help for Main Menu")}, {key("kf1"), shows("Page  1 of 3 ")}},
    false,
    {
        {"Page Down", "", nullptr, key("knp"), shows_at(3, 26, "Page  2 of 3 "), 0},
    },
};

// The personality form: items 1-8 on the first page (rows 6-19), the bottom one, item 8, on
// row 19; the first page starts with item 1 and the second with item 9.
const std::string first_item = "National Network Number";
const std::string ninth_item = "Individual Address";

const screen_case personality_form = {
    "personality form",
    {{key("kf4"), shows("Edit Menu")}, {key("kf3"), shows(first_item)}},
    true,
    {
        {"Down within the page", "", nullptr, key("kcud1"), pointer_on(7), 5},
        {"Page Down", key("kcuu1"), pointer_on(6), key("knp"), row_holds(6, ninth_item), 60},
        {"Down from the bottom item", key("kpp") + times(7, key("kcud1")), pointer_on(19),
         key("kcud1"), row_holds(19, ninth_item), 25},
    },
};

// The table of channels, opened from item 5 of the personality form.
const screen_case channel_table = {
    "channel table",
    {{key("kf4"), shows("Edit Menu")},
     {key("kf3"), shows(first_item)},
     {times(4, key("kcud1")), pointer_on(13)},
     {"\r", shows_at(3, 0, "Channel Table")}},
    true,
    {},
};

void register_all() {
    for (const screen_case* c : {&load_dialog, &help_pages, &personality_form}) {
        benchmark::RegisterBenchmark((std::string("bytes/") + c->name).c_str(),
                                     [c](benchmark::State& st) { measure_screen(st, *c); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("idle/help pages",
                                 [](benchmark::State& st) { measure_idle(st, help_pages, 0.1); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    for (const screen_case* c : {&personality_form, &channel_table}) {
        benchmark::RegisterBenchmark((std::string("idle/") + c->name).c_str(),
                                     [c](benchmark::State& st) { measure_idle(st, *c, 0.1); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    register_all();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return any_failed ? 1 : 0;
}
