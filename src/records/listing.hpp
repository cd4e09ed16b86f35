// Records as text for people and programs. Stored values can hold any byte: the plain and
// CSV forms write a control byte, a backslash (plain) or a byte beyond ASCII as \xNN, and
// JSON escapes them, so that nothing stored reaches a terminal raw.
#pragma once

#include <string>
#include <vector>

#include "records/records.hpp"

namespace trvpg {

// One line a record: time, bench, user, serial number, operation, result, bytes written,
// and the detail when there is one.
std::string records_as_text(const std::vector<operation_record>& records);
// A header line and one line a record, every field quoted, CR LF line ends.
std::string records_as_csv(const std::vector<operation_record>& records);
// An array of objects, one a record, ASCII only.
std::string records_as_json(const std::vector<operation_record>& records);

// A stored value with every byte outside printable ASCII (and, when backslash is set, the
// backslash) as \xNN.
std::string printable(const std::string& value, bool backslash = true);

}  // namespace trvpg
