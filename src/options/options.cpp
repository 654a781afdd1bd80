#include "options/options.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "codec/charset.hpp"
#include "io/ascii.hpp"
#include "league/select.hpp"
#include "league/standings.hpp"
#include "run/calendar.hpp"
#include "run/messages.hpp"

namespace {

constexpr size_t kFormatCount = std::size(kFileFormats);

// Where a format's letter is in the table of formats; kFormatCount for no format.
size_t format_at(char lower) {
  size_t at = 0;
  while (at < kFormatCount && kFileFormats[at].letter != lower) ++at;
  return at;
}

template <typename Match>
const OptionDef* find_option(Match match) {
  const OptionDef* end = std::end(kOptions);
  const OptionDef* found = std::find_if(std::begin(kOptions), end, match);
  return found != end ? found : nullptr;
}

const OptionDef* short_option(char letter) {
  return find_option([letter](const OptionDef& d) { return d.letter != 0 && d.letter == letter; });
}

const OptionDef* long_option_named(std::string_view name) {
  return find_option([name](const OptionDef& d) { return d.name == name; });
}

// An option whose value is a name or a path: a stray argument right after it is most likely the
// rest of a name with spaces, left unquoted.
bool takes_a_name(const OptionDef& def) {
  constexpr std::string_view kNamed[] = {"squadra",    "lista", "cartella",
                                         "campionato", "sito",  "campi"};
  return std::find(std::begin(kNamed), std::end(kNamed), def.name) != std::end(kNamed);
}

// Where a path holds the quote a Windows command line leaves of a quoted folder ending in \"
// ("C:\sito\" is C:\sito" and what follows on the line): a quote at its end or before a blank,
// which no name of a file is likely to hold; npos for none.
size_t slipped_quote(std::string_view path) {
  for (size_t at = path.find('"'); at != std::string_view::npos; at = path.find('"', at + 1))
    if (at + 1 == path.size() || path[at + 1] == ' ' || path[at + 1] == '\t') return at;
  return std::string_view::npos;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return ascii_lower(x) == y; });
}

class Parser {
 public:
  Parser(const std::vector<std::string>& args, bool utf8, Options& o)
      : args_(args), utf8_(utf8), o_(o) {}
  std::string run();

 private:
  void fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }
  // The option as typed and the name or path it was given, for a stray argument right after it.
  struct Named {
    std::string option, value;
  };
  std::string shown(std::string_view typed) const { return shown_typed(typed, utf8_); }
  void argument();
  void long_option(std::string_view arg);
  void short_options(std::string_view arg);
  void apply(const OptionDef& def, std::string_view value);
  void stray(std::string_view arg, const Named& before);
  bool slipped(std::string_view value);
  void add_formats(std::string_view letters);
  void add_team(std::string_view value);
  void set_path(std::string_view value, std::string_view what, std::string& path,
                std::string& shown);
  void set_encoding(std::string_view value);
  void set_season(std::string_view value);
  void set_league(std::string_view value);
  void set_site(std::string_view value);
  void set_address(std::string_view value);
  void set_grounds(std::string_view value);
  void set_penalties(std::string_view value);
  void set_criteria(std::string_view value);
  std::string finish_site() const;
  std::string finish_standings() const;
  std::string finish();

  const std::vector<std::string>& args_;
  bool utf8_;
  Options& o_;
  size_t next_ = 0;
  bool only_arguments_ = false;  // after "--"
  bool formats_given_ = false;
  bool folder_given_ = false;
  bool list_given_ = false;
  bool encoding_given_ = false;
  bool letters_[kFormatCount] = {};
  std::string spelled_;  // the option being applied, as typed
  Named named_;          // the last argument's, when it gave a name or a path
  std::string error_;
};

// Help and version win over everything, errors included, so the scan always goes to the end.
std::string Parser::run() {
  while (next_ < args_.size()) argument();
  if (o_.help || o_.version) return {};
  for (size_t i = 0; i < kFormatCount; ++i)
    if (letters_[i]) o_.formats += kFileFormats[i].letter;
  if (!error_.empty()) return error_;
  return finish();
}

