#include "run/calendar.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <new>

#include "codec/encoding.hpp"
#include "formats/table.hpp"
#include "io/ascii.hpp"
#include "io/input.hpp"
#include "io/text.hpp"
#include "league/list.hpp"
#include "league/select.hpp"
#include "sys/fileops.hpp"

Fault read_list(Source& raw, const char* shown, FixtureList& list) {
  if (Fault f = read_list_bytes(raw, shown, list.bytes)) return f;
  list_lines(list.bytes, list.lines, &list.lacking);
  return {};
}

Fault read_list_file(const char* name, FixtureList& list) {
  if (Fault f = read_list_bytes(name, list.bytes)) return f;
  list_lines(list.bytes, list.lines, &list.lacking);
  return {};
}

std::vector<FoldedName> folded_team_names(const FixtureList& list,
                                          const std::vector<PackedFixture>* parsed) {
  if (list.lacking.empty()) return {};
  const std::vector<Team> teams = find_teams(list.lines, nullptr, parsed);
  return folded_names(teams, list.lines, list.lacking, list.bytes.data());
}

Fault check_output_folder(const char* folder) {
  if (int err = check_folder(folder)) return {Fault::opening, folder, err};
  return {};
}

namespace {

// As the dialogue's selection writes them: each line, then an empty line; made the first time,
// with the line ends of every file's writer, as the text and the Word file are the same bytes.
CalendarReport write_spaced(const TeamCalendar& c, RunShared& shared, TextWriter& out) {
  if (shared.spaced.empty()) {
    StringSink sink(shared.spaced);
    TextWriter text(sink, LineEnds::crlf);
    for (size_t i : c.lines) {
      text.line(c.list.lines[i]);
      text.put('\n');
    }
    text.flush();
  }
  out.raw(shared.spaced);
  return {};
}

CalendarReport write_sheet(const TeamCalendar& c, RunShared& shared, TextWriter& out) {
  write_table(Table::sheet, c.list.lines, c.lines, shared.rows, out, c.charset);
  return {};
}

CalendarReport write_page(const TeamCalendar& c, RunShared& shared, TextWriter& out) {
  write_table(Table::page, c.list.lines, c.lines, shared.rows, out, c.charset);
  return {};
}

// Finished bytes already: UTF-8 with CR LF.
CalendarReport write_ics(const TeamCalendar& c, RunShared& shared, TextWriter& out) {
  return write_ical(out, *shared.ical, {c.team, c.lines, c.previous});
}

}  // namespace

const FileFormat kFileFormats[5] = {
    {'t', "txt", write_spaced, false, Stage::calendar, "calendario.txt"},
    {'w', "doc", write_spaced, false, Stage::calendar, "calendario.doc"},
    {'x', "xls", write_sheet, false, Stage::temp, "calendario.xls"},
    {'h', "html", write_page, false, Stage::temp, "calendario.html"},
    {'i', "ics", write_ics, true, Stage::none, "calendario.ics"},
};

const FileFormat* dialogue_format(int letter) {
  if (letter < 0 || letter > 0xFF) return nullptr;
  const char lower = ascii_lower(static_cast<char>(letter));
  const FileFormat* end = std::end(kFileFormats);
  const FileFormat* f = std::find_if(std::begin(kFileFormats), end, [lower](const FileFormat& x) {
    return x.letter == lower && x.stage != Stage::none;
  });
  return f != end ? f : nullptr;
}

std::vector<const FileFormat*> file_formats(std::string_view letters) {
  std::vector<const FileFormat*> formats;
  for (const FileFormat& f : kFileFormats) {
    if (letters.find(f.letter) != std::string_view::npos) formats.push_back(&f);
  }
  return formats;
}

namespace {

Written write_file(const TeamCalendar& calendar, RunShared& shared, const FileFormat& format,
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
Written write_calendar_file(const TeamCalendar& calendar, RunShared& shared,
                            const FileFormat& format, const char* folder, const char* name,
                            bool utf8) {
  try {
    return write_file(calendar, shared, format, folder, name, utf8);
  } catch (const std::bad_alloc&) {
    return {{Fault::writing, name, ENOMEM}, {}};
  }
}

namespace {

// The selection as the stage of a table holds it: each line, no empty line after it.
void write_selection(const TeamCalendar& c, TextWriter& out) {
  for (size_t i : c.lines) out.line(c.list.lines[i]);
}

// The pass's first file: the calendar itself, or temp.txt for the table made after it.
Fault write_stage(const Pass& pass, const TeamCalendar& calendar, RunShared& shared,
                  Replacement& stage) {
  const bool own = pass.format.stage == Stage::calendar;
  if (Fault f = stage.open(pass.folder, own ? pass.format.dialogue_file : kStageFile)) return f;
  if (own) {
    pass.format.write(calendar, shared, stage.out());
  } else {
    write_selection(calendar, stage.out());
  }
  return stage.finish();
}

Fault write_table_file(const Pass& pass, const TeamCalendar& calendar, RunShared& shared,
                       Replacement& table) {
  if (Fault f = table.open(pass.folder, pass.format.dialogue_file)) return f;
  pass.format.write(calendar, shared, table.out());
  return table.finish();
}

// temp.txt is the one file of the pass a user may read while the table is made: what stands
// under its temporary name when it goes into place must still be a file, not a FIFO put there.
Fault still_a_file(const Replacement& stage) {
  InputFile again;
  if (Fault f = again.open(stage.temporary(), stage.name())) return f;
  return {};
}

}  // namespace

PassResult make_calendar(const Pass& pass) {
  PassResult result;
  FixtureList list;
  if ((result.fault = read_list_file(pass.list, list))) return result;
  const std::vector<size_t> lines = lines_holding_name(list.lines, pass.nome);
  result.righe = static_cast<int>(lines.size());
  if (lines.empty()) return result;
  TeamCalendar calendar{pass.nome, list, lines, PageCharset::windows1252};
  // One table, no row asked for twice: none kept.
  RunShared shared{RowCache(RowCache::kNoRows), nullptr};
  Replacement stage;
  Replacement table;
  if ((result.fault = write_stage(pass, calendar, shared, stage))) return result;
  if (pass.format.stage == Stage::calendar) {
    result.fault = put_in_place(pass.folder, {&stage});
    return result;
  }
  if ((result.fault = write_table_file(pass, calendar, shared, table))) return result;
  if ((result.fault = still_a_file(stage))) return result;
  result.fault = put_in_place(pass.folder, {&stage, &table});
  return result;
}
