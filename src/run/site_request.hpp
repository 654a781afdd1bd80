// What a site's publication is asked, as the command line settles it for the site's front end.
#pragma once

#include <string>

#include "run/league.hpp"

/// What a publication is asked: the site's folder, the list and the settings the record of the
/// earlier publication may give when they are left out.
struct SiteRequest {
  NamedFile folder;                      ///< the site's folder
  NamedFile list{kListFile, kListFile};  ///< "-": standard input
  NamedFile grounds;                     ///< empty: none given
  NamedFile gironi;                      ///< a committee's gironi file; empty: one league
  NamedFile penalties;                   ///< empty: none given
  std::string criteria;                  ///< as criteria_text writes them; empty: none given
  std::string league;                    ///< trimmed, Windows-1252; empty: none given
  std::string address;                   ///< where the site will be, ending in '/'; empty: none
  int season = 0;                        ///< the season's first year given; 0: none
  bool no_address = false;               ///< the remembered address dropped
  bool no_grounds = false;               ///< the remembered grounds file dropped
  bool no_penalties = false;             ///< the remembered penalties file dropped
  bool utf8 = false;                     ///< the paths as typed are UTF-8
};