void Parser::argument() {
  std::string_view arg = args_[next_++];
  const Named before = std::exchange(named_, {});
  if (only_arguments_ || arg.size() < 2 || arg[0] != '-') {
    stray(arg, before);
  } else if (arg == "--") {
    only_arguments_ = true;
  } else if (arg[1] == '-') {
    long_option(arg);
  } else {
    short_options(arg);
  }
}

// A stray argument right after a name or a path is told as the rest of it, unquoted.
void Parser::stray(std::string_view arg, const Named& before) {
  if (before.option.empty()) return fail(usage_text(Wrong::stray_argument, shown(arg)));
  fail(stray_after_name_text(shown(arg), before.option, shown(before.value)));
}

void Parser::long_option(std::string_view arg) {
  size_t eq = arg.find('=');
  std::string_view name = arg.substr(2, eq == std::string_view::npos ? eq : eq - 2);
  const OptionDef* def = long_option_named(name);
  if (def == nullptr) return fail(usage_text(Wrong::unknown_option, shown(arg.substr(0, eq))));
  spelled_ = "--" + std::string(name);
  if (eq != std::string_view::npos) {
    if (!def->value) return fail(usage_text(Wrong::takes_no_value, shown(spelled_)));
    return apply(*def, arg.substr(eq + 1));
  }
  if (!def->value) return apply(*def, {});
  if (next_ == args_.size()) return fail(usage_text(Wrong::needs_value, shown(spelled_)));
  apply(*def, args_[next_++]);
}

// A bundle: letters without a value, up to one that takes the rest or the next argument.
void Parser::short_options(std::string_view arg) {
  for (size_t i = 1; i < arg.size(); ++i) {
    const OptionDef* def = short_option(arg[i]);
    spelled_ = std::string("-") + arg[i];
    if (def == nullptr) {
      fail(usage_text(Wrong::unknown_option, shown(spelled_)));
      continue;
    }
    if (!def->value) {
      apply(*def, {});
      continue;
    }
    if (i + 1 < arg.size()) return apply(*def, arg.substr(i + 1));
    if (next_ == args_.size()) return fail(usage_text(Wrong::needs_value, shown(spelled_)));
    return apply(*def, args_[next_++]);
  }
}

void Parser::apply(const OptionDef& def, std::string_view value) {
  if (takes_a_name(def)) named_ = {spelled_, std::string(value)};
  if (def.name == "formato") return add_formats(value);
  if (def.name == "squadra") return add_team(value);
  if (def.name == "tutte") o_.all_teams = true;
  if (def.name == "lista") {
    set_path(value, "lista", o_.list, o_.list_shown);
    list_given_ = true;
  }
  if (def.name == "gironi") {
    if (value.empty()) return fail(usage_text(Wrong::empty_gironi));
    set_path(value, "gironi", o_.gironi, o_.gironi_shown);
  }
  if (def.name == "cartella") {
    set_path(value, "cartella", o_.folder, o_.folder_shown);
    folder_given_ = true;
  }
  if (def.name == "codifica") set_encoding(value);
  if (def.name == "stagione") set_season(value);
  if (def.name == "campionato") set_league(value);
  if (def.name == "sito") set_site(value);
  if (def.name == "indirizzo") set_address(value);
  if (def.name == "campi") set_grounds(value);
  if (def.name == "senza-indirizzo") o_.no_address = true;
  if (def.name == "senza-campi") o_.no_grounds = true;
  if (def.name == "classifica") o_.standings = true;
  if (def.name == "penalita") set_penalties(value);
  if (def.name == "criteri") set_criteria(value);
  if (def.name == "senza-penalita") o_.no_penalties = true;
  if (def.name == "help" && !o_.version) o_.help = true;
  if (def.name == "version" && !o_.help) o_.version = true;
}

// A letter that is no format is told as the character typed, not as one byte of it.
void Parser::add_formats(std::string_view letters) {
  formats_given_ = true;
  if (letters.empty()) fail(usage_text(Wrong::no_letters));
  const std::string typed = utf8_ ? cp1252_of_utf8(letters) : std::string(letters);
  for (char c : typed) {
    char lower = ascii_lower(c);
    const size_t at = format_at(lower);
    if (at == kFormatCount) {
      fail(usage_text(Wrong::not_a_format, shown_typed(std::string_view(&c, 1), false)));
    } else {
      letters_[at] = true;
    }
  }
}

