// The cases of check_number: one row per edge case of the numeric rules, shared by the tests
// of the forms and of the command-line tool, which must refuse what the forms refuse.
#pragma once

namespace trvpg::testing {

struct number_case {
    int rule;
    const char* text;
    const char* result;  // nullptr: refused, text unchanged
};

inline constexpr number_case number_cases[] = {
    // zero filling and the unbroken run
    {8, "  5", "005"},
    {8, "5  ", "005"},
    {8, " 7 ", "007"},
    {8, "127", "127"},
    {8, "128", nullptr},
    {8, "5 5", nullptr},
    {8, "   ", nullptr},
    {8, "1a ", nullptr},
    {4, "0000", nullptr},
    {4, "1024", "1024"},
    {4, "1025", nullptr},
    {35, "65535", "65535"},
    {35, "65536", nullptr},
    {35, "99999", nullptr},
    // steps
    {16, "  0", "000"},
    {16, "120", "120"},
    {16, " 15", nullptr},
    {16, "130", nullptr},
    {17, "65", "65"},
    {17, "70", "70"},
    {17, "72", nullptr},
    {17, "75", nullptr},
    {39, "2550", "2550"},
    {39, "  10", "0010"},
    {39, "2545", nullptr},
    {39, "   5", nullptr},
    {39, "2560", nullptr},
    // decimals, width 4 with one decimal place
    {24, "1.5 ", "01.5"},
    {24, " 1.5", "01.5"},
    {24, "20  ", "20.0"},
    {24, "7.50", "07.5"},
    {24, "10. ", "10.0"},
    {24, "01.0", "01.0"},
    {24, "0.5 ", nullptr},
    {24, "1.25", nullptr},
    {24, "20.5", nullptr},
    {24, "1..5", nullptr},
    {24, "1 .5", nullptr},
    {24, ".   ", nullptr},
    {24, "    ", nullptr},
    {24, "100 ", nullptr},
    // a rule without a step, and rules that do not exist
    {0, "0", "0"},
    {0, "1", nullptr},
    {40, "1", nullptr},
    {-1, "1", nullptr},
    // more digits than 32 bits hold
    {35, "99999999999999999999", nullptr},
};

}  // namespace trvpg::testing
