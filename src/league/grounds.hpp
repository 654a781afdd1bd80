// Where each team plays at home: the grounds file a league office keeps beside the fixture list,
// one line a team (the name, a tab, the ground), and the map search of a ground.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "io/input.hpp"
#include "io/streams.hpp"

/// Names a note shows at most; its count says how many there are in all.
constexpr size_t kShownNames = 3;

/// How many names there are, and the first kShownNames of them in their order.
struct NameCount {
  size_t count = 0;
  std::vector<std::string> first;
  void add(std::string_view name);
};

/// A team's line of the grounds file, Windows-1252: its trimmed name and its ground, the row's
/// cells joined with ", " (empty when the line gives none).
struct Ground {
  std::string team;
  std::string place;
  int lines = 1;  ///< how many lines of the file give the team
};

/// The grounds file as read: the first line of each team, in the file's order.
class Grounds {
 public:
  /// Adds a team's line; a team given already keeps its first line and counts as repeated.
  void add(std::string team, std::string place);
  /// The ground of a team matched by its name, byte for byte but for the five apostrophes, which
  /// match one another as -s matches them; empty when the file gives none; valid until the next
  /// add.
  std::string_view ground(std::string_view team) const;
  /// Every team the file names, once, in the order of their first lines.
  const std::vector<Ground>& teams() const { return teams_; }
  /// The teams the file gives more than once.
  const NameCount& repeated() const { return repeated_; }

 private:
  const Ground* find(std::string_view team) const;

  std::vector<Ground> teams_;
  std::map<std::string, size_t, std::less<>> by_name_;  // into teams_, apostrophes all '
  NameCount repeated_;
};

/// Reads the grounds from raw, in any of the fixture list's encodings, CR LF or LF; the errno of
/// a failed read, or 0.
int read_grounds(Source& raw, Grounds& grounds);

/// Reads the grounds file name; a fault names it as given.
Fault read_grounds_file(const char* name, Grounds& grounds);

/// A team of the fixture list, and whether the run writes games it plays at home.
struct ListedTeam {
  std::string_view name;
  bool home_games;
};

/// Where the grounds file and the list disagree: the file's teams the list never names, in the
/// file's order, and the teams with home games in the run but no ground, in the list's order.
struct GroundsCheck {
  NameCount unknown;
  NameCount missing;
};

/// Checks the grounds against every team of the list, each given once.
GroundsCheck check_grounds(const Grounds& grounds, const std::vector<ListedTeam>& teams);

/// The map search of a ground on OpenStreetMap: its UTF-8 form percent-encoded, only the
/// unreserved characters kept, so the address needs no escaping in a page or a calendar.
std::string map_link(std::string_view ground);