void Parser::add_team(std::string_view value) {
  std::string decoded = utf8_ ? cp1252_of_utf8(value) : std::string(value);
  std::string name(trim_name(decoded));
  if (name.empty()) return fail(usage_text(Wrong::empty_team));
  if (name.size() > kTeamMax) return fail(usage_text(Wrong::long_team, std::to_string(kTeamMax)));
  if (std::find(o_.teams.begin(), o_.teams.end(), name) == o_.teams.end())
    o_.teams.push_back(std::move(name));
}

// An empty name is no file nor folder: the system would refuse one and take the other for the
// current folder.
void Parser::set_path(std::string_view value, std::string_view what, std::string& path,
                      std::string& shown) {
  if (value.empty()) return fail(usage_text(Wrong::empty_path, what));
  if (slipped(value)) return;
  path = std::string(value);
  shown = shown_typed(value, utf8_);
}

void Parser::set_encoding(std::string_view value) {
  encoding_given_ = true;
  if (same_ignoring_case(value, "windows-1252")) {
    o_.encoding = OutputEncoding::cp1252;
  } else if (same_ignoring_case(value, "utf-8")) {
    o_.encoding = OutputEncoding::utf8;
  } else {
    fail(usage_text(Wrong::unknown_encoding, shown(value)));
  }
}

void Parser::set_season(std::string_view value) {
  // A leading zero is no season's year, and 0 stands for none given.
  bool digits =
      value.size() == 4 && value[0] != '0' &&
      std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) return fail(usage_text(Wrong::season_not_a_year, shown(value)));
  // The 9999/00 season would end in a year of five digits.
  if (value == "9999") return fail(usage_text(Wrong::season_too_late, shown(value)));
  o_.season = 0;
  for (char c : value) o_.season = o_.season * 10 + (c - '0');
}

// As a team's name: decoded as the locale says, trimmed; the last one given counts.
void Parser::set_league(std::string_view value) {
  std::string decoded = utf8_ ? cp1252_of_utf8(value) : std::string(value);
  std::string name(trim_name(decoded));
  if (name.empty()) return fail(usage_text(Wrong::empty_league));
  if (name.size() > kLeagueMax)
    return fail(usage_text(Wrong::long_league, std::to_string(kLeagueMax)));
  o_.league = std::move(name);
}

void Parser::set_site(std::string_view value) {
  if (value.empty()) return fail(usage_text(Wrong::empty_site));
  if (slipped(value)) return;
  o_.site = std::string(value);
  o_.site_shown = shown(value);
}

// A path that holds a Windows command line's slipped quote is refused, the folder meant told.
bool Parser::slipped(std::string_view value) {
  const size_t quote = slipped_quote(value);
  if (quote == std::string_view::npos) return false;
  fail(quoted_folder_text(spelled_, shown(value), shown(value.substr(0, quote))));
  return true;
}

// The first character of an address that a URL must not hold unescaped, whole (a UTF-8 one's
// bytes together when the arguments are UTF-8); empty when there is none.
std::string_view unescaped_in_url(std::string_view address, bool utf8) {
  constexpr std::string_view kNotInUrl = " \"'<>\\^`{|}?#";
  const auto bad = [&](char c) {
    return c <= 0x20 || c >= 0x7F || kNotInUrl.find(c) != std::string_view::npos;
  };
  const size_t at =
      static_cast<size_t>(std::find_if(address.begin(), address.end(), bad) - address.begin());
  if (at == address.size()) return {};
  size_t end = at + 1;
  if (utf8 && static_cast<unsigned char>(address[at]) >= 0xC0)
    while (end < address.size() && (static_cast<unsigned char>(address[end]) & 0xC0) == 0x80) ++end;
  return address.substr(at, end - at);
}

// The address goes into the pages' links as it is: printable ASCII a URL may hold unquoted. Blanks
// and quotes before its scheme (a script's quoting gone astray) are the characters told.
void Parser::set_address(std::string_view value) {
  const std::string_view scheme =
      value.substr(std::min(value.find_first_not_of(" \t\"'"), value.size()));
  const bool web = scheme.substr(0, 8) == "https://" || scheme.substr(0, 7) == "http://";
  if (!web) return fail(usage_text(Wrong::bad_address, shown(value)));
  const std::string_view unescaped = unescaped_in_url(value, utf8_);
  if (!unescaped.empty())
    return fail(address_character_text(unescaped[0], shown(unescaped), shown(value)));
  const size_t host = value.find("//") + 2;
  if (value.size() <= host || value[host] == '/')
    return fail(usage_text(Wrong::bad_address, shown(value)));
  o_.address = std::string(value);
  if (o_.address.back() != '/') o_.address += '/';
}

