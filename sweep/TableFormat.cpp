/*
 * Cuts a byte buffer into TSV or CSV records, splits a record into views of its fields, and writes
 * single fields back. A caller asks recordLength how many bytes the next record takes, then hands
 * those bytes to splitRecord, whose starts placesOf can turn into lines and columns. The length
 * search, the splitter and RecordEndScanner each walk CSV quotes with their own code, so a change
 * to the quoting rule must reach all three. Only RecordEndScanner keeps state between calls.
 */
#include "sweep/TableFormat.h"

#include <algorithm>
#include <cstring>

namespace vantrel::sweep {

std::optional<TableFormat> formatNamed(std::string_view name) {
    if (name == "tsv")
        return TableFormat::tsv;
    if (name == "csv")
        return TableFormat::csv;
    return std::nullopt;
}

// The test is case-sensitive and looks at the ending alone: "a.CSV" and a name with no extension
// both give TSV.
TableFormat formatOfFileName(std::string_view path) {
    return path.ends_with(".csv") ? TableFormat::csv : TableFormat::tsv;
}

namespace {

std::optional<std::size_t> tsvRecordLength(std::string_view data, bool atEnd) {
    const void* newline = std::memchr(data.data(), '\n', data.size());
    if (newline)
        return static_cast<std::size_t>(static_cast<const char*>(newline) - data.data()) + 1;
    // The last record may lack its line end. Empty data still gives nothing, so a caller never
    // gets a record of length 0.
    if (atEnd && !data.empty())
        return data.size();
    return std::nullopt;
}

// The same states the splitter goes through, so that both agree on where a
// record ends even when its quotes are broken: a quote opens a quoted field
// only at the start of a field, and a line end inside one is data.
std::optional<std::size_t> csvRecordLength(std::string_view data, bool atEnd) {
    // Nothing is remembered between calls: after an empty result the caller must pass the same
    // record again from its first byte, with more data behind it.
    const char* p = data.data();
    const char* const end = p + data.size();
    bool fieldStart = true;
    while (p < end) {
        if (fieldStart && *p == '"') {
            // Inside quotes: to the next quote that is not doubled.
            ++p;
            for (;;) {
                const void* quote = std::memchr(p, '"', static_cast<std::size_t>(end - p));
                if (!quote) {
                    if (atEnd)
                        return data.size();
                    return std::nullopt;
                }
                p = static_cast<const char*>(quote) + 1;
                if (p < end && *p == '"') {
                    ++p;
                    continue;
                }
                // The buffer stops right after a quote, so whether it closes the field depends on
                // the next byte. At the end of the input no byte follows, and the quote closes it.
                if (p == end && !atEnd)
                    return std::nullopt; // a doubled quote may follow
                break;
            }
            fieldStart = false;
            continue;
        }
        const char c = *p++;
        if (c == '\n')
            return static_cast<std::size_t>(p - data.data());
        // Only a comma starts a new field, so the quote in a"b is plain data and a line end after
        // it still ends the record.
        fieldStart = c == ',';
    }
    if (atEnd && !data.empty())
        return data.size();
    return std::nullopt;
}

// Drops the record's LF or CRLF.
std::string_view withoutTerminator(std::string_view record) {
    if (record.ends_with('\n')) {
        record.remove_suffix(1);
        // A CR goes only together with the LF after it; a lone CR at the end of the input stays in
        // the last field.
        if (record.ends_with('\r'))
            record.remove_suffix(1);
    }
    return record;
}

void splitTsv(std::string_view record, std::vector<std::string_view>& fields,
              std::vector<std::size_t>* starts) {
    record = withoutTerminator(record);
    const char* const begin = record.data();
    const char* const end = begin + record.size();
    const char* start = begin;
    // One more field than there are tabs, so an empty record gives one empty field. For "a\t\tb"
    // the fields are "a", "" and "b", with starts 0, 2 and 3.
    for (;;) {
        const void* tab = std::memchr(start, '\t', static_cast<std::size_t>(end - start));
        const char* stop = tab ? static_cast<const char*>(tab) : end;
        if (starts)
            starts->push_back(static_cast<std::size_t>(start - begin));
        fields.emplace_back(start, static_cast<std::size_t>(stop - start));
        if (!tab)
            return;
        start = stop + 1;
    }
}

// A line end outside quotes can only be the record's last one or two bytes.
bool terminatorAt(std::string_view record, std::size_t i) {
    return record[i] == '\n' ||
           (record[i] == '\r' && i + 1 < record.size() && record[i + 1] == '\n');
}

std::size_t fieldEnd(std::string_view record, std::size_t i) {
    while (i < record.size() && record[i] != ',' && !terminatorAt(record, i))
        ++i;
    return i;
}

RecordProblem splitCsv(std::string_view record, std::vector<std::string_view>& fields,
                       std::string& scratch, std::vector<std::size_t>* starts) {
    // Unquoted contents never grow, so views into the scratch stay valid.
    scratch.clear();
    scratch.reserve(record.size());
    RecordProblem problem;
    // Keeps the first problem only. Offsets grow from left to right, so that is the leftmost one,
    // while splitting goes on to the later fields.
    const auto note = [&problem](std::size_t offset, std::string_view what) {
        if (problem.what.empty())
            problem = {offset, what};
    };
    const std::size_t n = record.size();
    std::size_t i = 0;
    for (;;) {
        if (starts)
            starts->push_back(i);
        if (i < n && record[i] == '"') {
            const std::size_t open = i++;
            std::size_t segment = i;
            // Where this field begins in the scratch, which may already hold earlier fields of the
            // same record.
            const std::size_t copied = scratch.size();
            bool unescaped = false;
            bool closed = false;
            while (i < n) {
                if (record[i] == '"') {
                    if (i + 1 < n && record[i + 1] == '"') {
                        // Copies up to and including the first quote of the pair, then skips the
                        // second. With "a""b" the first copy is a" (offsets 1 and 2), the segment
                        // restarts at 4, and b is added at the close, giving a"b.
                        scratch.append(record.substr(segment, i + 1 - segment));
                        unescaped = true;
                        i += 2;
                        segment = i;
                        continue;
                    }
                    closed = true;
                    break;
                }
                ++i;
            }
            if (unescaped) {
                scratch.append(record.substr(segment, i - segment));
                fields.push_back(std::string_view(scratch).substr(copied));
            } else {
                fields.push_back(record.substr(segment, i - segment));
            }
            // Here i has reached the end of the record. The field pushed above holds everything
            // after the opening quote, line ends included.
            if (!closed) {
                note(open, "quoted field not closed before the end of the input");
                return problem;
            }
            ++i;
            const std::size_t end = fieldEnd(record, i);
            // The text is reported but left out of the field: "a"x,b gives the fields a and b,
            // with the problem at offset 3.
            if (end != i)
                note(i, "text after the closing quote");
            i = end;
        } else {
            const std::size_t end = fieldEnd(record, i);
            const std::string_view field = record.substr(i, end - i);
            if (const std::size_t quote = field.find('"'); quote != std::string_view::npos)
                note(i + quote, "quote inside an unquoted field");
            fields.push_back(field);
            i = end;
        }
        // Tested before stepping over the comma, so a record ending in a comma goes round once
        // more and gets an empty last field.
        if (i >= n || terminatorAt(record, i))
            return problem;
        ++i; // the comma
    }
}

} // namespace

std::optional<std::size_t> recordLength(TableFormat format, std::string_view data, bool atEnd) {
    return format == TableFormat::csv ? csvRecordLength(data, atEnd) : tsvRecordLength(data, atEnd);
}

RecordProblem splitRecord(TableFormat format, std::string_view record,
                          std::vector<std::string_view>& fields, std::string& scratch,
                          std::vector<std::size_t>* starts) {
    // Emptied here rather than by the caller, so the same vectors can serve record after record
    // without being allocated anew.
    fields.clear();
    if (starts)
        starts->clear();
    if (format == TableFormat::tsv) {
        splitTsv(record, fields, starts);
        return {};
    }
    return splitCsv(record, fields, scratch, starts);
}

// One scanner serves one record: the state is not reset when the end is found. Pieces must come in
// order and without gaps, beginning at the record's first byte.
std::optional<std::size_t> RecordEndScanner::scan(std::string_view piece) {
    if (format_ == TableFormat::tsv) {
        const void* newline = std::memchr(piece.data(), '\n', piece.size());
        if (!newline)
            return std::nullopt;
        return static_cast<std::size_t>(static_cast<const char*>(newline) - piece.data()) + 1;
    }
    // The states of csvRecordLength, one byte at a time.
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const char c = piece[i];
        if (quoted_) {
            // The byte after a quote decides what the quote was, and it may come in the next
            // piece. With the pieces "a" and "b"\n, quotes included, the second begins with a
            // quote, so the field goes on and the result is 4.
            if (quoteSeen_) {
                quoteSeen_ = false;
                if (c == '"')
                    continue; // a doubled quote
                // The quote did close the field. The current byte is not consumed here but falls
                // through to the tests below, as it may be the line end or a comma.
                quoted_ = false;
                fieldStart_ = false;
            } else {
                quoteSeen_ = c == '"';
                continue;
            }
        } else if (fieldStart_ && c == '"') {
            quoted_ = true;
            continue;
        }
        if (c == '\n')
            return i + 1;
        fieldStart_ = c == ',';
    }
    return std::nullopt;
}

