#include "app/STRINGHE.h"

#include "app/MyInit.h"
#include "app/platform/ProgramIdentity.h"

namespace pelvar::STRINGHE {
namespace {

// The help keeps its own "\r\n" line ends and tabs whatever the console's line end.
std::string EnglishHelp() {
  return std::string("*** Syntax:\r\n") + std::string(MyInit::ProgramName) +
         " [SWITCHES] <a .MD file> <a second .MD file> ...\r\n"
         "<files> can include wildcards like * or ? and relative paths.\r\n"
         "\r\n*** GENERAL PURPOSE switches:\r\n"
         "-h       |--help\tShow this help.\r\n"
         "--license\t\tOpen LICENSE.txt.\r\n"
         "-r       |--readme\tOpen README.html.\r\n"
         "--log\t\t\tOpen the log file (user documents folder).\r\n"
         "-oo      |--openopt\tOpen the options configuration file.\r\n"
         "-dl      |--desklink\tCreate a desktop shortcut (WIN).\r\n"
         "\r\n*** PERMANENT OPTIONS (saved after you set them):\r\n"
         "-s       |--silent\tDo not write any output.\r\n"
         "-v       |--verbose\tWrite complete output.\r\n"
         "\r\n *  CSS STYLING OPTIONS:\r\n"
         "--default\t\tUse default embedded CSS (default).\r\n"
         "-l       |--light\tUse light.css theme (must exist in app folder).\r\n"
         "-d       |--dark\t\tUse dark.css theme (must exist in app folder).\r\n"
         "--css <path>\t\tUse a custom CSS file (specify full path).\r\n"
         "\r\n*** CURRENT OPTIONS are:";
}

std::string ItalianHelp() {
  return "*** Sintassi:\r\n" + Platform::ProgramName() +
         " [OPZIONI] <un file .MD> <un secondo file .MD> ...\r\n"
         "I <file> possono includere i jolly * o ? e percorsi relativi.\r\n"
         "\r\n*** Opzioni GENERALI:\r\n"
         "-h       |--help\tMostra questo aiuto.\r\n"
         "--license\t\tApre il file LICENSE.txt.\r\n"
         "-r       |--readme\tApre il file README.html.\r\n"
         "--log\t\t\tApre il file di log (cartella Documenti utente).\r\n"
         "-oo      |--openopt\tApre il file di configurazione delle opzioni.\r\n"
         "-dl      |--desklink\tCrea un collegamento sul desktop (WIN).\r\n"
         "\r\n*** Opzioni PERMANENTI (una volta impostate restano salvate):\r\n"
         "-s       |--silent\tNon stampa alcun output.\r\n"
         "-v       |--verbose\tStampa un output completo.\r\n"
         "\r\n *  OPZIONI STILE CSS:\r\n"
         "--default\t\tUsa il CSS embedded di default (default).\r\n"
         "-l       |--light\tUsa il tema light.css (deve esistere nella cartella app).\r\n"
         "-d       |--dark\t\tUsa il tema dark.css (deve esistere nella cartella app).\r\n"
         "--css <path>\t\tUsa un file CSS personalizzato (specificare il path completo).\r\n"
         "\r\n*** OPZIONI CORRENTI:";
}

}  // namespace

std::string Banner = "*** Converts Markdown files into self-contained HTML pages";
std::string HelpText = EnglishHelp();
std::string CurrentLanguage = "Current language: ";
std::string ErrorPrefix = "! Error ";
std::string CannotCreateAppDir = "Unable to start program, unable to create the main dir: ";
std::string NoArgumentsOrFiles = "No arguments or file to process. Use --help or -h to get help";
std::string ProcessingFile = "Processing file ";
std::string ProcessedFilesCount = "Processed files are n. ";
std::string ExtractedFilesCount = "Extracted files are n. ";
std::string WritingSettingsError = "writing app settings";
std::string AutoSilentLabel = "Auto silent => ";
std::string CssThemeLabel = "CSS Theme => ";
std::string FileNotFound = "The file not exists: ";
std::string FileInaccessible = "The file is corrupted, not accessible or of wrong format: ";
std::string FileWrongFormat = "The file has wrong format: ";
std::string SearchingCss = "Searching CSS files in: ";
std::string CssFileFound = "CSS file found: ";
std::string UsingDefaultCss = "Using default embedded CSS";
std::string CustomCssInvalid = "Custom CSS path is invalid or empty: ";
std::string CustomCssNotSaved = "Custom CSS path is not valid UTF-8, not saved: ";
std::string UsingCss = "Using CSS: ";
std::string LoadedCss = "Loaded CSS: ";
std::string CssReadError = "Error reading CSS: ";
std::string CheckingCss = "Checking CSS: ";
std::string UpdateFound = "Found on the site an update to version ";
std::string AlreadyUpToDate = "The app is yet updated at version ";
std::string UpdateCheckError = "updating from site ";
std::string ShortcutWindowsOnly = "Desktop shortcuts are only supported on Windows";
std::string ShortcutCreated = "Desktop shortcuts created";
std::string ShortcutExists = "Desktop shortcut yet exists";
std::string AssociationDone = "Successfully associated files with this application.";
std::string AssociationError = "Error associating files: ";
std::string AssociationWindowsOnly = "File association is only available on Windows.";

void SetLangIta() {
  Banner = "*** Converte file Markdown in pagine HTML autonome";
  HelpText = ItalianHelp();
  CurrentLanguage = "Linguaggio corrente: ";
  ErrorPrefix = "! Errore ";
  CannotCreateAppDir =
      "Impossibile avviare il programma perché è impossibile creare la directory principale: ";
  NoArgumentsOrFiles =
      "Nessun argomento o file da esaminare. Scrivere--help or -h per avere aiuto.";
  ProcessingFile = "Esamino il file ";
  ProcessedFilesCount = "I files elaborati sono n. ";
  ExtractedFilesCount = "I file estratti sono n. ";
  WritingSettingsError = "scrivendo le opzioni dell'applicazione";
  AutoSilentLabel = "Modalità silenziosa => ";
  CssThemeLabel = "Tema CSS => ";
  FileNotFound = "Il file non esiste: ";
  FileInaccessible = "Il file è corrotto, non accessibile o di formato errato: ";
  FileWrongFormat = "Il file ha un formato errato: ";
  SearchingCss = "Cercando file CSS in: ";
  CssFileFound = "File CSS trovato: ";
  UsingDefaultCss = "Uso CSS embedded di default";
  CustomCssInvalid = "Il path CSS personalizzato non è valido o vuoto: ";
  CustomCssNotSaved = "Il path CSS personalizzato non è UTF-8 valido, non salvato: ";
  UsingCss = "Uso il CCSS ";
  LoadedCss = "Caricato CSS: ";
  CssReadError = "Errore nella lettura del CSS: ";
  CheckingCss = "Controllo il CSS: ";
  UpdateFound = "Trovato sul sito un aggiornamento alla versione";
  AlreadyUpToDate = "Il programma è già aggiornato alla versione";
  UpdateCheckError = "nell'update dal sito ";
  ShortcutWindowsOnly = "I collegamenti sul desktop sono supportati solo su Windows";
  ShortcutCreated = "Collegamento sul desktop creato";
  ShortcutExists = "Il collegamento esiste già sul desktop";
  AssociationDone = "File associati con successo a questa applicazione.";
  AssociationError = "Errore nell'associazione dei file: ";
  AssociationWindowsOnly = "L'associazione dei file è disponibile solo su Windows.";
}

}  // namespace pelvar::STRINGHE
