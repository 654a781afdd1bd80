// The command line's options, parsed: no input, no output, only what was asked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The character set of the files written.
enum class OutputEncoding : char { cp1252, utf8 };

/// Longest team name on the command line, in bytes after trimming.
constexpr size_t kTeamMax = 199;

/// Longest league name, in bytes after trimming.
constexpr size_t kLeagueMax = 199;

/// An option: its short letter (0 for none), its long name, whether it takes a value.
struct OptionDef {
  char letter;
  std::string_view name;
  bool value;
};

/// Every option the command line takes, as the help lists them.
constexpr OptionDef kOptions[] = {
    {'f', "formato", true},
    {'s', "squadra", true},
    {'t', "tutte", false},
    {'l', "lista", true},
    {'d', "cartella", true},
    {'c', "codifica", true},
    {'h', "help", false},
    {'V', "version", false},
    {0, "stagione", true},
    {0, "campionato", true},
    {0, "sito", true},
    {0, "indirizzo", true},
    {0, "campi", true},
    {0, "senza-indirizzo", false},
    {0, "senza-campi", false},
    {0, "classifica", false},
    {0, "penalita", true},
    {0, "criteri", true},
    {0, "senza-penalita", false},
    {0, "gironi", true},
};

/// What the command line asks for.
struct Options {
  std::string formats;             // format letters in lower case, in the order t w x h i, once
  std::vector<std::string> teams;  // trimmed, in the order given, each once
  bool all_teams = false;
  std::string list = "originale.txt";        // "-": standard input
  std::string folder;                        // empty: the current folder
  std::string list_shown = "originale.txt";  // the two as messages show them
  std::string folder_shown;
  OutputEncoding encoding = OutputEncoding::cp1252;
  int season = 0;          // 0: none given
  std::string league;      // trimmed, Windows-1252; empty: none given
  std::string site;        // the site's folder; empty: no site asked for
  std::string site_shown;  // as messages show it
  std::string address;     // where the site will be served, ending in '/'; empty: none given
  std::string grounds;     // the grounds file; empty: none given
  std::string grounds_shown;
  std::string gironi;  // a committee's gironi file; empty: one league's list
  std::string gironi_shown;
  bool standings = false;  // --classifica: the table on standard output, and nothing else
  std::string penalties;   // the penalties file; empty: none given
  std::string penalties_shown;
  std::string criteria;       // as criteria_text writes them; empty: none given
  bool utf8 = false;          // the arguments are UTF-8, as names read from the disk then are
  bool no_address = false;    // --senza-indirizzo: the site's remembered address dropped
  bool no_grounds = false;    // --senza-campi: the site's remembered grounds file dropped
  bool no_penalties = false;  // --senza-penalita: the site's remembered penalties file dropped
  bool help = false;
  bool version = false;
};

/// Parses the arguments (the program's name not among them) into options; utf8: team names are
/// UTF-8, taken into Windows-1252. Returns the usage error, one Windows-1252 sentence, or an
/// empty string; with help or version set there is never an error.
std::string parse_options(const std::vector<std::string>& args, bool utf8, Options& options);
