/*
 * Settles the clock and the season that a run's iCalendar output rests on, reads back an earlier
 * .ics to class it as the program's own, foreign or unusable, and compares a grounds file with the
 * season's list. The time is read once and kept in the run, so that the day, the year and the
 * example season agree. The file reader hands out pieces of an open file on request and keeps the
 * code of its latest read, which the classing picks up after the parse.
 */
#include "run/icalrun.hpp"

#include <algorithm>
#include <cerrno>
#include <set>

#include "io/input.hpp"
#include "league/rometime.hpp"
#include "league/season.hpp"
#include "run/messages.hpp"
#include "sys/clock.hpp"

namespace {

// An open file read again where each event lies, as long as the calendar read from it is kept:
// its bytes are never all held at once.
class FileSource final : public IcalSource {
 public:
  explicit FileSource(std::string path) : path_(std::move(path)) {}
  Fault open() { return file_.open(path_.c_str()); }
  uint64_t size() const { return file_.size(); }
  // Loops because one read_at may bring fewer bytes than asked. The end of the file also ends the
  // loop and is no error: out is then shorter than size and the result still true, so a caller
  // that needs all the bytes must look at out's length.
  bool read(size_t at, size_t size, std::string& out) const override {
    out.resize(size);
    size_t got = 0;
    Result<long> n{1, 0};
    while (got < size && (n = file_.read_at(at + got, &out[got], chunk(size - got))).value > 0)
      got += static_cast<size_t>(n.value);
    out.resize(got);
    code_ = n.err;
    return n.err == 0;
  }
  int code() const { return code_; }

 private:
  // Caps one request at 1073741824 bytes, which fits a long even where it has 32 bits; the loop in
  // read asks again for the rest.
  static long chunk(size_t left) { return static_cast<long>(std::min<size_t>(left, 1 << 30)); }
  std::string path_;
  InputFile file_;
  mutable int code_ = 0;
};

}  // namespace

// The season turns on 1 July: 30 June 2026 gives 2025, 1 July 2026 gives 2026.
int current_season(int64_t now) {
  const Date today = rome_date(now);
  return today.month >= 7 ? today.year : today.year - 1;
}

SeasonDoubt settle_ical_run(const std::vector<PackedFixture>& lines, int given, IcalRun& run) {
  const std::optional<int64_t> now = run_time();
  if (!now) return SeasonDoubt::bad_epoch;
  run.now = *now;
  run.today = rome_date(*now);
  run.this_year = run.today.year;
  const SettledSeason season = settle_season(lines, given, run.this_year);
  run.first_year = season.first_year;
  // Sought against the season that the message gives as its example, so that the line quoted and
  // the season named belong together.
  if (season.doubt == SeasonDoubt::no_year)
    run.misfit = first_misfit(lines, current_season(run.now));
  return season.doubt;
}

EarlierIcs read_earlier_ics(const std::string& path, size_t most) {
  EarlierIcs earlier;
  auto file = std::make_shared<FileSource>(path);
  const Fault opened = file->open();
  // No earlier calendar where there is no file to read.
  if (opened.cause == Fault::not_a_file || opened.code == ENOENT || opened.code == EISDIR)
    return earlier;
  if (opened) {
    earlier.state = EarlierIcs::unreadable;
    earlier.code = opened.code;
    return earlier;
  }
  const uint64_t size = file->size();
  bool unreadable = false;
  IcalReadResult read{IcalReadError::no_calendar, 0};
#if defined(_WIN32)
  // Windows moves no file over one held open: there the earlier file is read whole and let go.
  std::string bytes;
  if (size <= most && file->read(0, static_cast<size_t>(size), bytes)) {
    read = read_ical(std::make_shared<const IcalBytes>(std::move(bytes)), earlier.file, unreadable);
  } else {
    unreadable = size <= most;
  }
  // Taken before the reset, which may destroy the reader that holds it.
  const int code = file->code();
  file.reset();
#else
  if (size <= most) read = read_ical(file, earlier.file, unreadable);
  const int code = file->code();
#endif
  // Judged before the parse, so that a disk error is not told as a malformed calendar.
  if (unreadable) {
    earlier.state = EarlierIcs::unreadable;
    earlier.code = code;
  } else if (!read) {
    earlier.state = EarlierIcs::unparsable;
    earlier.line = read.line;
  } else {
    earlier.state = written_by_calendario(earlier.file) ? EarlierIcs::ours : EarlierIcs::foreign;
  }
  return earlier;
}

std::vector<std::string> grounds_notes(std::string_view file, const Grounds& grounds,
                                       const Season& season, size_t lines,
                                       const std::vector<size_t>& written) {
  // Home teams of the written matches alone: a ground missing for another team concerns none of
  // these files.
  std::set<std::string_view> at_home;
  for (size_t at : written)
    if (season.fixture(at).kind == Fixture::match) at_home.insert(season.fixture(at).home);
  std::set<std::string_view> seen;
  std::vector<ListedTeam> teams;
  for (size_t i = 0; i < lines; ++i) {
    const Fixture& f = season.fixture(i);
    if (f.kind == Fixture::other) continue;
    for (std::string_view name : {f.home, f.away}) {
      if (name.empty() || !seen.insert(name).second) continue;
      teams.push_back({name, at_home.count(name) != 0});
    }
  }
  const GroundsCheck check = check_grounds(grounds, teams);
  std::vector<std::string> notes = {repeated_grounds_note(file, grounds.repeated()),
                                    unknown_grounds_note(file, check.unknown),
                                    missing_grounds_note(file, check.missing)};
  // A note with nothing to tell is an empty string, dropped here.
  notes.erase(std::remove(notes.begin(), notes.end(), std::string()), notes.end());
  return notes;
}