// The last one given counts, as for the list.
void Parser::set_grounds(std::string_view value) {
  if (value.empty()) return fail(usage_text(Wrong::empty_grounds));
  if (slipped(value)) return;
  o_.grounds = std::string(value);
  o_.grounds_shown = shown_typed(value, utf8_);
}

// The last one given counts, as for the grounds file.
void Parser::set_penalties(std::string_view value) {
  if (value.empty()) return fail(usage_text(Wrong::empty_penalties));
  o_.penalties = std::string(value);
  o_.penalties_shown = shown_typed(value, utf8_);
}

// Kept as read back, so that the site's record holds them in one spelling.
void Parser::set_criteria(std::string_view value) {
  const ParsedCriteria parsed = parse_criteria(value);
  switch (parsed.fault) {
    case CriteriaFault::none:
      o_.criteria = criteria_text(parsed.criteria);
      return;
    case CriteriaFault::empty:
      return fail(usage_text(Wrong::criteria_empty));
    case CriteriaFault::unknown:
      return fail(usage_text(Wrong::criteria_unknown, shown(parsed.piece)));
    case CriteriaFault::repeated:
      return fail(usage_text(Wrong::criteria_repeated, shown(parsed.piece)));
  }
}

// The site has files of its own: the options that pick teams, formats, a folder or a character
// set make no sense with it.
std::string Parser::finish_site() const {
  if (formats_given_ || o_.all_teams || !o_.teams.empty() || folder_given_ || encoding_given_)
    return usage_text(Wrong::site_with_others);
  if (o_.no_address && !o_.address.empty())
    return usage_text(Wrong::dropped_and_given, "--indirizzo");
  if (o_.no_grounds && !o_.grounds.empty()) return usage_text(Wrong::dropped_and_given, "--campi");
  if (!o_.gironi.empty() &&
      (list_given_ || !o_.grounds.empty() || !o_.league.empty() || !o_.penalties.empty()))
    return usage_text(Wrong::gironi_with_league);
  if (o_.no_penalties && !o_.penalties.empty())
    return usage_text(Wrong::dropped_and_given, "--penalita");
  return {};
}

// The classifica is a run of its own, for a script that wants only the table: nothing of the
// calendars' nor of the site's goes with it.
std::string Parser::finish_standings() const {
  if (formats_given_ || o_.all_teams || !o_.teams.empty() || folder_given_ || encoding_given_ ||
      !o_.site.empty() || !o_.grounds.empty() || !o_.league.empty() || !o_.gironi.empty())
    return usage_text(Wrong::standings_with_others);
  if (!o_.address.empty()) return usage_text(Wrong::address_without_site);
  if (o_.no_address || o_.no_grounds || o_.no_penalties)
    return usage_text(Wrong::dropped_without_site);
  return {};
}

std::string Parser::finish() {
  if (o_.standings) return finish_standings();
  if (!o_.site.empty()) return finish_site();
  if (!o_.address.empty()) return usage_text(Wrong::address_without_site);
  if (!o_.gironi.empty()) return usage_text(Wrong::gironi_without_site);
  if (o_.no_address || o_.no_grounds || o_.no_penalties)
    return usage_text(Wrong::dropped_without_site);
  if (!o_.penalties.empty() || !o_.criteria.empty())
    return usage_text(Wrong::standings_options_alone);
  if (!formats_given_) return usage_text(Wrong::no_format);
  if (!o_.all_teams && o_.teams.empty()) return usage_text(Wrong::no_team);
  if (o_.all_teams && !o_.teams.empty()) return usage_text(Wrong::teams_and_all);
  return {};
}

}  // namespace

// The bytes Windows-1252 leaves undefined stand for C1 controls, which some terminals act on.
std::string parse_options(const std::vector<std::string>& args, bool utf8, Options& options) {
  options = Options{};
  options.utf8 = utf8;
  return Parser(args, utf8, options).run();
}
