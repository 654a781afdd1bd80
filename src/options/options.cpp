#include "options/options.hpp"

#include <algorithm>
#include <iterator>
#include <string>

#include "codec/charset.hpp"
#include "io/ascii.hpp"
#include "league/filter.hpp"

namespace {

constexpr std::string_view kLetters = "twxhi";

/// An option: its short letter (0 for none), its long name, whether it takes a value.
struct OptionDef {
  char letter;
  std::string_view name;
  bool value;
};

constexpr OptionDef kOptionTable[] = {
    {'f', "formato", true},  {'s', "squadra", true},  {'t', "tutte", false},
    {'l', "lista", true},    {'d', "cartella", true}, {'c', "codifica", true},
    {'h', "help", false},    {'V', "version", false}, {0, "stagione", true},
    {0, "campionato", true}, {0, "sito", true},       {0, "indirizzo", true},
    {0, "campi", true},
};

template <typename Match>
const OptionDef* find_option(Match match) {
  const OptionDef* end = std::end(kOptionTable);
  const OptionDef* found = std::find_if(std::begin(kOptionTable), end, match);
  return found != end ? found : nullptr;
}

const OptionDef* short_option(char letter) {
  return find_option([letter](const OptionDef& d) { return d.letter != 0 && d.letter == letter; });
}

const OptionDef* long_option_named(std::string_view name) {
  return find_option([name](const OptionDef& d) { return d.name == name; });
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
  std::string quoted(std::string_view typed) const { return "'" + shown_typed(typed, utf8_) + "'"; }
  void argument();
  void long_option(std::string_view arg);
  void short_options(std::string_view arg);
  void apply(const OptionDef& def, std::string_view value);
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
  std::string finish_site() const;
  std::string finish();

  const std::vector<std::string>& args_;
  bool utf8_;
  Options& o_;
  size_t next_ = 0;
  bool only_arguments_ = false;  // after "--"
  bool formats_given_ = false;
  bool folder_given_ = false;
  bool encoding_given_ = false;
  bool letters_[kLetters.size()] = {};
  std::string error_;
};

// Help and version win over everything, errors included, so the scan always goes to the end.
std::string Parser::run() {
  while (next_ < args_.size()) argument();
  if (o_.help || o_.version) return {};
  for (size_t i = 0; i < kLetters.size(); ++i)
    if (letters_[i]) o_.formats += kLetters[i];
  if (!error_.empty()) return error_;
  return finish();
}

void Parser::argument() {
  std::string_view arg = args_[next_++];
  if (only_arguments_ || arg.size() < 2 || arg[0] != '-') {
    fail("argomento inatteso: " + quoted(arg) + ".");
  } else if (arg == "--") {
    only_arguments_ = true;
  } else if (arg[1] == '-') {
    long_option(arg);
  } else {
    short_options(arg);
  }
}

void Parser::long_option(std::string_view arg) {
  size_t eq = arg.find('=');
  std::string_view name = arg.substr(2, eq == std::string_view::npos ? eq : eq - 2);
  const OptionDef* def = long_option_named(name);
  if (def == nullptr) return fail("opzione sconosciuta: " + quoted(arg.substr(0, eq)) + ".");
  std::string spelled = "--" + std::string(name);
  if (eq != std::string_view::npos) {
    if (!def->value) return fail("l'opzione " + quoted(spelled) + " non vuole un valore.");
    return apply(*def, arg.substr(eq + 1));
  }
  if (!def->value) return apply(*def, {});
  if (next_ == args_.size()) return fail("l'opzione " + quoted(spelled) + " vuole un valore.");
  apply(*def, args_[next_++]);
}

// A bundle: letters without a value, up to one that takes the rest or the next argument.
void Parser::short_options(std::string_view arg) {
  for (size_t i = 1; i < arg.size(); ++i) {
    const OptionDef* def = short_option(arg[i]);
    if (def == nullptr) {
      fail("opzione sconosciuta: " + quoted(std::string("-") + arg[i]) + ".");
      continue;
    }
    if (!def->value) {
      apply(*def, {});
      continue;
    }
    if (i + 1 < arg.size()) return apply(*def, arg.substr(i + 1));
    if (next_ == args_.size())
      return fail("l'opzione " + quoted(std::string("-") + arg[i]) + " vuole un valore.");
    return apply(*def, args_[next_++]);
  }
}

void Parser::apply(const OptionDef& def, std::string_view value) {
  if (def.name == "formato") return add_formats(value);
  if (def.name == "squadra") return add_team(value);
  if (def.name == "tutte") o_.all_teams = true;
  if (def.name == "lista") set_path(value, "lista", o_.list, o_.list_shown);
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
  if (def.name == "help" && !o_.version) o_.help = true;
  if (def.name == "version" && !o_.help) o_.version = true;
}

// A letter that is no format is told as the character typed, not as one byte of it.
void Parser::add_formats(std::string_view letters) {
  formats_given_ = true;
  if (letters.empty()) fail("il formato \xE8 vuoto: le lettere sono t, w, x, h, i.");
  const std::string typed = utf8_ ? cp1252_of_utf8(letters) : std::string(letters);
  for (char c : typed) {
    char lower = ascii_lower(c);
    size_t at = kLetters.find(lower);
    if (at == std::string_view::npos) {
      fail("'" + shown_typed(std::string_view(&c, 1), false) +
           "' non \xE8 un formato: le lettere sono t, w, x, h, i.");
    } else {
      letters_[at] = true;
    }
  }
}

void Parser::add_team(std::string_view value) {
  std::string decoded = utf8_ ? cp1252_of_utf8(value) : std::string(value);
  std::string name(trim_name(decoded));
  if (name.empty()) return fail("il nome della squadra \xE8 vuoto.");
  if (name.size() > kTeamMax)
    return fail("il nome della squadra supera i " + std::to_string(kTeamMax) + " caratteri.");
  if (std::find(o_.teams.begin(), o_.teams.end(), name) == o_.teams.end())
    o_.teams.push_back(std::move(name));
}

// An empty name is no file nor folder: the system would refuse one and take the other for the
// current folder.
void Parser::set_path(std::string_view value, std::string_view what, std::string& path,
                      std::string& shown) {
  if (value.empty()) return fail("il nome della " + std::string(what) + " \xE8 vuoto.");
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
    fail("codifica sconosciuta: " + quoted(value) + " (sono windows-1252 e utf-8).");
  }
}

