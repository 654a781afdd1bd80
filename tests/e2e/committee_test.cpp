// A committee's site from the command line: --gironi publishes each girone as --sito publishes
// one league, under one index, with each club's page and calendar across its teams; the gironi
// file's faults, and a republication that changes one girone only.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "e2e.hpp"
#include "site_support.hpp"

namespace {

using Args = std::vector<std::string>;

// Three gironi: the first two share five club names, the third none.
const std::string kSerieC = season_list({"Ancona", "Bari", "Cant\xF9", "Como", "Fano", "Genova"});
const std::string kUnder17 = season_list({"Ancona", "Bari", "Cant\xF9", "Como", "Fano", "Lecce"});
const std::string kPromozione = season_list({"Imola", "Parma", "Siena"});
const std::string kGironi =
    "# gironi 2026/27\r\n"
    "Serie C Girone A\tc.txt\r\n"
    "Under 17\tliste/u17.txt\r\n"
    "Promozione\tp.txt\r\n";

Files committee_inputs(const std::string& promozione = kPromozione) {
  return {{"gironi.txt", kGironi},
          {"c.txt", kSerieC},
          {"liste", "<folder>"},
          {"liste/u17.txt", kUnder17},
          {"p.txt", promozione}};
}

Outcome run_at(std::string_view epoch, const Files& before, const Args& args) {
  Wiring wiring;
  wiring.limits = "export LC_ALL=C;";
  wiring.args = args;
  wiring.into_folders = true;
  return run_dated(epoch, before, wiring);
}

const Args kCommittee = {"--sito", "sito", "--gironi", "gironi.txt"};

// A path as the program tells it: Windows joins folders and names with its own separator.
std::string told(std::string path) {
  if (emulated()) std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// The files under a folder, named from inside it; a girone's folder has no lock of its own.
Files under(const Files& files, const std::string& folder) {
  Files found;
  for (const auto& [name, bytes] : files)
    if (name.rfind(folder, 0) == 0 && bytes != "<folder>" && name != folder + ".calendario.lock")
      found[name.substr(folder.size())] = bytes;
  return found;
}

// The same files, each compared by name.
void expect_same(const Files& got, const Files& expected, const std::string& what) {
  std::set<std::string> names;
  for (const Files* files : {&got, &expected})
    for (const auto& entry : *files) names.insert(entry.first);
  for (const std::string& name : names) {
    const auto a = got.find(name), b = expected.find(name);
    ASSERT_TRUE(a != got.end() && b != expected.end()) << what << ": " << name;
    EXPECT_TRUE(a->second == b->second) << what << ": " << name;
  }
}

// Every UID an iCalendar file holds.
std::set<std::string> uids(const std::string& ics) {
  std::set<std::string> found;
  for (size_t at = ics.find("\r\nUID:"); at != std::string::npos; at = ics.find("\r\nUID:", at + 1))
    found.insert(ics.substr(at + 6, ics.find('\r', at + 2) - at - 6));
  return found;
}

TEST(Committee, PublishesEachGironeAsItsOwnSite) {
  const Outcome r = run_at(kDecember18, committee_inputs(), kCommittee);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Each girone's folder holds what --sito writes of its list under its name, byte for byte.
  const std::vector<std::vector<std::string>> gironi = {
      {"serie-c-girone-a", "Serie C Girone A", kSerieC},
      {"under-17", "Under 17", kUnder17},
      {"promozione", "Promozione", kPromozione}};
  for (const auto& g : gironi) {
    const Outcome alone = run_at(kDecember18, {{"l.txt", g[2]}},
                                 {"--sito", "s", "-l", "l.txt", "--campionato", g[1]});
    ASSERT_EQ(alone.status, 0) << alone.err;
    expect_same(under(r.files, "sito/" + g[0] + "/"), under(alone.files, "s/"), g[0]);
    const std::string& index = r.files.at("sito/index.html");
    EXPECT_NE(index.find("href=\"" + g[0] + "/index.html\""), std::string::npos) << g[0];
    EXPECT_NE(index.find("href=\"" + g[0] + "/campionato.ics\""), std::string::npos) << g[0];
  }
  // UIDs of different gironi never meet.
  const std::set<std::string> c = uids(r.files.at("sito/serie-c-girone-a/campionato.ics"));
  for (const std::string& uid : uids(r.files.at("sito/under-17/campionato.ics")))
    EXPECT_EQ(c.count(uid), 0u) << uid;
}

TEST(Committee, GivesEachClubOnePageAndCalendarAcrossItsTeams) {
  const Outcome r = run_at(kDecember18, committee_inputs(), kCommittee);
  ASSERT_EQ(r.status, 0) << r.err;
  const Files clubs = under(r.files, "sito/societa/");
  // Ten names, one club each: five in two gironi, five in one; and the clubs' record.
  EXPECT_EQ(clubs.size(), 2 * 10 + 1u);
  const std::string& index = r.files.at("sito/index.html");
  for (const std::string slug : {"ancona", "cantu", "genova", "lecce", "siena"}) {
    EXPECT_NE(index.find("href=\"societa/" + slug + ".html\""), std::string::npos) << slug;
  }
  // A club's calendar holds the events of its teams' calendars, with their UIDs, in time order.
  std::set<std::string> both = uids(r.files.at("sito/serie-c-girone-a/cantu.ics"));
  const std::set<std::string> u17 = uids(r.files.at("sito/under-17/cantu.ics"));
  both.insert(u17.begin(), u17.end());
  EXPECT_EQ(uids(clubs.at("cantu.ics")), both);
  EXPECT_EQ(uids(clubs.at("genova.ics")), uids(r.files.at("sito/serie-c-girone-a/genova.ics")));
  const std::string& page = clubs.at("cantu.html");
  EXPECT_NE(page.find("href=\"../serie-c-girone-a/cantu.html\">Serie C Girone A<"),
            std::string::npos);
  EXPECT_NE(page.find("href=\"../under-17/cantu.html\">Under 17<"), std::string::npos);
  // The rows by date: the first round's two games come before the second round's.
  const size_t rows = page.find("<tbody>");
  EXPECT_LT(page.find(">1</td>", rows), page.find(">2</td>", rows));
}

TEST(Committee, RepublishesOnlyTheGironeThatChangedAndItsClubs) {
  const Outcome first = run_at("1790294400", committee_inputs(), kCommittee);
  ASSERT_EQ(first.status, 0) << first.err;
  Files before = first.files;
  std::string promozione = kPromozione;
  promozione.replace(promozione.find("15:00"), 5, "20:45");
  before["p.txt"] = promozione;
  const Outcome second = run_at("1790899200", before, kCommittee);
  ASSERT_EQ(second.status, 0) << second.err;
  for (const std::string folder : {"sito/serie-c-girone-a/", "sito/under-17/"})
    expect_same(under(second.files, folder), under(first.files, folder), folder);
  for (const std::string club : {"ancona", "bari", "cantu", "genova", "lecce", "como", "fano"}) {
    for (const std::string ext : {".html", ".ics"}) {
      const std::string name = "sito/societa/" + club + ext;
      EXPECT_EQ(second.files.at(name), first.files.at(name)) << name;
    }
  }
  EXPECT_NE(second.files.at("sito/promozione/campionato.ics"),
            first.files.at("sito/promozione/campionato.ics"));
  EXPECT_EQ(second.out.find(told("sito/under-17/")), std::string::npos) << second.out;
  EXPECT_NE(second.out.find(told("sito/promozione/index.html")), std::string::npos) << second.out;
}

// A girone left out of the gironi file: the files its last publication wrote are removed, its
// record last, as stale files are; a page edited since stays, told; the other gironi are kept.
TEST(Committee, RemovesTheFilesOfAGironeDropped) {
  const Outcome first = run_at("1790294400", committee_inputs(), kCommittee);
  ASSERT_EQ(first.status, 0) << first.err;
  Files before = first.files;
  before["gironi.txt"] = "Serie C Girone A\tc.txt\r\nUnder 17\tliste/u17.txt\r\n";
  before["sito/promozione/imola.html"] += "<!-- la nostra nota -->";
  const Outcome second = run_at("1790899200", before, kCommittee);
  ASSERT_EQ(second.status, 0) << second.err;
  for (const std::string folder : {"sito/serie-c-girone-a/", "sito/under-17/"})
    expect_same(under(second.files, folder), under(first.files, folder), folder);
  EXPECT_EQ(under(second.files, "sito/promozione/"),
            (Files{{"imola.html", before.at("sito/promozione/imola.html")}}));
  for (const auto& [name, bytes] : under(first.files, "sito/promozione/")) {
    const bool said = second.out.find(told("sito/promozione/" + name) + ": ") != std::string::npos;
    EXPECT_EQ(said, name != "imola.html") << name << "\n" << second.out;
  }
  EXPECT_NE(second.err.find(told("sito/promozione/imola.html")), std::string::npos) << second.err;
  EXPECT_EQ(second.files.count("sito/societa/siena.html"), 0u);
  EXPECT_EQ(second.files.at("sito/index.html").find("promozione/"), std::string::npos);
}

struct Refusal {
  std::string name;
  Args args;
  Files inputs;
  std::string err_begins;
};

std::vector<Refusal> refusals() {
  Files no_list = committee_inputs();
  no_list.erase("p.txt");
  Files same_slug = committee_inputs();
  same_slug["gironi.txt"] = kGironi + "Under-17\tc.txt\r\n";
  Files empty = committee_inputs();
  empty["gironi.txt"] = "# nessuno\r\n";
  Files no_teams = committee_inputs();  // found once the first two are prepared
  no_teams["p.txt"] = "Nessuna partita\r\n";
  return {
      {"WithoutSite", {"--gironi", "gironi.txt"}, committee_inputs(), "calendario: --gironi va"},
      {"WithList",
       {"--sito", "sito", "--gironi", "gironi.txt", "-l", "c.txt"},
       committee_inputs(),
       "calendario: --gironi non va"},
      {"WithGrounds",
       {"--sito", "sito", "--gironi", "gironi.txt", "--campi", "c.txt"},
       committee_inputs(),
       "calendario: --gironi non va"},
      {"WithLeague",
       {"--sito", "sito", "--gironi", "gironi.txt", "--campionato", "X"},
       committee_inputs(),
       "calendario: --gironi non va"},
      {"MissingList", kCommittee, no_list, "calendario: Impossibile aprire il file p.txt"},
      {"SameFolder", kCommittee, same_slug, "calendario: il file dei gironi gironi.txt: i gironi"},
      {"NoGirone", kCommittee, empty, "calendario: il file dei gironi gironi.txt non indica"},
      {"LastGironeWithoutTeams", kCommittee, no_teams, "calendario: L'elenco non nomina nessuna"},
  };
}

class CommitteeRefusal : public testing::TestWithParam<Refusal> {};

INSTANTIATE_TEST_SUITE_P(Refusals, CommitteeRefusal, testing::ValuesIn(refusals()),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_P(CommitteeRefusal, WritesNothing) {
  const Refusal& c = GetParam();
  const Outcome r = run_at(kDecember18, c.inputs, c.args);
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.err.rfind(c.err_begins, 0), 0u) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.files, c.inputs) << "no file, no folder";
}

}  // namespace
