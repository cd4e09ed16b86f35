// The three form definitions: their start-up items, the item arrays a run changes, the rule
// lists the items share and the key labels of every form.
#pragma once

#include <array>
#include <cstdint>

#include "forms/form.hpp"
#include "forms/form_numbers.hpp"

namespace trvpg {

// Rule lists shared by the items of the forms. A block list names the other members of the
// item's block; a requires list holds one group.
inline constexpr std::int16_t list_none[] = {list_end};
inline constexpr std::int16_t block_national_network[] = {block_exclusive, pers_national_network,
                                                          list_end};
inline constexpr std::int16_t block_regional_operator[] = {block_exclusive, pers_regional_operator,
                                                           list_end};
inline constexpr std::int16_t block_alert_tone_duration[] = {block_exclusive,
                                                             pers_alert_tone_duration, list_end};
inline constexpr std::int16_t block_alert_tone_continuous[] = {
    block_exclusive, pers_alert_tone_continuous, list_end};
// Enabling Activation by 999 switches off Emergency Key Delay first, then Activation by Button.
inline constexpr std::int16_t block_key_delay_and_button[] = {
    block_exclusive, pers_emergency_key_delay, pers_emergency_by_button, list_end};
inline constexpr std::int16_t block_emergency_by_999[] = {block_exclusive, pers_emergency_by_999,
                                                          list_end};
inline constexpr std::int16_t block_on_off_disabled[] = {block_exclusive, pers_on_off_disabled,
                                                         list_end};
inline constexpr std::int16_t block_power_drop_recovery[] = {block_exclusive,
                                                             pers_power_drop_recovery, list_end};
inline constexpr std::int16_t block_individual_2_digit[] = {block_exclusive,
                                                            pers_individual_2_digit, list_end};
inline constexpr std::int16_t block_individual_3_digit[] = {block_exclusive,
                                                            pers_individual_3_digit, list_end};
inline constexpr std::int16_t block_group_2_digit[] = {block_exclusive, pers_group_2_digit,
                                                       list_end};
inline constexpr std::int16_t block_group_3_digit[] = {block_exclusive, pers_group_3_digit,
                                                       list_end};
inline constexpr std::int16_t requires_emergency_by_button[] = {pers_emergency_by_button, group_end,
                                                                list_end};

// The network form's National Network Number block pairs the same item numbers.
static_assert(int{net_national_network} == int{pers_national_network});
static_assert(int{net_regional_operator} == int{pers_regional_operator});

// F1-F7 of every form.
extern const key_labels form_key_labels;

// The items as the program starts (element 0 holds no item), and the items a run changes.
using personality_items_array = std::array<form_item, personality_item_count + 1>;
using network_items_array = std::array<form_item, network_item_count + 1>;
using serial_items_array = std::array<form_item, serial_item_count + 1>;
extern const personality_items_array personality_items_start;
extern const network_items_array network_items_start;
extern const serial_items_array serial_items_start;
extern personality_items_array personality_items;
extern network_items_array network_items;
extern serial_items_array serial_items;

extern const form_def personality_form;
extern const form_def network_form;
extern const form_def serial_form;

}  // namespace trvpg
