// field_defs: every field of the three forms, and the value texts they edit; the key labels
// the forms share, form_for_number and reset_forms.
#include <cstring>

#include "forms/form.hpp"
#include "forms/form_defs.hpp"

namespace trvpg {

namespace {

constexpr std::int16_t value_column = 42;
constexpr std::int16_t pfix_column = 49;
constexpr std::int16_t ident_column = 62;

constexpr char spaces[] = "                    ";
static_assert(sizeof spaces == field_width_max + 1);

// A start text of width spaces.
constexpr const char* blank(int width) {
    return spaces + (field_width_max - width);
}

constexpr field_def field(std::int16_t kind, std::int16_t width, std::int16_t rule,
                          const char* prompt, const char* suffix = "") {
    return {value_column, kind, rule, 0, width, blank(width), "", suffix, prompt, ""};
}

constexpr field_def number(std::int16_t width, std::int16_t rule, const char* prompt,
                           const char* suffix = "") {
    return field(input_number, width, rule, prompt, suffix);
}

constexpr field_def table_button(std::int16_t table) {
    return {value_column,
            input_table_button,
            table,
            0,
            5,
            "Table",
            "",
            "",
            "Press Enter to Select Table",
            ""};
}

constexpr field_def pfix(const char* prompt) {
    return {pfix_column, input_number, 8,  0,      3,
            blank(3),    "PFIX :",     "", prompt, "and then press Enter"};
}

constexpr field_def ident(std::int16_t rule, const char* prompt) {
    return {ident_column, input_number, rule, 0, 4, blank(4), "IDENT :", "", prompt, ""};
}

constexpr const char* range_0_255 = "Range 0 to 255";
constexpr const char* secs = "secs";

}  // namespace

constexpr std::array<field_def, field_def_count> field_defs{{
    {},                                             // no field 0
    number(1, 1, "Range 0 to 3"),                   // National Network Number
    number(3, 2, "Range 0 to 127"),                 // Regional Operator Identity
    number(5, 6, "Range 0 to 32767"),               // Registration INFO
    field(input_offset, 4, 36, "Range 0 to 1023"),  // Numeric Offset
    table_button(table_channels),
    number(4, 4, "Range Numeric Offset to 1024"),  // Fallback Control Channel
    table_button(table_access),
    field(input_a_to_d, 1, 0, "Enter A,B,C OR D"),  // Control Category
    pfix("Range 0 to 127"),                         // Individual Address
    ident(9, "Range 1 to 8100"),
    pfix("Range 0 to 127"),  // Default Address
    ident(22, "Range 1 to 8191"),
    table_button(table_group_addresses),
    number(1, 23, "Range 0 to 8"),                                        // Minimum Volume
    number(1, 23, "Range 0 to 8"),                                        // Maximum Volume
    number(1, 23, "Range 0 to 8"),                                        // Default Volume
    number(1, 23, "Range 0 to 8"),                                        // Alert Tone Level
    field(input_decimal, 4, 24, "Range 1 to 20 (Steps of 0.5)", "Secs"),  // Alert Tone Duration
    field(input_text, 10, 0, "Enter Space/Alpha/Numeric characters"),     // Initial Text
    field(input_language, 2, 0, "Enter E, F, G or DK"),                   // Display Language
    table_button(table_incoming_status),
    table_button(table_outgoing_status),
    field(input_one_or_five, 1, 0, "Enter 1 or 5", "Secs"),  // Emergency Key Delay
    number(2, 3, "Range 0 to 99"),                           // PABX Network Code
    number(2, 25, "Range 1 to 24", "Hours"),                 // Inactivity Timer
    number(4, 22, "Range 1 to 8191"),                        // Hardwired User Base
    table_button(table_individual_2_digit),
    table_button(table_individual_3_digit),
    table_button(table_group_2_digit),
    table_button(table_group_3_digit),
    number(3, 37, "Enter 1, 2, 4, 8, 16, 32, 64 or 128"),         // Number of Samples
    number(3, 38, "Enter 5, 9, 13, 20, 30, 50, 70 or 100"),       // Sample Period
    number(4, 39, "Range 0 to 2550 (Steps of 10)"),               // Relinquishment Initial Timer
    number(4, 39, "Range 0 to 2550 (Steps of 10)"),               // Relinquishment Secondary Timer
    number(1, 1, "Range 0 to 3"),                                 // Network Version Number
    number(3, 2, "Range 0 to 127"),                               // on no item
    number(2, 3, "Range 0 to 99"),                                // on no item
    number(1, 14, "Range 0 to 9", "bits"),                        // Length of Area Sub-field
    number(1, 14, "Range 0 to 9", "bits"),                        // Length of Zone Sub-field
    number(4, 15, "Range Numeric Offset to 1024"),                // Lowest Channel Number
    number(4, 15, "Range Numeric Offset to 1024"),                // Highest Channel Number
    number(3, 20, range_0_255, secs),                             // TA Timeout
    number(3, 20, range_0_255, secs),                             // TB Timeout
    number(3, 16, "Range 0 to 120 (Steps of 10)", secs),          // TC Timeout
    number(2, 17, "Range 0 to 70  (Steps of 5)", "mins"),         // TD Timeout
    number(3, 20, range_0_255, secs),                             // TI Timeout
    number(2, 18, "Range 0 to 60  (Steps of 10)", secs),          // TJ Timeout
    number(2, 19, "Range 0 to 10", secs),                         // TN Timeout
    number(3, 20, range_0_255, secs),                             // TP Timeout
    number(2, 19, "Range 0 to 10", secs),                         // TS Timeout
    number(2, 18, "Range 0 to 60  (Steps of 10)", secs),          // TT Timeout
    number(3, 20, range_0_255, secs),                             // TW Timeout
    number(3, 21, range_0_255),                                   // NC1 Continuous
    number(3, 21, range_0_255),                                   // NC1 Time-Shared
    number(3, 21, range_0_255),                                   // NC2 Continuous
    number(3, 21, range_0_255),                                   // NC2 Time-Shared
    number(3, 21, range_0_255),                                   // ND1 Timeout
    number(3, 21, range_0_255),                                   // ND2 Timeout
    number(3, 21, range_0_255),                                   // NE Timeout
    number(3, 21, range_0_255),                                   // NI Timeout
    number(3, 21, range_0_255),                                   // NR Timeout
    number(5, 35, "Range 0 to 65535"),                            // NT Timeout
    number(3, 21, range_0_255),                                   // NW Timeout
    number(3, 21, range_0_255),                                   // NV1 Timeout
    number(3, 21, range_0_255),                                   // NV2 Timeout
    number(3, 21, range_0_255),                                   // NX1 Continuous
    number(3, 21, range_0_255),                                   // NX1 Time-Shared
    number(3, 21, range_0_255),                                   // NX2 Continuous
    number(3, 21, range_0_255),                                   // NX2 Time-Shared
    number(3, 21, range_0_255),                                   // NZ1 Continuous
    number(3, 21, range_0_255),                                   // NZ1 Time-Shared
    number(3, 21, range_0_255),                                   // NZ2 Continuous
    number(3, 21, range_0_255),                                   // NZ2 Time-Shared
    number(1, 1, "Range 0 to 3"),                                 // Fallback System ID
    number(14, 0, ""),                                            // Radio Model Number
    field(input_alnum, 12, 0, "Enter Alpha Numeric characters"),  // Radio Serial Number
    number(2, 0, ""),                                             // Security Model Number
    number(6, 0, ""),                                             // Security Serial Number
    number(3, 0, ""),                                             // Security Manufacturer's Number
    number(3, 0, ""),                                             // Software Options
}};

namespace {

constexpr bool same_length(const char* text, int width) {
    int n = 0;
    while (text[n] != '\0')
        ++n;
    return n == width;
}

// Every start text is as long as its field, and every field fits its value buffer.
constexpr bool start_texts_fit() {
    for (int f = 1; f < field_def_count; ++f) {
        const field_def& d = field_defs[f];
        if (d.width < 1 || d.width > field_width_max || !same_length(d.start, d.width))
            return false;
    }
    return true;
}
static_assert(start_texts_fit());
static_assert(field_defs[fld_nt_timeout].width == 5);
static_assert(field_defs[fld_software_options].rule == 0);

// The value texts as the program starts: every field holds its start text.
constexpr std::array<field_text, field_def_count> start_values() {
    std::array<field_text, field_def_count> values{};
    for (int f = 1; f < field_def_count; ++f) {
        for (int i = 0; i < field_defs[f].width; ++i)
            values[f][i] = field_defs[f].start[i];
    }
    return values;
}
constexpr std::array<field_text, field_def_count> field_values_start = start_values();

}  // namespace

std::array<field_text, field_def_count> field_values = field_values_start;

const key_labels form_key_labels{{{"HELP", ""},
                                  {"SELECT", ""},
                                  {"CANCEL", ""},
                                  {"CLEAR", ""},
                                  {"STORE", ""},
                                  {"RECALL", ""},
                                  {"FIND", ""},
                                  {"", ""},
                                  {"", ""}}};

const form_def& form_for_number(int number) {
    switch (number) {
        case network_form_number:
            return network_form;
        case serial_form_number:
            return serial_form;
        default:
            return personality_form;
    }
}

void reset_forms() {
    personality_items = personality_items_start;
    network_items = network_items_start;
    serial_items = serial_items_start;
    field_values = field_values_start;
    std::memset(search_text, ' ', search_text_width);
    search_text[search_text_width] = '\0';
    std::memset(last_search_text, ' ', search_text_width);
    last_search_text[search_text_width] = '\0';
}

}  // namespace trvpg
