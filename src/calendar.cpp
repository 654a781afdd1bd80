/*
 * Turns a fixture list into calendar files by two routes. make_calendar runs a pass from disk: it
 * selects a name's lines into a first file, builds a table from that file when the format has one,
 * and puts the results in place together at the end. The other route loads the whole list into a
 * FixtureList, from which write_calendar_file writes one team's file by line index, through a
 * writer from kFileFormats. Both decode the list before cutting it into lines and write through a
 * Replacement, so a fault while writing returns before anything is put in place.
 */
#include "calendar.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "encoding.hpp"
#include "export.hpp"
#include "fileops.hpp"
#include "filter.hpp"
#include "text.hpp"

namespace {

// Selects from the list into stage, the format's first file, still open under its temporary
// name.
Fault select_stage(const Pass& pass, Replacement& stage, PassResult& result) {
  InputFile list;
  // Opened before the stage, so a list that cannot be opened returns before the stage is.
  if (Fault f = list.open(pass.list)) return f;
  DecodingSource decoded(list.source(), kDetectWindow);
  TextReader in(decoded);
  if (Fault f = stage.open(pass.folder, pass.format.stage)) return f;
  Selection s = select_lines(in, pass.nome, pass.format.empty_line, NUM, stage.out());
  // Set before the close, so both are filled in even when closing returns a fault.
  result.righe = s.righe;
  result.more = s.more;
  return list.close(in);
}

// Read under its temporary name: another run in the folder may have replaced temp.txt by now.
Fault make_table(const Pass& pass, const Replacement& stage, int righe, Replacement& calendar) {
  InputFile selected;
  if (Fault f = selected.open(stage.temporary(), stage.name())) return f;
  TextReader in(selected.source());
  if (Fault f = calendar.open(pass.folder, pass.format.calendar)) return f;
  write_table(pass.format.table, in, righe, calendar.out());
  if (Fault f = selected.close(in)) return f;
  return calendar.finish();
}

}  // namespace

PassResult make_calendar(const Pass& pass) {
  PassResult result;
  Replacement stage;
  Replacement calendar;
  if ((result.fault = select_stage(pass, stage, result))) return result;
  if (result.righe == 0) return result;  // the stage's temporary goes with it
  // make_table reads the stage back by its temporary name, so the stage has to be finished first.
  if ((result.fault = stage.finish())) return result;
  if (pass.format.table == Table::none) {
    result.fault = put_in_place(pass.folder, {&stage});
    return result;
  }
  if ((result.fault = make_table(pass, stage, result.righe, calendar))) return result;
  result.fault = put_in_place(pass.folder, {&stage, &calendar});
  return result;
}

namespace {

// A blank line does not end the loop, since its view still carries the line end. Lines of 5 and 3
// bytes give ends 5 and 8, then the views [0, 5) and [5, 8). These point into list.bytes, which
// must stay unchanged while they are used.
void read_lines(TextReader& in, FixtureList& list) {
  char riga[ROW];
  std::vector<size_t> ends;
  ends.reserve(256);
  list.bytes.reserve(16384);
  for (std::string_view line = read_line(in, riga); !line.empty(); line = read_line(in, riga)) {
    list.bytes.append(line);
    ends.push_back(list.bytes.size());
  }
  // Viewed only now: the bytes no longer move.
  list.lines.clear();
  size_t start = 0;
  for (size_t end : ends) {
    list.lines.emplace_back(list.bytes.data() + start, end - start);
    start = end;
  }
}

}  // namespace

int read_list(Source& raw, FixtureList& list) {
  DecodingSource decoded(raw, kDetectWindow);
  TextReader in(decoded);
  read_lines(in, list);
  // On an error, the lines read before it stay in list.
  return in.error();
}

Fault read_list_file(const char* name, FixtureList& list) {
  InputFile file;
  if (Fault f = file.open(name)) return f;
  DecodingSource decoded(file.source(), kDetectWindow);
  TextReader in(decoded);
  read_lines(in, list);
  return file.close(in);
}

Fault check_output_folder(const char* folder) {
  if (int err = check_folder(folder)) return {Fault::open, folder, err};
  return {};
}

namespace {

// As the dialogue's selection writes them: each line, then an empty line.
void write_spaced(const TeamCalendar& c, TextWriter& out) {
  for (size_t i : c.lines) {
    out.line(c.list.lines[i]);
    out.put('\n');
  }
}

void write_table_of(Table table, const TeamCalendar& c, TextWriter& out) {
  write_table(table, c.list.lines, c.lines, c.list.rows, out, c.charset);
}

void write_sheet(const TeamCalendar& c, TextWriter& out) {
  write_table_of(Table::sheet, c, out);
}

void write_page(const TeamCalendar& c, TextWriter& out) {
  write_table_of(Table::page, c, out);
}

// Finished bytes already: UTF-8 with CR LF.
void write_ics(const TeamCalendar& c, TextWriter& out) {
  // This format needs c.ical set, unlike the other writers here.
  IcalContext& ical = *c.ical;
  out.raw(ical_calendar(c.team, ical.season, c.lines, ical.now, ical.report, ical.publication));
}

}  // namespace

// The last field, true for ics alone, keeps write_calendar_file from converting bytes that are
// UTF-8 already.
const FileFormat kFileFormats[5] = {
    {'t', "txt", write_spaced, false}, {'w', "doc", write_spaced, false},
    {'x', "xls", write_sheet, false},  {'h', "html", write_page, false},
    {'i', "ics", write_ics, true},
};

const FileFormat* find_file_format(char letter) {
  const FileFormat* end = std::end(kFileFormats);
  const FileFormat* f = std::find_if(std::begin(kFileFormats), end,
                                     [letter](const FileFormat& x) { return x.letter == letter; });
  return f != end ? f : nullptr;
}

Fault write_calendar_file(const TeamCalendar& calendar, const FileFormat& format,
                          const char* folder, const char* name, bool utf8) {
  Replacement file;
  if (Fault f = file.open(folder, name)) return f;
  Utf8Sink converted(file.descriptor());
  // Routed before the writer runs, so that its first byte is converted too.
  if (utf8 && !format.own_charset) file.route(converted);
  format.write(calendar, file.out());
  if (Fault f = file.finish()) return f;
  return move_checked(file);
}
