/*
 * Supplies the two fixed texts of the command line, the help and the version line, as views that
 * own nothing. The characters behind them have static storage, so a caller may keep a view without
 * copying it. The help is settled at compile time, while the version line is put together on its
 * first use from program_version(). Both end in a plain LF, and the help's accented letters are
 * single Windows-1252 bytes, so UTF-8 output needs them converted first.
 */
#include "usage.hpp"

#include <string>

#include "version.hpp"

// Lines that follow an accented letter begin a new literal, so no letter joins its escape.
std::string_view help_text() {
  // The compiler joins these literals into one, so each line needs its own \n. A \x escape takes
  // in every hex digit after it: "pi\xF9 squadre" is right because a space ends the escape, but
  // \xE8 with a "c" straight after it would be read as \xE8c, too large for a char. The view's
  // length is found by looking for the terminating zero, so a zero byte inside the text would cut
  // the help short there.
  static constexpr std::string_view kHelp =
      "Uso: calendario\n"
      "     calendario -f LETTERE (-s NOME... | -t) [-l FILE] [-d CARTELLA]\n"
      "                [-c CODIFICA] [--stagione AAAA] [--campionato NOME]\n"
      "     calendario -h | -V\n"
      "\n"
      "Senza argomenti, calendario chiede formato e squadra e scrive il calendario\n"
      "della squadra dall'elenco delle partite originale.txt. Con gli argomenti fa\n"
      "lo stesso senza chiedere nulla, per una squadra, per pi\xF9 squadre o per tutte\n"
      "quelle dell'elenco, che legge per intero.\n"
      "\n"
      "Opzioni:\n"
      "  -f, --formato LETTERE    i formati da scrivere, una o pi\xF9 lettere fra\n"
      "                           t (testo), w (Word), x (Excel), h (pagina web),\n"
      "                           i (iCalendar)\n"
      "  -s, --squadra NOME       una squadra, scelta come nel dialogo: ogni riga\n"
      "                           che ne contiene il nome, quindi -s Roma prende\n"
      "                           anche le partite della Virtus Roma; ripetibile\n"
      "  -t, --tutte              ogni squadra nominata nell'elenco, col suo nome\n"
      "                           intero: la Roma senza la Virtus Roma, dalle righe\n"
      "                           di partita e di riposo (non con -s)\n"
      "  -l, --lista FILE         l'elenco delle partite (predefinito: originale.txt);\n"
      "                           - lo legge dallo standard input\n"
      "  -d, --cartella CARTELLA  dove scrivere i calendari (predefinita: quella\n"
      "                           corrente); deve esistere\n"
      "  -c, --codifica CODIFICA  windows-1252 (predefinita) o utf-8, per i file\n"
      "      --stagione AAAA      l'anno in cui comincia la stagione, per il formato i\n"
      "                           (2026 per la 2026/27, al massimo 9998); senza, lo\n"
      "                           dicono i giorni della settimana dell'elenco\n"
      "      --campionato NOME    il campionato, per il formato i: nel nome del\n"
      "                           calendario, nelle partite e nei loro codici; \xE8\n"
      "                           necessario a due campionati con le stesse squadre\n"
      "  -h, --help               mostra questo aiuto ed esce\n"
      "  -V, --version            mostra la versione ed esce\n"
      "\n"
      "Con una sola -s i file sono calendario.txt, .doc, .xls, .html, .ics; con pi\xF9\n"
      "squadre o con -t sono calendario-NOME.EST, NOME in minuscole senza accenti.\n"
      "Il file .ics si importa nel calendario del telefono o del programma di posta; \xE8\n"
      "sempre in UTF-8: ogni partita dura due ore vere, il riposo copre i giorni in cui\n"
      "si gioca la sua giornata. Le righe che non sono n\xE9 partite n\xE9 riposi non\n"
      "nominano squadre per -t e non danno eventi: una riga su standard error le conta.\n"
      "Il file .ics riscritto nella stessa cartella tiene al passo i telefoni che lo\n"
      "hanno importato: una partita spostata si sposta, una tolta si cancella.\n"
      "SOURCE_DATE_EPOCH, se impostata, \xE8 \"oggi\" in secondi dal 1970 (fino al 9996).\n"
      "In una localizzazione UTF-8 (LC_ALL, LC_CTYPE, LANG) i nomi scritti, le righe\n"
      "e i messaggi sono in UTF-8; altrimenti, e su Windows, in Windows-1252.\n"
      "\n"
      "Stato di uscita:\n"
      "  0  tutto fatto\n"
      "  1  un errore su un file o sulla console, una squadra senza partite, o per il\n"
      "     formato i una stagione che non si trova\n"
      "  2  un errore negli argomenti\n"
      "\n"
      "Esempi:\n"
      "  calendario -f h -s Genova\n"
      "  calendario -t -f hi -d calendari\n"
      "  calendario -f i -s Genova --stagione 2026\n"
      "  calendario -f i -t -d calendari --campionato \"Serie C Girone A\"\n";
  // Copies a pointer and a length; the text itself is never copied.
  return kHelp;
}

// The string is static because the view returned points into it: an ordinary local would be
// destroyed on return and leave the view dangling. It is built once, on the first call, and later
// calls give the same bytes. The version is turned into a std::string first because a literal and
// a string_view cannot be joined with +. A version of "1.0.0" gives "calendario 1.0.0" and an LF.
std::string_view version_line() {
  static const std::string line = "calendario " + std::string(program_version()) + "\n";
  return line;
}