Place placeOf(std::string_view record, std::size_t offset, std::uint64_t line) {
    const std::string_view before = record.substr(0, offset);
    const std::size_t lastNewline = before.rfind('\n');
    const std::size_t lineStart = lastNewline == std::string_view::npos ? 0 : lastNewline + 1;
    return {line + static_cast<std::uint64_t>(std::count(before.begin(), before.end(), '\n')),
            offset - lineStart + 1};
}

std::vector<Place> placesOf(std::string_view record, const std::vector<std::size_t>& offsets,
                            std::uint64_t line) {
    std::vector<Place> places;
    places.reserve(offsets.size());
    std::size_t at = 0;
    std::size_t lineStart = 0;
    for (const std::size_t offset : offsets) {
        // Carries on from the previous offset, which is why the order matters. An offset may equal
        // the record's size, as for an empty last field, but not exceed it, since the bytes are
        // read unchecked.
        for (; at < offset; ++at) {
            if (record[at] == '\n') {
                ++line;
                lineStart = at + 1;
            }
        }
        places.push_back({line, offset - lineStart + 1});
    }
    return places;
}

namespace {

// A scan of its own: find_first_of with a set searches the set for every
// character, and a field is short.
bool holdsAny(std::string_view field, char a, char b, char c, char d) {
    for (const char ch : field) {
        if (ch == a || ch == b || ch == c || ch == d)
            return true;
    }
    return false;
}

} // namespace

void appendField(TableFormat format, std::string_view field, std::string& out) {
    if (format == TableFormat::csv) {
        // Quotes are added only where the field would otherwise read back differently, so most
        // plain text is copied whole; a"b becomes "a""b".
        if (!holdsAny(field, ',', '"', '\r', '\n')) {
            out.append(field);
            return;
        }
        out.push_back('"');
        for (const char c : field) {
            if (c == '"')
                out.push_back('"');
            out.push_back(c);
        }
        out.push_back('"');
        return;
    }
    // TSV has three bytes to look for and holdsAny takes four, so LF is given twice.
    if (!holdsAny(field, '\t', '\r', '\n', '\n')) {
        out.append(field);
        return;
    }
    // A backslash already in the field is copied as it is, and splitTsv does not turn these
    // escapes back.
    for (const char c : field) {
        switch (c) {
        case '\t':
            out.append("\\t");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        default:
            out.push_back(c);
        }
    }
}

} // namespace vantrel::sweep
