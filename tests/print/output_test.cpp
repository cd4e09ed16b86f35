/*
 * Checks the output routines that the listings are built from, first one by one and then as a job
 * that fails. The same calls go to the printer or to the screen's cursor, depending on the mode
 * set before open_printer. The first failure sets output_error, after which further output is
 * dropped until a test clears it. Printer and clock are replaced by ones held in the fixture, so
 * both text and time are known exactly.
 */
#include "print/output.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/dos.hpp"
#include "platform/printer.hpp"
#include "print/settings.hpp"
#include "screen/areas.hpp"
#include "support/fixture.hpp"

namespace trvpg {
namespace {

using testing::row_text;

// Time and date stand still unless a test assigns t or d, which it can do between two calls.
struct fixed_clock : platform::dos_clock {
    platform::dos_time t{14, 5, 9, 0};
    platform::dos_date d{1994, 6, 3};
    platform::dos_time time() override { return t; }
    platform::dos_date date() override { return d; }
};

class output_test : public testing::screen_test {
  protected:
    platform::memory_printer printer;
    fixed_clock clock;

    void SetUp() override {
        screen_test::SetUp();
        platform::set_printer(&printer);
        platform::set_clock(&clock);
    }

    // What one call prints on an open printer.
    std::string printed(const std::function<void()>& write) {
        output_error = 0;
        set_output_mode(output_printer);
        printer.printed.clear();
        open_printer();
        write();
        close_printer();
        EXPECT_EQ(output_error, 0);
        return printer.printed;
    }
};

// The empty string ends the list, so a blank line within a heading has to be written as a single
// space. It is printed as that space and a line feed.
constexpr const char* heading[] = {"Radio Data ", "----------", " ", "Radio Dependant Data ",
                                   " ",           " ",          ""};

TEST_F(output_test, primitives_on_the_printer) {
    constexpr const char* two_lines[] = {"Network not enabled", "second", ""};
    // The width given for centred text includes the bar: 21 with a bar leaves 20 cells, so
    // "Identity" gets 6 spaces on each side. An odd space goes to the right: "Class" in 20 leaves
    // 15, which is 7 before and 8 after. Text wider than its cell is neither cut nor padded.
    // out_heading adds the date and time to its first line only.
    const struct {
        const char* name;
        std::function<void()> write;
        std::string expected;
    } cases[] = {
        {"centred with a bar", [] { out_centered(21, "Identity", 1); }, "      Identity      |"},
        {"centred without a bar", [] { out_centered(20, "Class", 0); }, "       Class        "},
        {"centred, odd space", [] { out_centered(21, "Base", 0); }, "        Base         "},
        {"centred, wider than its cell", [] { out_centered(4, "Channel No", 1); }, "Channel No|"},
        {"line feed", [] { out_control(0); }, "\n"},
        {"form feed", [] { out_control(1); }, "\f"},
        {"other control", [] { out_control(2); }, "?"},
        {"text if not empty", [] { out_text_if("Secs", 1); }, " Secs"},
        {"empty text, not even the spaces", [] { out_text_if("", 5); }, ""},
        {"text after spaces", [] { out_text_after(2, "Pressel On"); }, "  Pressel On"},
        {"no spaces", [] { out_spaces(0); }, ""},
        {"bar after spaces", [] { out_bar_after(3); }, "   |"},
        {"rule", [] { out_rule(5, 4); }, "     ____"},
        {"date and time", [] { out_date_time(); }, "14:05:09  03 JUN 1994"},
        {"lines with an indent", [&] { out_lines(two_lines, 2); },
         "  Network not enabled\n  second\n"},
        {"heading", [] { out_heading(heading); },
         "\fRadio Data 14:05:09  03 JUN 1994\n----------\n \nRadio Dependant Data \n \n \n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printed(c.write), c.expected) << c.name;
}

TEST_F(output_test, every_month_and_the_hours_of_a_day) {
    const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int m = 1; m <= 12; ++m) {
        clock.d = {2001, m, 31};
        // The hours run through 1, 3, 5 and so on to 23, which shows both the leading zero and the
        // 24-hour form. The last value, 99, must not appear in the text.
        clock.t = {m * 2 - 1, 0, 59, 99};
        char expected[32];
        std::snprintf(expected, sizeof expected, "%02d:00:59  31 %s 2001", m * 2 - 1,
                      months[m - 1]);
        EXPECT_EQ(printed([] { out_date_time(); }), expected);
    }
}

TEST_F(output_test, on_the_screen_the_text_goes_to_the_cursor_and_no_printer_is_opened) {
    // The mode is set before open_printer, so opening, flushing and closing all leave the printer
    // alone. The line feed moves the cursor to column 0 of the next row, where the second text is
    // expected.
    set_output_mode(output_screen);
    open_printer();
    set_cursor(6, 0);
    out_text_after(2, "Radio Model Number");
    out_control(0);
    out_centered(21, "Identity", 1);
    flush_printer();
    close_printer();
    EXPECT_EQ(row_text(6, 0, 19), "  Radio Model Number");
    EXPECT_EQ(row_text(7, 0, 20), "      Identity      |");
    EXPECT_EQ(printer.opens, 0);
    EXPECT_EQ(output_error, 0);
}

TEST_F(output_test, the_first_failure_drops_the_rest_of_the_job) {
    // What is printed shows where each failure takes effect. The write fault lets 3 characters
    // through, the form feed and "Ra". The flush fault comes after the whole heading and costs
    // only "second". The close fault comes when all the text is out, so only output_error tells of
    // it.
    const struct {
        const char* name;
        std::function<void()> fault;
        std::string printed;
    } cases[] = {
        {"open", [&] { printer.open_fails = true; }, ""},
        {"write", [&] { printer.puts_before_failure = 3; }, "\fRa"},
        {"flush", [&] { printer.flush_fails = true; }, "\fRadio Data 14:05:09  03 JUN 1994\n"},
        {"close", [&] { printer.close_fails = true; },
         "\fRadio Data 14:05:09  03 JUN 1994\n"
         "second"},
    };
    constexpr const char* one_line[] = {"Radio Data ", ""};
    for (const auto& c : cases) {
        // A new printer clears the text, the counts and the fault of the case before, so it has to
        // precede c.fault().
        printer = platform::memory_printer{};
        c.fault();
        output_error = 0;
        set_output_mode(output_printer);
        open_printer();
        out_heading(one_line);
        flush_printer();
        out_text("second");
        close_printer();
        EXPECT_EQ(output_error, 1) << c.name;
        EXPECT_EQ(printer.printed, c.printed) << c.name;
        EXPECT_FALSE(printer.is_open) << c.name;
        // A printer that did not open is not closed, while one that failed later is still closed
        // exactly once.
        EXPECT_EQ(printer.closes, c.name == std::string("open") ? 0 : 1) << c.name;
    }
}

TEST_F(output_test, printing_opens_the_configured_device_or_command) {
    // Device and command are both handed over when the printer is opened, so they have to be set
    // before printed() runs.
    set_printer_device("LPT2");
    printer_command = "lp -d office";
    EXPECT_EQ(printed([] { out_char('x'); }), "x");
    EXPECT_EQ(printer.device, "LPT2");
    EXPECT_EQ(printer.command, "lp -d office");
}

}  // namespace
}  // namespace trvpg
