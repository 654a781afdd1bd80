#include "run/calendar.hpp"

#include <cerrno>
#include <cstring>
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
CalendarReport write_spaced(TeamCalendar& c, RunShared&, TextWriter& out) {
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
  return {};
}

CalendarReport write_sheet(TeamCalendar& c, RunShared& shared, TextWriter& out) {
  write_table(Table::sheet, c.list.lines, c.lines, shared.rows, out, c.charset);
  return {};
}

CalendarReport write_page(TeamCalendar& c, RunShared& shared, TextWriter& out) {
  write_table(Table::page, c.list.lines, c.lines, shared.rows, out, c.charset);
  return {};
}

// Finished bytes already: UTF-8 with CR LF.
CalendarReport write_ics(TeamCalendar& c, RunShared& shared, TextWriter& out) {
  IcalContext& ical = *shared.ical;
  CalendarReport report;
  out.raw(ical_calendar(c.team, ical.season, c.lines, ical.now, report, {ical.league, c.previous},
                        &ical.cache));
  return report;
}

}  // namespace

const FileFormat kFileFormats[5] = {
    {'t', "txt", write_spaced, false}, {'w', "doc", write_spaced, false},
    {'x', "xls", write_sheet, false},  {'h', "html", write_page, false},
    {'i', "ics", write_ics, true},
};

std::vector<const FileFormat*> file_formats(std::string_view letters) {
  std::vector<const FileFormat*> formats;
  for (const FileFormat& f : kFileFormats) {
    if (letters.find(f.letter) != std::string_view::npos) formats.push_back(&f);
  }
  return formats;
}

namespace {

Written write_file(TeamCalendar& calendar, RunShared& shared, const FileFormat& format,
                   const char* folder, const char* name, bool utf8) {
  Written written;
  Replacement file;
  if ((written.fault = file.open(folder, name))) return written;
  Utf8Sink converted(file.descriptor());
  if (utf8 && !format.own_charset) file.route(converted);
  written.report = format.write(calendar, shared, file.out());
  if ((written.fault = file.finish())) return written;
  written.fault = move_checked(file);
  return written;
}

}  // namespace

// Memory that runs out while the file is made fails the file alone: its temporary goes as the
// stack unwinds, its target stays as it was.
Written write_calendar_file(TeamCalendar& calendar, RunShared& shared, const FileFormat& format,
                            const char* folder, const char* name, bool utf8) {
  try {
    return write_file(calendar, shared, format, folder, name, utf8);
  } catch (const std::bad_alloc&) {
    return {{Fault::write, name, ENOMEM}, {}};
  }
}
