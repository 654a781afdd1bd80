/*
 * Compares two iCalendar texts and lists the games added, moved, swapped or removed between them.
 * Each text is unfolded into content lines, split into name, parameters and value, and gathered
 * event by event into games; the two sets are then paired by UID, and what stays unpaired in the
 * earlier one counts as removed. Text values become Windows-1252 on the way in, so names are
 * compared in that set.
 */
#include "publication.hpp"

#include <algorithm>
#include <map>

#include "charset.hpp"

namespace {

// The trailing space closes the name, so a longer name that starts the same way does not match.
constexpr std::string_view kProductId = "PRODID:-//calendario//calendario ";

// A game as a publication holds it: an event at a time of day, not cancelled.
struct Game {
  // Kept as written, without unescaping: it serves only to pair a game with its earlier self.
  std::string uid;
  DateTime start;
  // 0 when the description names no round; such games sort first.
  int round = 0;
  std::string home, away;  // Windows-1252
};

// The next content line of ics from at on, its folds joined.
std::string unfolded(std::string_view ics, size_t& at) {
  std::string line;
  // Moves at past the line it returns, and past blank lines before it. At the end of the text at
  // may be size + 1, so callers test it with <, not !=.
  while (at < ics.size()) {
    size_t end = ics.find('\n', at);
    if (end == std::string_view::npos) end = ics.size();
    std::string_view piece = ics.substr(at, end - at);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    const bool fold = !piece.empty() && (piece[0] == ' ' || piece[0] == '\t');
    // The next line has begun: at still points to it, for the following call.
    if (!line.empty() && !fold) break;
    // Pieces are joined as raw bytes, before any decoding, so a UTF-8 character split by a fold is
    // whole again.
    line.append(fold ? piece.substr(1) : piece);
    at = end + 1;
  }
  return line;
}

// A TEXT value as its text, in Windows-1252.
std::string unescaped(std::string_view value) {
  std::string text;
  for (size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (value[i] == '\\' && i + 1 < value.size()) {
      ++i;
      text += value[i] == 'n' || value[i] == 'N' ? '\n' : value[i];
    } else {
      text += value[i];
    }
  }
  return cp1252_of_utf8(text);
}

// The number in the n characters from at: a character that is no digit counts as 0, and the end of
// s stops it early. In "20240915T153000", at 4 with n 2 gives 9.
int digits(std::string_view s, size_t at, size_t n) {
  int value = 0;
  for (size_t i = at; i < at + n && i < s.size(); ++i)
    value = value * 10 + (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : 0);
  return value;
}

// The round a description names: the number after its last "iornata ".
int round_of(std::string_view description) {
  // Searching without the first letter finds both "Giornata" and "giornata". At most four digits
  // are read, so the number cannot overflow; "Giornata 12" gives 12.
  const size_t at = description.rfind("iornata ");
  if (at == std::string_view::npos) return 0;
  int round = 0;
  for (size_t i = at + 8; i < description.size() && i < at + 12; ++i) {
    if (description[i] < '0' || description[i] > '9') break;
    round = round * 10 + (description[i] - '0');
  }
  return round;
}

// One event's property into the game; false for what makes the event no game.
bool take(std::string_view name, std::string_view params, std::string_view value, Game& g) {
  if (name == "UID") g.uid = std::string(value);
  if (name == "STATUS" && value == "CANCELLED") return false;
  if (name == "DTSTART") {
    // The time needs 15 characters, as in 20240915T153000; a bare date such as 20240915 has eight
    // and is refused.
    if (params.find("VALUE=DATE") != std::string_view::npos || value.size() < 15) return false;
    g.start = {{digits(value, 0, 4), digits(value, 4, 2), digits(value, 6, 2)},
               digits(value, 9, 2),
               digits(value, 11, 2),
               digits(value, 13, 2)};
  }
  if (name == "DESCRIPTION") g.round = round_of(unescaped(value));
  if (name == "SUMMARY") {
    const std::string summary = unescaped(value);
    // The first " - " parts the teams: "Roma - Lazio" gives "Roma" and "Lazio". A summary without
    // one is no match.
    const size_t dash = summary.find(" - ");
    if (dash == std::string::npos) return false;
    g.home = summary.substr(0, dash);
    g.away = summary.substr(dash + 3);
  }
  return true;
}

// The games of the text in the order it holds them. Properties may come in any order within an
// event, since the verdict falls only at its END.
std::vector<Game> games_of(std::string_view ics) {
  std::vector<Game> games;
  Game g;
  bool inside = false, game = false;
  for (size_t at = 0; at < ics.size();) {
    const std::string line = unfolded(ics, at);
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    // These views look into line, which lasts one turn of the loop; take() copies what it keeps.
    const std::string_view head = std::string_view(line).substr(0, colon);
    const std::string_view value = std::string_view(line).substr(colon + 1);
    const size_t semicolon = head.find(';');
    const std::string_view name = head.substr(0, semicolon);
    const std::string_view params =
        semicolon == std::string_view::npos ? "" : head.substr(semicolon);
    if (name == "BEGIN" && value == "VEVENT") {
      // Starts afresh: the previous game was perhaps moved from, or left half filled by an event
      // that was refused.
      g = {};
      inside = game = true;
    } else if (name == "END" && value == "VEVENT") {
      // Without a UID the game could not be paired with its other version.
      if (inside && game && !g.uid.empty() && !g.home.empty()) games.push_back(std::move(g));
      inside = false;
    } else if (inside) {
      // One refusal holds to the end of the event, whatever properties follow.
      game = take(name, params, value, g) && game;
    }
  }
  return games;
}

// Describes now against its earlier version, nullptr when there was none. Names and round come
// from the new version, and before is set only when there is an old one.
GameChange change_of(const Game& now, const Game* before) {
  GameChange c;
  c.round = now.round;
  c.home = now.home;
  c.away = now.away;
  c.after = now.start;
  if (before == nullptr) {
    c.kind = GameChange::added;
    return c;
  }
  c.before = before->start;
  c.moved = !(now.start == before->start);
  // Home and away exchanged: "Roma - Lazio" become "Lazio - Roma". The last test keeps a game with
  // the same name on both sides from counting as swapped.
  c.swapped = now.home == before->away && now.away == before->home && now.home != now.away;
  return c;
}

}  // namespace

