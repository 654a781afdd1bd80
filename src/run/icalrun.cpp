#include "run/icalrun.hpp"

#include <algorithm>
#include <cerrno>
#include <set>

#include "league/rometime.hpp"
#include "league/season.hpp"
#include "run/messages.hpp"
#include "sys/clock.hpp"
#include "sys/fileops.hpp"

namespace {

// The whole file, up to one byte past most: a larger file is not the program's. Nothing to read (a
// missing file, a folder, what is no file) is for the write to complain about.
enum class Slurped : char { read, nothing, failed };

Slurped slurp_file(const std::string& path, size_t most, std::string& bytes, int& err) {
  const OpenedFile opened = open_to_read(path.c_str());
  err = opened.fd.err;
  if (opened.not_a_file || err == ENOENT || err == EISDIR) return Slurped::nothing;
  if (err != 0) return Slurped::failed;
  const int fd = opened.fd.value;
  // Read into room of the file's size at once: grown a block at a time, the bytes would be held
  // twice as they move.
  bytes.reserve(static_cast<size_t>(std::min<uint64_t>(opened.size, most) + 1));
  char block[16384];
  Result<long> n;
  while ((n = read_some(fd, block, sizeof block)).value > 0 && bytes.size() <= most)
    bytes.append(block, static_cast<size_t>(n.value));
  close_descriptor(fd);
  err = n.err;
  return err == 0 ? Slurped::read : Slurped::failed;
}

}  // namespace

int current_season(int64_t now) {
  const Date today = rome_date(now);
  return today.month >= 7 ? today.year : today.year - 1;
}

SeasonDoubt settle_ical_run(const std::vector<std::string_view>& lines, int given, IcalRun& run) {
  return settle_ical_run(parse_fixtures(lines), given, run);
}

SeasonDoubt settle_ical_run(const std::vector<PackedFixture>& lines, int given, IcalRun& run) {
  const std::optional<int64_t> now = run_time();
  if (!now) return SeasonDoubt::bad_epoch;
  run.now = *now;
  run.today = rome_date(*now);
  run.this_year = run.today.year;
  const SettledSeason season = settle_season(lines, given, run.this_year);
  run.first_year = season.first_year;
  if (season.doubt == SeasonDoubt::no_year)
    run.misfit = first_misfit(lines, current_season(run.now));
  return season.doubt;
}

EarlierIcs read_earlier_ics(const std::string& path, size_t most) {
  EarlierIcs earlier;
  std::string bytes;
  int err = 0;
  const Slurped slurped = slurp_file(path, most, bytes, err);
  if (slurped == Slurped::nothing) return earlier;
  if (slurped == Slurped::failed) {
    earlier.state = EarlierIcs::unreadable;
    earlier.code = err;
    return earlier;
  }
  const IcalReadResult read = bytes.size() > most ? IcalReadResult{IcalReadError::no_calendar, 0}
                                                  : read_ical(std::move(bytes), earlier.file);
  if (!read) {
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
  notes.erase(std::remove(notes.begin(), notes.end(), std::string()), notes.end());
  return notes;
}
