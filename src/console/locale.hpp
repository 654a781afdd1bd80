// The locale's character set, as the POSIX console and arguments follow it.
#pragma once

/// Whether a locale setting such as "it_IT.UTF-8" names the UTF-8 codeset (any case, with or
/// without the hyphen).
bool names_utf8(const char* locale);

/// Whether the first of LC_ALL, LC_CTYPE and LANG that is set and not empty names UTF-8.
bool locale_is_utf8();
