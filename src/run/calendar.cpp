#include "run/calendar.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <new>

#include "codec/encoding.hpp"
#include "formats/export.hpp"
#include "io/text.hpp"
#include "league/filter.hpp"
#include "sys/fileops.hpp"

namespace {

// Selects from the whole list into stage, the format's first file, still open under its
// temporary name.
Fault select_stage(const Pass& pass, Replacement& stage, PassResult& result) {
  ListBytes bytes;
  if (Fault f = read_list_bytes(pass.list, bytes)) return f;
  if (Fault f = stage.open(pass.folder, pass.format.stage)) return f;
  LineCutter lines(bytes);
  result.righe = select_lines(lines, pass.nome, pass.format.empty_line, stage.out());
  return {};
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
  if ((result.fault = stage.finish())) return result;
  if (pass.format.table == Table::none) {
    result.fault = put_in_place(pass.folder, {&stage});
    return result;
  }
  if ((result.fault = make_table(pass, stage, result.righe, calendar))) return result;
  result.fault = put_in_place(pass.folder, {&stage, &calendar});
  return result;
}

Fault read_list(Source& raw, const char* shown, FixtureList& list) {
  if (Fault f = read_list_bytes(raw, shown, list.bytes)) return f;
  list_lines(list.bytes, list.lines);
  return {};
}

Fault read_list_file(const char* name, FixtureList& list) {
  if (Fault f = read_list_bytes(name, list.bytes)) return f;
  list_lines(list.bytes, list.lines);
  return {};
}

Fault check_output_folder(const char* folder) {
  if (int err = check_folder(folder)) return {Fault::open, folder, err};
  return {};
}

namespace {

// As the dialogue's selection writes them: each line, then an empty line; made the first time,
// with the line ends of every file's writer, as the text and the Word file are the same bytes.
void write_spaced(const TeamCalendar& c, TextWriter& out) {
  if (c.spaced.empty()) {
    StringSink sink(c.spaced);
    TextWriter text(sink, LineEnds::crlf);
    for (size_t i : c.lines) {
      text.line(c.list.lines[i]);
      text.put('\n');
    }
    text.flush();
  }
  out.raw(c.spaced);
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
  IcalContext& ical = *c.ical;
  out.raw(ical_calendar(c.team, ical.season, c.lines, ical.now, ical.report, ical.publication,
                        &ical.cache));
}

}  // namespace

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

namespace {

Fault write_file(const TeamCalendar& calendar, const FileFormat& format, const char* folder,
                 const char* name, bool utf8) {
  Replacement file;
  if (Fault f = file.open(folder, name)) return f;
  Utf8Sink converted(file.descriptor());
  if (utf8 && !format.own_charset) file.route(converted);
  format.write(calendar, file.out());
  if (Fault f = file.finish()) return f;
  return move_checked(file);
}

}  // namespace

// Memory that runs out while the file is made fails the file alone: its temporary goes as the
// stack unwinds, its target stays as it was.
Fault write_calendar_file(const TeamCalendar& calendar, const FileFormat& format,
                          const char* folder, const char* name, bool utf8) {
  try {
    return write_file(calendar, format, folder, name, utf8);
  } catch (const std::bad_alloc&) {
    return {Fault::write, name, ENOMEM};
  }
}
