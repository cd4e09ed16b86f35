// numeric_rules: range, step and decimal places of every number field and number cell.
#include "forms/checks.hpp"

namespace trvpg {

// maximum, minimum, step, decimals; values count in units of 10^-decimals.
constexpr std::array<numeric_rule, numeric_rule_count> numeric_rules{{
    {0, 0, 0, 0},       // serial-number data, never checked
    {3, 0, 1, 0},       // National Network Number, Network Version, Fallback System ID
    {127, 0, 1, 0},     // Regional Operator Identity
    {99, 0, 1, 0},      // PABX Network Code
    {1024, 1, 1, 0},    // Fallback Control Channel
    {3, 1, 1, 0},       // unused
    {32767, 0, 1, 0},   // Registration INFO
    {511, 0, 1, 0},     // unused
    {127, 0, 1, 0},     // address prefixes
    {8100, 1, 1, 0},    // Individual Address ident, group address idents
    {15, 1, 1, 0},      // unused
    {3, 0, 1, 0},       // unused
    {8191, 100, 1, 0},  // unused
    {511, 0, 1, 0},     // access authorisation
    {9, 0, 1, 0},       // lengths of the area and zone sub-fields
    {1024, 1, 1, 0},    // lowest and highest channel, channel numbers
    {120, 0, 10, 0},    // TC Timeout
    {70, 0, 5, 0},      // TD Timeout
    {60, 0, 10, 0},     // TJ and TT Timeouts
    {10, 0, 1, 0},      // TN and TS Timeouts
    {255, 0, 1, 0},     // TA, TB, TI, TP and TW Timeouts
    {255, 0, 1, 0},     // the N timers
    {8191, 1, 1, 0},    // Default Address ident, Hardwired User Base
    {8, 0, 1, 0},       // volumes
    {200, 10, 5, 1},    // Alert Tone Duration: 1.0 to 20.0 in steps of 0.5
    {24, 1, 1, 0},      // Inactivity Timer
    {8100, 2, 1, 0},    // short-form dialling numbers
    {8100, 2, 1, 0},   {8100, 2, 1, 0}, {8100, 2, 1, 0}, {8100, 2, 1, 0},
    {8100, 2, 1, 0},   {8100, 2, 1, 0}, {8100, 2, 1, 0}, {10, 1, 1, 0},  // status numbers
    {65535, 0, 1, 0},                                                    // NT Timeout
    {1023, 0, 1, 0},                                                     // Numeric Offset
    {128, 1, 1, 0},                                                      // Number of Samples
    {100, 5, 1, 0},                                                      // Sample Period
    {2550, 0, 10, 0},                                                    // relinquishment timers
}};
static_assert(numeric_rules.size() == 40);
static_assert(numeric_rules[24].decimals == 1 && numeric_rules[39].maximum == 2550);

}  // namespace trvpg
