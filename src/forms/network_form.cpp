// The network data form: never run, it names the network values for the conversions and the
// network listing.
#include "forms/form_defs.hpp"

namespace trvpg {

namespace {

// An option starts switched off. With first left at 0 it has no field, as with Pressel On;
// otherwise first and last are the same field. A block list makes enable() switch the named
// partner off.
constexpr form_item option(const char* label, std::int16_t first = 0,
                           const std::int16_t* block = list_none) {
    return {0, option_off, first, first, 0, list_none, block, list_none, label};
}

// An entry has no on or off state: select_option answers it with "Invalid key", while item_enabled
// counts it as enabled unless its row is hidden.
constexpr form_item value(const char* label, std::int16_t field) {
    return {0, entry, field, field, 0, list_none, list_none, list_none, label};
}

}  // namespace

// Position gives the item number, so a row left out or added shifts the items after it. The empty
// first element keeps National Network Number at index 1, matching net_national_network.
constexpr network_items_array network_items_start{{
    {},  // no item 0
    option("National Network Number", fld_relinquish_initial, block_regional_operator),
    option("Regional Operator Identity", fld_relinquish_secondary, block_national_network),
    value("Network Version Number", fld_network_version),
    value("Length of Area Sub-field", fld_area_length),
    value("Length of Zone Sub-field", fld_zone_length),
    value("Lowest Channel Number", fld_lowest_channel),
    value("Highest Channel Number", fld_highest_channel),
    value("TA Timeout", fld_ta_timeout),
    value("TB Timeout", fld_tb_timeout),
    value("TC Timeout", fld_tc_timeout),
    value("TD Timeout", fld_td_timeout),
    value("TI Timeout", fld_ti_timeout),
    value("TJ Timeout", fld_tj_timeout),
    value("TN Timeout", fld_tn_timeout),
    value("TP Timeout", fld_tp_timeout),
    value("TS Timeout", fld_ts_timeout),
    value("TT Timeout", fld_tt_timeout),
    value("TW Timeout", fld_tw_timeout),
    value("NC1 Continuous", fld_nc1_continuous),
    value("NC1 Time-Shared", fld_nc1_time_shared),
    value("NC2 Continuous", fld_nc2_continuous),
    value("NC2 Time-Shared", fld_nc2_time_shared),
    value("ND1 Timeout", fld_nd1_timeout),
    value("ND2 Timeout", fld_nd2_timeout),
    value("NE Timeout", fld_ne_timeout),
    value("NI Timeout", fld_ni_timeout),
    value("NR Timeout", fld_nr_timeout),
    value("NT Timeout", fld_nt_timeout),
    value("NW Timeout", fld_nw_timeout),
    value("NV1 Timeout", fld_nv1_timeout),
    value("NV2 Timeout", fld_nv2_timeout),
    value("NX1 Continuous", fld_nx1_continuous),
    value("NX1 Time-Shared", fld_nx1_time_shared),
    value("NX2 Continuous", fld_nx2_continuous),
    value("NX2 Time-Shared", fld_nx2_time_shared),
    value("NZ1 Continuous", fld_nz1_continuous),
    value("NZ1 Time-Shared", fld_nz1_time_shared),
    value("NZ2 Continuous", fld_nz2_continuous),
    value("NZ2 Time-Shared", fld_nz2_time_shared),
    option("Pressel On"),
    option("Pressel Off"),
    option("Pressel Periodic"),
    option("Pressel Group"),
    option("Registration"),
    value("Fallback System ID", fld_fallback_system_id),
}};
static_assert(network_items_start.size() == 46);

// Items 4-39 copy the network fields 38-73 in order.
constexpr bool copied_items_in_order() {
    for (int i = net_area_length; i <= net_nz2_time_shared; ++i) {
        // For i = 7 this expects 38 + (7 - 4) = 41, the field of Highest Channel Number. Comparing
        // first is enough, because value() gives last the same number.
        if (network_items_start[i].first != fld_area_length + (i - net_area_length)) return false;
    }
    return true;
}
static_assert(copied_items_in_order());
// Both runs span 35 steps, 73 - 38 and 39 - 4, which ties the named end of the items to the named
// end of the fields.
static_assert(fld_nz2_time_shared - fld_area_length == net_nz2_time_shared - net_area_length);

// Changes go into this copy; the start table stays constant, so the initial state remains
// readable.
network_items_array network_items = network_items_start;

// The pointer goes to the empty element 0, so form.items[1] is the first item and the count leaves
// element 0 out. With no callbacks set, select_option goes straight to its switch.
const form_def network_form{network_items.data(),
                            "Network Data",
                            network_item_count,
                            &form_key_labels,
                            nullptr,
                            nullptr,
                            nullptr,
                            0};

}  // namespace trvpg
