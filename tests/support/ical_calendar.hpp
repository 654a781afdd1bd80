// A calendar written whole into a string, as the unit tests and the fuzz targets compare it: the
// program itself writes each into its file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ical.hpp"
#include "io/streams.hpp"
#include "io/text.hpp"

/// What a calendar knows besides the list: the league's name, the file it replaces, where each
/// team plays at home, whether it is the league's and a site's pages its events lead to.
struct Publication {
  std::string_view league;
  const IcalFile* previous = nullptr;
  const Grounds* grounds = nullptr;
  bool every_team = false;
  const IcalPages* pages = nullptr;
};

/// The calendar write_ical writes, as the bytes of its file; with a cache of its own unless one
/// is given.
inline std::string ical_calendar(std::string_view team, const Season& season,
                                 const std::vector<size_t>& selected, int64_t now,
                                 CalendarReport& report, const Publication& publication = {},
                                 IcalCache* cache = nullptr) {
  IcalCache own;
  IcalContext run{season,
                  now,
                  publication.league,
                  publication.grounds,
                  cache != nullptr ? *cache : own,
                  publication.pages};
  std::string bytes;
  StringSink sink(bytes);
  TextWriter to(sink, LineEnds::crlf);
  report = write_ical(to, run, {team, selected, publication.previous, publication.every_team});
  to.flush();
  return bytes;
}
