// Fixture lists for the site's tests: a whole season of a league, both legs, every weekday right.
#pragma once

#include <string>
#include <vector>

#include "league/dates.hpp"

/// A season of the teams (Windows-1252 names), both legs by the circle method: with an odd
/// count one team rests each round. Round r is played on the Saturday and Sunday r weeks after
/// the Saturday `first_saturday` (5 September 2026 unless given), the first leg's home teams at
/// home again in the second leg's away games; CR LF line ends.
inline std::string season_list(const std::vector<std::string>& teams,
                               Date first_saturday = {2026, 9, 5}) {
  constexpr const char* kWeekdays[7] = {"Lun", "Mar", "Mer", "Gio", "Ven", "Sab", "Dom"};
  const size_t slots = teams.size() + teams.size() % 2;  // the last one, if odd, is the rest
  const size_t rounds = slots - 1;
  const int64_t first = days_from_civil(first_saturday);
  std::string list;
  for (size_t r = 0; r < 2 * rounds; ++r) {
    for (size_t g = 0; g < slots / 2; ++g) {
      size_t a = (r % rounds + g) % rounds, b = (r % rounds + rounds - g) % rounds;
      if (g == 0) b = rounds;
      if (r >= rounds) std::swap(a, b);
      const std::string round = std::to_string(r + 1);
      if (a >= teams.size() || b >= teams.size()) {
        list += "Giornata " + round + " Riposa " + teams[a < teams.size() ? a : b] + "\r\n";
        continue;
      }
      const Date d =
          civil_from_days(first + 7 * static_cast<int64_t>(r) + static_cast<int64_t>(g % 2));
      char when[32];
      std::snprintf(when, sizeof when, "%s %02d/%02d %s ", kWeekdays[weekday(d)], d.day, d.month,
                    g % 2 == 0 ? "18:30" : "15:00");
      list += round + ' ' + when + teams[a] + " - " + teams[b] + "\r\n";
    }
  }
  return list;
}

/// The seventeen teams of a regional league, accents and an apostrophe among them.
inline const std::vector<std::string> kSeventeen = {"Ancona",
                                                    "Bari",
                                                    "Cant\xF9",
                                                    "Como",
                                                    "Empoli",
                                                    "Fano",
                                                    "Genova",
                                                    "Imola",
                                                    "Lecce",
                                                    "Modena",
                                                    "Napoli",
                                                    "Parma",
                                                    "Rimini",
                                                    "Siena",
                                                    "Terni",
                                                    "Udine",
                                                    "Citt\xE0 di Castello"};
