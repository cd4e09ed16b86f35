// The help viewer on the memory display: help menus, paged texts, Esc inside help, and the
// screen put back exactly as it was before F1.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>

#include "help/help.hpp"
#include "screen/areas.hpp"
#include "screen/keys.hpp"
#include "screen/menus.hpp"
#include "screen/messages.hpp"
#include "screen/text.hpp"
#include "support/disk_fixture.hpp"

namespace trvpg {
namespace {

using testing::attr_at;
using testing::row_text;

constexpr std::uint8_t scan_page_down = 0x51;
constexpr std::uint8_t scan_page_up = 0x49;

// The menu on the screen when help opens. Help covers it and has to put it back, so its labels
// differ from those of the help screens.
const menu_def caller_menu{
    "Caller Menu",
    {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten"},
    {{{"HELP", ""},
      {"TWO", "2"},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""},
      {"", ""}}},
};

std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// "line 1\n" ... "line n\n".
std::string numbered_lines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// show_help() returns only when help is left, so the screen inside it can be examined only from
// within a key read. Keys queued before the call are used first; once they run out, the next step
// checks the screen and queues the keys that carry the viewer on.
class help_viewer_test : public testing::disk_test {
  protected:
    // What the test does each time the viewer has used up the keys queued so far.
    std::deque<std::function<void()>> steps;

    void SetUp() override {
        disk_test::SetUp();
        screen_init();
        keys.on_exhausted = [this] {
            // With no step left the viewer would wait for a key that never comes; the exception
            // breaks out of the read and ends the test.
            if (steps.empty()) throw testing::script_exhausted();
            // Copied out and removed before it runs: a reference into the queue would dangle after
            // pop_front, and a step left in front would run again at the next empty read.
            const std::function<void()> step = steps.front();
            steps.pop_front();
            step();
        };
        // A screen of the program: header texts on both sides, frame, a menu, a cursor.
        show_message("KELVANOR RADIO SERVICE SOFTWARE", 1);
        show_message("TRV8400 Programmer PKX2207", 2);
        write_text_normal(2, 0, "Model : TB8400-5512/00");
        draw_frame();
        show_menu(caller_menu);
        show_message(" Status before help", 7);
        show_message("Highlighted error", 12);
        set_cursor(19, 14);
        menu_level = 1;
    }

    // The topic is padded with zeros to three digits: 11 gives TRVPG011.HLP, in dir if one is
    // named.
    void help_file(int topic, const std::string& text, const std::string& dir = "") {
        char name[32];
        std::snprintf(name, sizeof name, "TRVPG%03d.HLP", topic);
        write_host_file(dir.empty() ? name : dir + "/" + name, text);
    }

    // Steps run in the order they were added, one for each time the keys run out, so they must be
    // queued before the call that reads keys.
    void then(std::function<void()> step) { steps.push_back(std::move(step)); }