void Parser::set_season(std::string_view value) {
  // A leading zero is no season's year, and 0 stands for none given.
  bool digits =
      value.size() == 4 && value[0] != '0' &&
      std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) return fail("la stagione \xE8 un anno di quattro cifre, non " + quoted(value) + ".");
  // The 9999/00 season would end in a year of five digits.
  if (value == "9999") return fail("l'ultima stagione \xE8 la 9998/99, non " + quoted(value) + ".");
  o_.season = 0;
  for (char c : value) o_.season = o_.season * 10 + (c - '0');
}

// As a team's name: decoded as the locale says, trimmed; the last one given counts.
void Parser::set_league(std::string_view value) {
  std::string decoded = utf8_ ? cp1252_of_utf8(value) : std::string(value);
  std::string name(trim_name(decoded));
  if (name.empty()) return fail("il nome del campionato \xE8 vuoto.");
  if (name.size() > kLeagueMax)
    return fail("il nome del campionato supera i " + std::to_string(kLeagueMax) + " caratteri.");
  o_.league = std::move(name);
}

void Parser::set_site(std::string_view value) {
  if (value.empty()) return fail("la cartella del sito \xE8 vuota.");
  o_.site = std::string(value);
}

// The address goes into the pages' links as it is: printable ASCII a URL may hold unquoted.
void Parser::set_address(std::string_view value) {
  constexpr std::string_view kNotInUrl = " \"<>\\^`{|}";
  const bool web = value.substr(0, 8) == "https://" || value.substr(0, 7) == "http://";
  const bool plain = std::all_of(value.begin(), value.end(), [&](char c) {
    return c > 0x20 && c < 0x7F && kNotInUrl.find(c) == std::string_view::npos;
  });
  const size_t host = value.find("//") + 2;
  if (!web || !plain || value.size() <= host || value[host] == '/') {
    return fail("l'indirizzo del sito \xE8 un URL che comincia con https:// o http://, non " +
                quoted(value) + ".");
  }
  o_.address = std::string(value);
  if (o_.address.back() != '/') o_.address += '/';
}

// The last one given counts, as for the list.
void Parser::set_grounds(std::string_view value) {
  if (value.empty()) return fail("il nome del file dei campi \xE8 vuoto.");
  o_.grounds = std::string(value);
  o_.grounds_shown = shown_typed(value, utf8_);
}

// The site has files of its own: the options that pick teams, formats, a folder or a character
// set make no sense with it.
std::string Parser::finish_site() const {
  if (formats_given_ || o_.all_teams || !o_.teams.empty() || folder_given_ || encoding_given_)
    return "--sito non va con -f, -s, -t, -d e -c: il sito ha i suoi file.";
  return {};
}

std::string Parser::finish() {
  if (!o_.site.empty()) return finish_site();
  if (!o_.address.empty()) return "--indirizzo va con --sito: \xE8 dove sar\xE0 il sito.";
  if (!formats_given_) return "manca il formato: scegline almeno uno con -f (t, w, x, h, i).";
  if (!o_.all_teams && o_.teams.empty())
    return "manca la squadra: indicala con -s, o chiedi tutte le squadre con -t.";
  if (o_.all_teams && !o_.teams.empty())
    return "-s e -t non vanno insieme: o le squadre indicate, o tutte.";
  return {};
}

}  // namespace

// The bytes Windows-1252 leaves undefined stand for C1 controls, which some terminals act on.
std::string shown_typed(std::string_view typed, bool utf8) {
  std::string shown = utf8 ? cp1252_of_utf8(typed) : std::string(typed);
  for (char& c : shown) {
    const char32_t ch = from_cp1252(static_cast<unsigned char>(c));
    if (is_ascii_control(c) || (ch >= 0x80 && ch < 0xA0)) c = '?';
  }
  return shown;
}

std::string parse_options(const std::vector<std::string>& args, bool utf8, Options& options) {
  options = Options{};
  return Parser(args, utf8, options).run();
}
