#pragma once

// Why a header may not give the quantities it seems to hold: the hints that
// follow the message naming the missing ones, and the files that are no
// table of text at all.

#include "sweep/TableFormat.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantrel::sweep {

// What the first bytes of a file that is no table of text say it is, and
// what to do ("an .xls spreadsheet (an OLE compound file), not a table of
// text: export it as CSV"), or nothing.
std::optional<std::string> binaryFileKind(std::string_view start);

// For a header record that `format` cannot split: the delimiter that splits
// it into names of quantities, as advice ("the names are separated by ';':
// read it with --format csv --delimiter ';'"), or empty.
std::string delimiterHint(std::string_view record, Dialect format);

// The reasons, joined by "; ", why the columns of `header` do not give the
// quantities `missing` (indices into kInputQuantities): the header split by
// "," or ";" read as TSV, names in quotes, spaces around a name, a name
// spelt nearly like a missing one. `places` gives "LINE:COLUMN" of each
// field. Empty where nothing explains it.
std::string headerHints(const std::vector<std::string>& header,
                        const std::vector<std::string>& places, Dialect format,
                        std::span<const std::size_t> missing);

} // namespace vantrel::sweep
