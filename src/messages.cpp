/*
 * Turns error codes and faults into Italian lines for the error writer. The report functions pass
 * the fault's code through one table of phrases, add the phrase to a fixed opening, then end the
 * line and flush it, so that it does not wait in the writer's buffer. Accented letters are written
 * as Windows-1252 bytes.
 */
#include "messages.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

const char* reason(int code) {
  struct Reason {
    int code;
    const char* text;
  };
  // Codes that not every platform defines stand under #ifdef. The table is static, so the pointer
  // returned stays valid after the call.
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
  // The text strerror returns may be overwritten by its next call: use it before asking for
  // another.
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

// Opening originale.txt with ENOENT gives "Impossibile aprire il file originale.txt: file o
// cartella inesistente".
void report(TextWriter& err, const Fault& fault) {
  err.write("Impossibile ");
  err.write(verb(fault.step));
  err.write(" il file ");
  err.write(fault.file);
  err.write(": ");
  // This cause alone explains the failure, so the code is not consulted.
  if (fault.cause == Fault::not_a_file) {
    err.write("non \xE8 un file");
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

// Any step other than read gets the sentence about writing.
void report_console(TextWriter& err, ConsoleStep step, int code) {
  err.write(step == ConsoleStep::read ? "Impossibile leggere dalla console: "
                                      : "Impossibile scrivere sulla console: ");
  err.write(reason(code));
  err.put('\n');
  err.flush();
}
