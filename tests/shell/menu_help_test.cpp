// The four menus against their help menus: F1 of a menu opens a help menu that sends the
// technician to the key of each entry, so the two must agree key by key.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "help/help.hpp"
#include "print/print_menu.hpp"
#include "screen/areas.hpp"
#include "screen/menus.hpp"
#include "shell/edit_menu.hpp"
#include "shell/main_menu.hpp"
#include "shell/read_write_menu.hpp"
#include "support/disk_fixture.hpp"

namespace trvpg {
namespace {

class menu_help_test : public testing::disk_test {
  protected:
    void SetUp() override {
        disk_test::SetUp();
        screen_init();
        for (int topic = 1; topic <= 99; ++topic) {
            char name[16];
            std::snprintf(name, sizeof name, "TRVPG%03d.HLP", topic);
            write_host_file(name, "help text\n");
        }
    }

    // Whether F<key> in the help menu of the topic leads to a text. With a text, F10 comes
    // back to the help menu and a second F10 leaves help; without one the key is refused and
    // the first F10 leaves, so the second is still waiting.
    bool key_has_help(int topic, int key) {
        keys.bytes.clear();
        help_topic = static_cast<std::int16_t>(topic);
        press_f(key);
        press_f(10);
        press_f(10);
        EXPECT_EQ(show_help(), key_f10);
        return keys.bytes.empty();
    }
};

TEST_F(menu_help_test, each_help_menu_has_help_on_the_keys_its_menu_uses) {
    const struct {
        int topic;
        const menu_def& menu;
    } menus[] = {{1, main_menu}, {2, read_write_menu_def}, {3, edit_menu_def}, {4, print_menu_def}};
    for (const auto& m : menus) {
        SCOPED_TRACE(m.menu.title);
        // F1 is the menu's own HELP; F10 leaves.
        for (int key = 2; key <= 9; ++key) {
            const key_label& label = m.menu.labels[static_cast<std::size_t>(key - 1)];
            const bool used = label.upper[0] != '\0' || label.lower[0] != '\0';
            EXPECT_EQ(key_has_help(m.topic, key), used) << "F" << key;
        }
    }
}

}  // namespace
}  // namespace trvpg