    std::string page_heading() { return row_text(3, 26, 38); }
};

// Compares the cells and the cursor position; other members of the video state do not count.
bool same_screen(const platform::video_state& a, const platform::video_state& b) {
    return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0 && a.cursor_row == b.cursor_row &&
           a.cursor_col == b.cursor_col;
}

TEST_F(help_viewer_test, a_text_is_paged_by_16_lines_and_wraps_round) {
    // The heading has two places for each number: a longer text ends with page 99.
    struct {
        int lines;
        const char* keys;  // D = PgDn, U = PgUp
        const char* heading;
        const char* first_row;
        int invalid_keys;
    } const cases[] = {
        {1, "", "Page  1 of 1 ", "line 1", 0},        {16, "DU", "Page  1 of 1 ", "line 1", 2},
        {17, "D", "Page  2 of 2 ", "line 17", 0},     {17, "DD", "Page  1 of 2 ", "line 1", 0},
        {17, "U", "Page  2 of 2 ", "line 17", 0},     {80, "D", "Page  2 of 5 ", "line 17", 0},
        {192, "DD", "Page  3 of 12", "line 33", 0},   {192, "U", "Page 12 of 12", "line 177", 0},
        {192, "UUU", "Page 10 of 12", "line 145", 0}, {1600, "U", "Page 99 of 99", "line 1569", 0},
        {1600, "UDD", "Page  2 of 99", "line 17", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, keys " + c.keys);
        help_file(11, numbered_lines(c.lines));
        help_topic = 11;
        for (const char* k = c.keys; *k; ++k)
            press(*k == 'D' ? scan_page_down : scan_page_up);
        // The bell count runs on from case to case, so the step compares against its value here.
        const int bells = display.bells;
        const platform::video_state before = platform::video();
        then([&] {
            EXPECT_EQ(page_heading(), c.heading);
            EXPECT_EQ(row_text(5, 0, 9), (c.first_row + blanks(10)).substr(0, 10));
            EXPECT_EQ(row_text(3, 0, 8), "Help Text");
            // A text of one page has nowhere to turn to, so there both paging keys ring the bell;
            // with more pages a wrap round rings none.
            EXPECT_EQ(display.bells - bells, c.invalid_keys);
            if (c.invalid_keys > 0) {
                EXPECT_EQ(row_text(2, 42, 52), "Invalid key");
            }
            press_f(10);
        });
        EXPECT_EQ(show_help(), key_f10);
        // An empty queue proves that the step ran; had help ended early, its checks would have
        // been skipped unnoticed.
        EXPECT_TRUE(steps.empty());
        EXPECT_TRUE(same_screen(platform::video(), before));  // the frame too
    }
}

// The second page of 17 lines holds one line only, which shows whether the rest of the first page
// is wiped when the page turns.
TEST_F(help_viewer_test, a_page_shows_its_lines_only_and_the_help_screen_is_blank_around_it) {
    help_file(11, numbered_lines(17));
    help_topic = 11;
    press(scan_page_down);
    then([&] {
        EXPECT_EQ(help_active, 1);
        EXPECT_EQ(row_text(5), "line 17" + blanks(73));
        // Rows 5 to 20 are the 16 lines of a page; the first page had filled them all.
        for (int row = 6; row <= 20; ++row)
            EXPECT_EQ(row_text(row), blanks(80)) << "row " << row;
        EXPECT_EQ(row_text(2, 0, 39), blanks(40));  // the model line is covered
        for (int row = 0; row <= 3; ++row)
            EXPECT_EQ(row_text(row, 41, 79), blanks(39)) << "row " << row;
        // Of the caller's key labels none may remain: F10 is the one key labelled while a text is
        // shown.
        EXPECT_EQ(row_text(23, 0, 74), blanks(75));
        EXPECT_EQ(row_text(23, 75, 78), "EXIT");
        EXPECT_EQ(row_text(1, 0, 25), "TRV8400 Programmer PKX2207");
        EXPECT_EQ(attr_at(5, 0), attr_normal);
        press_f(10);
    });
    EXPECT_EQ(show_help(), key_f10);
    EXPECT_EQ(help_active, 0);
}

TEST_F(help_viewer_test, line_endings_long_lines_and_an_unended_last_line) {
    const std::string long_line(100, 'x');
    // Each line tries one edge. The 100 characters are cut at 80 and do not run on into the next
    // row. After 79 characters the carriage return falls in the last column and must show as a
    // blank; after 80 it falls outside the row. The empty line still takes a row, and the last
    // line, having no line feed, is not shown at all.
    help_file(14, "dos line\r\n" + long_line + "\n" + std::string(79, 'c') + "\r\n" +
                      std::string(80, 'e') + "\r\n\r\nlast line without its end");
    help_topic = 14;
    then([&] {
        EXPECT_EQ(row_text(5), "dos line" + blanks(72));
        EXPECT_EQ(row_text(6), std::string(80, 'x'));
        EXPECT_EQ(row_text(7), std::string(79, 'c') + " ");
        EXPECT_EQ(row_text(8), std::string(80, 'e'));
        EXPECT_EQ(row_text(9), blanks(80));
        EXPECT_EQ(row_text(10), blanks(80));
        EXPECT_EQ(page_heading(), "Page  1 of 1 ");
        press_f(10);
    });
    EXPECT_EQ(show_help(), key_f10);
}

TEST_F(help_viewer_test, leaving_with_f10_puts_back_the_screen_and_cursor_exactly) {
    help_file(15, numbered_lines(40));
    // Taken before help opens; paging, the invalid key and its message must leave no trace in it.
    const platform::video_state before = platform::video();
    help_topic = 15;
    press(scan_page_down);
    type("Q");  // an invalid key leaves its message in the help screen's area
    press_f(10);
    EXPECT_EQ(show_help(), key_f10);
    EXPECT_TRUE(same_screen(platform::video(), before));
    EXPECT_EQ(help_active, 0);
}

TEST_F(help_viewer_test, no_help_leaves_the_screen_untouched_but_for_the_message) {
    make_dir("empty.dir");
    struct {
        const char* name;
        int topic;
        const char* file;  // nullptr: no file
    } const cases[] = {
        {"no topic", 0, "text\n"},
        {"topic above 85", 86, "text\n"},
        {"topic above the listings", 89, "text\n"},
        {"listing without its file", 88, nullptr},
        {"negative topic", -1, "text\n"},
        {"missing file", 22, nullptr},
        {"empty file", 23, ""},
        {"a line without its line feed", 25, "text without a line feed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The refused topic numbers get a file with a good text, so it is the number that is
        // refused and not a missing file. A negative topic has its text written as that of topic
        // 0.
        if (c.file) help_file(c.topic < 0 ? 0 : c.topic, c.file);
        clear_area(11);
        // The expected screen is the present one with row 2 as the message leaves it. The message
        // is shown once to learn that row, then cleared again, so that only show_help() can have
        // put it there for the comparison.
        platform::video_state expected = platform::video();
        show_message("No help available at this point", 11);
        for (int col = 0; col < 80; ++col)
            expected.cells[2][col] = platform::video().cells[2][col];
        clear_area(11);
        help_topic = static_cast<std::int16_t>(c.topic);
        // A key read here would find neither key nor step and throw.
        EXPECT_EQ(show_help(), key_f10);  // reads no key: the script is empty
        EXPECT_TRUE(same_screen(platform::video(), expected));
        EXPECT_EQ(row_text(2, 42, 72), "No help available at this point");
        EXPECT_EQ(help_active, 0);
    }
}

TEST_F(help_viewer_test, the_file_of_a_topic_is_named_with_three_digits_in_the_help_directory) {
    make_dir("TRV/HELP");
    help_file(80, "help on loading radio data\n", "TRV/HELP");
    // The same file name outside the help directory: a viewer that ignored the directory would
    // find this text and fail the check.
    help_file(80, "the wrong directory\n");
    // With or without the closing backslash, and without a drive and in lower case, the path has
    // to lead to the same file.
    for (const char* dir : {"C:\\TRV\\HELP", "C:\\TRV\\HELP\\", "\\trv\\help"}) {
        SCOPED_TRACE(dir);
        ASSERT_EQ(set_help_directory(dir), 1);
        help_topic = 80;
        then([&] {
            EXPECT_EQ(row_text(5, 0, 25), "help on loading radio data");
            press_f(10);
        });
        EXPECT_EQ(show_help(), key_f10);
    }
}

// 87 and 88 are valid although they lie beyond 86, which is refused even when it has a file.
TEST_F(help_viewer_test, the_listings_show_their_texts_above_the_last_topic) {
    for (const int topic : {87, 88}) {
        SCOPED_TRACE(topic);
        const std::string text = "listing help " + std::to_string(topic);
        help_file(topic, text + "\n");
        help_topic = static_cast<std::int16_t>(topic);
        then([&] {
            EXPECT_EQ(row_text(5, 0, 14), text);
            press_f(10);
        });
        EXPECT_EQ(show_help(), key_f10);
        EXPECT_TRUE(steps.empty());
    }
}

// Walks down and up again: menu, refused key, text, back to the menu, a topic without a file, out.
// F10 leaves one level at a time, so it takes one to close the text and another to close the menu.
TEST_F(help_viewer_test, main_menu_help_leads_to_the_texts_of_its_entries) {
    help_file(13, "reading and writing\n");
    const platform::video_state before = platform::video();
    help_topic = 1;
    then([&] {
        EXPECT_EQ(row_text(3, 0, 39), "Help for Main Menu" + blanks(22));
        EXPECT_EQ(row_text(8, 6, 27), "F1   -  Keyboard usage");
        EXPECT_EQ(row_text(10, 14, 53), "Read (Write) From (To) Radio or Diskette");
        EXPECT_EQ(row_text(17, 14, 43), "Exit Help, Return to Main Menu");
        EXPECT_EQ(row_text(23, 0, 7), "  KEYS  ");
        EXPECT_EQ(row_text(2, 0, 39), blanks(40));
        EXPECT_EQ(row_text(0, 41, 79), blanks(39));
        press_f(2);  // no help behind F2
    });
    then([&] {
        EXPECT_EQ(row_text(2, 42, 52), "Invalid key");
        EXPECT_EQ(row_text(3, 0, 17), "Help for Main Menu");
        press_f(3);
    });
    then([&] {
        EXPECT_EQ(row_text(3, 0, 8), "Help Text");
        EXPECT_EQ(row_text(5, 0, 18), "reading and writing");
        EXPECT_EQ(row_text(23, 0, 74), blanks(75));
        press_f(10);
    });
    then([&] {
        EXPECT_EQ(row_text(3, 0, 39), "Help for Main Menu" + blanks(22));
        // The text stood in this row; going back has to wipe it as well as draw the menu again.
        EXPECT_EQ(row_text(5), blanks(80));
        press_f(1);  // topic 11 has no file here
    });
    then([&] {
        EXPECT_EQ(row_text(2, 42, 72), "No help available at this point");
        // A topic without a file leaves the help menu standing and usable, with only the message
        // added.
        EXPECT_EQ(row_text(8, 14, 27), "Keyboard usage");
        press_f(10);
    });
    EXPECT_EQ(show_help(), key_f10);
    EXPECT_TRUE(same_screen(platform::video(), before));
}

// The number at index key - 1 is the topic behind that F-key, and 0 marks a key without help. F10
// is not in the table, as it leaves the menu.
TEST_F(help_viewer_test, each_help_menu_has_its_title_and_topics_behind_its_keys) {
    struct {
        int topic;
        const char* title;
        int sub_topics[9];
    } const menus[] = {
        {1, "Help for Main Menu", {11, 0, 13, 14, 15, 0, 0, 0, 0}},
        {2, "Help for Read/Write Menu", {0, 22, 23, 0, 25, 26, 27, 28, 0}},
        {3, "Help for Edit Menu", {0, 32, 33, 0, 0, 0, 0, 0, 0}},
        {4, "Help for Print Menu", {0, 42, 43, 44, 45, 0, 0, 0, 0}},
    };
    // With a numbered text for every topic up to 85, a key that leads to the wrong topic shows the
    // wrong number, and a key that should do nothing cannot pass just because its file is missing.
    for (int t = 1; t <= 85; ++t)
        help_file(t, "text of topic " + std::to_string(t) + "\n");
    for (const auto& m : menus) {
        SCOPED_TRACE(m.title);
        help_topic = static_cast<std::int16_t>(m.topic);
        // These two carry results from one menu step to the next. The steps hold them by
        // reference, which is sound because they all run inside show_help() below, before this
        // pass of the loop ends.
        int invalid_before = -1;  // F-key whose "Invalid key" the next step should see
        int bells = 0;
        for (int key = 1; key <= 10; ++key) {
            // The key is captured by value: the steps run after the loop over the keys has ended.
            // Each menu step first checks what the key before it did, then presses its own. For
            // topic 1, F2 has no help, so the step for F3 expects one more bell and the message.
            then([&, key] {
                EXPECT_EQ(row_text(3, 0, 39).substr(0, std::strlen(m.title)), m.title);
                if (invalid_before > 0) {
                    EXPECT_EQ(display.bells - bells, 1) << "F" << invalid_before;
                    EXPECT_EQ(row_text(2, 42, 52), "Invalid key") << "F" << invalid_before;
                }
                // The test for key < 10 comes first and keeps F10 from reading past the nine
                // entries.
                invalid_before = key < 10 && m.sub_topics[key - 1] == 0 ? key : -1;
                bells = display.bells;
                press_f(key);
            });
            const int sub = key < 10 ? m.sub_topics[key - 1] : 0;
            if (sub == 0) continue;
            then([&, key, sub] {
                const std::string expected = "text of topic " + std::to_string(sub);
                // Padded to 30 columns, so leftover characters or a longer number fail: "text of
                // topic 11" has 16 characters and is followed by 14 blanks.
                EXPECT_EQ(row_text(5, 0, 29), expected + blanks(30 - int(expected.size())))
                    << "F" << key;
                press_f(10);
            });
        }
        EXPECT_EQ(show_help(), key_f10);
        EXPECT_TRUE(steps.empty());
    }
}

TEST_F(help_viewer_test, esc_in_help_asks_even_at_the_main_menu) {
    help_file(11, numbered_lines(20));
    // The same text is reached through the help menu and directly; Esc must behave alike from
    // both.
    for (const int topic : {1, 11}) {
        SCOPED_TRACE("topic " + std::to_string(topic));
        const platform::video_state before = platform::video();
        help_topic = static_cast<std::int16_t>(topic);
        if (topic == 1) press_f(1);  // to the text of topic 11
        press(scan_page_down);
        press_esc();
        // Runs while the question waits for its answer, since the Esc before it was the last key
        // queued.
        then([&] {
            EXPECT_EQ(row_text(0, 42, 79), " Return to main menu" + blanks(18));
            EXPECT_EQ(row_text(1, 42, 79), " Are You Sure (Y/N)" + blanks(19));
            type("N");
        });
        // N takes the question away and keeps the page; a second Esc asks again, and this time a
        // lower-case y is enough.
        then([&] {
            EXPECT_EQ(row_text(0, 41, 79), blanks(39));
            EXPECT_EQ(row_text(5, 0, 7), "line 17 ");
            EXPECT_EQ(page_heading(), "Page  2 of 2 ");
            press_esc();
            type("y");
        });
        EXPECT_EQ(show_help(), key_esc);
        EXPECT_EQ(help_active, 0);
        // Unlike F10, a confirmed Esc does not put the caller's screen back.
        EXPECT_FALSE(same_screen(platform::video(), before));
        EXPECT_EQ(row_text(5, 0, 7), "line 17 ");  // left for the main menu to redraw
        // Help is still on the screen after Esc, so the caller's menu and texts are drawn again
        // for the next topic.
        show_menu(caller_menu);
        write_text_normal(2, 0, "Model : TB8400-5512/00");
        show_message(" Status before help", 7);
        show_message("Highlighted error", 12);
        set_cursor(19, 14);
    }
}

TEST_F(help_viewer_test, f1_in_a_key_reader_comes_back_to_the_same_screen) {
    help_file(33, "editing the personality\n");
    help_topic = 33;
    menu_level = 2;
    clear_area(10);  // F1 itself, a valid key, takes the error message away
    const platform::video_state before = platform::video();
    // F1 is handled inside read_command_key(): help opens and closes there, and the reader then
    // goes on waiting, so its caller sees only the F4 pressed afterwards.
    press_f(1);
    then([&] {
        EXPECT_EQ(row_text(5, 0, 22), "editing the personality");
        press_f(1);  // F1 inside help is not a key of the text
        press_f(10);
    });
    then([&] {
        EXPECT_TRUE(same_screen(platform::video(), before));
        press_f(4);
    });
    std::uint8_t ch = 0;
    EXPECT_EQ(read_command_key(ch), key_f4);

    // A confirmed Esc inside help reaches the caller as Esc.
    press_f(1);
    press_esc();
    type("Y");
    EXPECT_EQ(read_command_key(ch), key_esc);
}

}  // namespace
}  // namespace trvpg