std::vector<GameChange> compare_publications(std::string_view before, std::string_view now) {
  std::map<std::string, Game> earlier;
  // The map's key is copied from uid before the game is moved into the value. When a UID comes
  // twice, the first game stays.
  for (Game& g : games_of(before)) earlier.emplace(g.uid, std::move(g));
  std::vector<GameChange> changes;
  for (const Game& g : games_of(now)) {
    const auto found = earlier.find(g.uid);
    GameChange c = change_of(g, found != earlier.end() ? &found->second : nullptr);
    if (c.kind == GameChange::added || c.moved || c.swapped) changes.push_back(std::move(c));
    // Only after change_of has copied from it; what is left in the map at the end has no
    // counterpart in the new text.
    if (found != earlier.end()) earlier.erase(found);
  }
  // The map yields these in UID order, hence the sort by time below.
  std::vector<GameChange> removed;
  for (auto& [uid, g] : earlier) {
    GameChange c;
    c.kind = GameChange::removed;
    c.round = g.round;
    c.home = std::move(g.home);
    c.away = std::move(g.away);
    c.before = g.start;
    removed.push_back(std::move(c));
  }
  // Removed games in the order of their days and times, as the old list had them.
  std::stable_sort(removed.begin(), removed.end(), [](const GameChange& a, const GameChange& b) {
    const auto key = [](const DateTime& t) {
      // Minutes since the civil day count's origin: 15:30 adds 930 to the day's. Seconds are left
      // out, and equal keys keep UID order.
      return days_from_civil(t.date) * 1440 + t.hour * 60 + t.minute;
    };
    return key(a.before) < key(b.before);
  });
  changes.insert(changes.end(), removed.begin(), removed.end());
  // Must be stable: within a round the games of the new text keep its order, and the removed ones
  // follow by time.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const GameChange& a, const GameChange& b) { return a.round < b.round; });
  return changes;
}

bool written_by_us(std::string_view ics) {
  const size_t at = ics.find(kProductId);
  // The identifier must open a line, so the same words inside another property's value do not
  // count. Testing at == 0 first keeps at - 1 from wrapping round.
  return at != std::string_view::npos && (at == 0 || ics[at - 1] == '\n');
}
