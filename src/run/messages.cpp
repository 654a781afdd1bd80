#include "run/messages.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <vector>

#include "io/ascii.hpp"

const char* reason(int code) {
  struct Reason {
    int code;
    const char* text;
  };
  static constexpr Reason kReasons[] = {
      {ENOENT, "file o cartella inesistente"},
      {EACCES, "permesso negato"},
      {EPERM, "permesso negato"},
      {EISDIR, "al suo posto c'\xE8 una cartella"},
      {ENOSPC, "spazio su disco esaurito"},
#ifdef EDQUOT
      {EDQUOT, "quota del disco superata"},
#endif
      {EROFS, "disco protetto da scrittura"},
      {EIO, "errore del disco"},
      {EFBIG, "file troppo grande"},
      {EMFILE, "troppi file aperti"},
      {ENFILE, "troppi file aperti"},
      {EBUSY, "file in uso da un altro programma"},
#ifdef ETXTBSY
      {ETXTBSY, "file in uso da un altro programma"},
#endif
      {ENAMETOOLONG, "nome troppo lungo"},
      {ENOTDIR, "non \xE8 una cartella"},
      {ENOMEM, "memoria insufficiente"},
      // A console closed before the run (<&-, >&-) or opened the wrong way round.
      {EBADF, "descrittore di file non valido"},
      // The program that read the output ended first, as head does.
      {EPIPE, "chi leggeva ha chiuso la pipe"},
  };
  const Reason* end = std::end(kReasons);
  const Reason* r =
      std::find_if(std::begin(kReasons), end, [code](const Reason& x) { return x.code == code; });
  return r != end ? r->text : std::strerror(code);
}

namespace {

const char* verb(Fault::Step step) {
  switch (step) {
    case Fault::open:
      return "aprire";
    case Fault::read:
      return "leggere";
    case Fault::write:
      return "scrivere";
    case Fault::none:
      break;
  }
  return "";
}

}  // namespace

void report(TextWriter& err, const Fault& fault) {
  err.write("Impossibile ");
  err.write(verb(fault.step));
  err.write(" il file ");
  err.write(fault.file);
  err.write(": ");
  if (fault.cause == Fault::not_a_file) {
    err.write("non \xE8 un file");
  } else if (fault.cause == Fault::too_large) {
    err.write("l'elenco \xE8 troppo grande (pi\xF9 di 64 MB)");
  } else if (fault.cause == Fault::folder) {
    err.write("la cartella non consente di creare file (");
    err.write(reason(fault.code));
    err.put(')');
  } else {
    err.write(reason(fault.code));
  }
  err.put('\n');
  err.flush();
}

void report_folder(TextWriter& err, const Fault& fault) {
  err.write("Impossibile usare la cartella ");
  err.write(fault.file);
  err.write(": ");
  err.write(reason(fault.code));
  err.put('\n');
  err.flush();
}

void report_console(TextWriter& err, ConsoleStep step, int code) {
  err.write(step == ConsoleStep::read ? "Impossibile leggere dalla console: "
                                      : "Impossibile scrivere sulla console: ");
  err.write(reason(code));
  err.put('\n');
  err.flush();
}

namespace {

// What a note says of one team and of several.
struct Wording {
  std::string_view one;
  std::string_view many;
};

// The names a note shows, a control byte in them as '?'.
void append_names(std::string& note, const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) note += ", ";
    note += controls_shown(names[i]);
  }
}

std::string names_note(std::string_view file, const NameCount& teams, const Wording& wording) {
  if (teams.count == 0) return {};
  std::string note(file);
  note += ": ";
  note += std::to_string(teams.count);
  note += teams.count == 1 ? wording.one : wording.many;
  note += teams.count > teams.first.size() ? "; le prime: " : ": ";
  append_names(note, teams.first);
  return note;
}

}  // namespace

std::string repeated_grounds_note(std::string_view file, const NameCount& teams) {
  return names_note(file, teams,
                    {" squadra ha pi\xF9 di una riga (conta la prima)",
                     " squadre hanno pi\xF9 di una riga (conta la prima di ognuna)"});
}

std::string unknown_grounds_note(std::string_view file, const NameCount& teams) {
  return names_note(file, teams,
                    {" squadra non \xE8 nell'elenco delle partite (il nome va scritto come "
                     "nell'elenco)",
                     " squadre non sono nell'elenco delle partite (i nomi vanno scritti come "
                     "nell'elenco)"});
}

std::string missing_grounds_note(std::string_view file, const NameCount& teams) {
  return names_note(
      file, teams,
      {" squadra non ha il campo nel file, cos\xEC le sue partite in casa restano senza "
       "luogo",
       " squadre non hanno il campo nel file, cos\xEC le loro partite in casa "
       "restano senza luogo"});
}
