// serial_data to and from the serial-number form. The form shows the radio's whole identity;
// only the serial number is stored back: the model, security numbers and software options
// change only by reading a radio, loading a file or the defaults.
#include <cstring>

#include "data/defaults.hpp"
#include "data/fields.hpp"
#include "data/radio_data.hpp"
#include "editors/conversions.hpp"
#include "forms/form.hpp"
#include "forms/form_numbers.hpp"

namespace trvpg {

namespace {

struct serial_link {
    form_field field;
    serial_field record;
    const char* start;
};

constexpr serial_link serial_links[] = {
    {fld_model_number, sf_model_number, model_number},
    {fld_serial_number, sf_serial_number, "            "},
    {fld_security_model, sf_security_model, "  "},
    {fld_security_serial, sf_security_serial, "      "},
    {fld_security_maker, sf_security_maker, "   "},
    {fld_software_options, sf_software_options, "   "},
};
static_assert(std::size(serial_links) == 6);

constexpr int serial_number_width = 12;

}  // namespace

void serial_to_form() {
    for (const serial_link& s : serial_links)
        std::strcpy(field_value(s.field), s.start);
    for (const serial_link& s : serial_links)
        get_radio_field(s.record, serial_set, field_value(s.field));
}

void form_to_serial() {
    // The record takes exactly twelve characters: a value text cut short is padded.
    char number[serial_number_width + 1];
    std::memset(number, ' ', serial_number_width);
    number[serial_number_width] = '\0';
    const char* value = field_value(fld_serial_number);
    for (int i = 0; i < serial_number_width && value[i] != '\0'; ++i)
        number[i] = value[i];
    put_radio_field(sf_serial_number, serial_set, number);
}

void form_to_serial_identity() {
    char text[field_width_max + 1];
    for (const serial_link& s : serial_links) {
        const int width = field_length(s.record, serial_set);
        const char* value = field_value(s.field);
        std::memset(text, ' ', static_cast<std::size_t>(width));
        text[width] = '\0';
        for (int i = 0; i < width && value[i] != '\0'; ++i)
            text[i] = value[i];
        put_radio_field(s.record, serial_set, text);
    }
}

}  // namespace trvpg
