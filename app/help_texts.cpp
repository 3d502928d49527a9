#include "app/help_texts.h"

namespace {

constexpr std::string_view kIndent = "    ";
constexpr std::size_t kRuleLength = 120;
constexpr std::size_t kLongestLine = 1019;

constexpr std::string_view kGeneralHelpFrench = R"(
Avertissement
\
Cette aide décrit seulement l'émulateur ZELMORAND : ses raccourcis,
ses menus et ses fenêtres. Pour programmer l'ordinateur émulé,
reportez-vous au manuel de son BASIC.

Raccourcis clavier
\
Pause : met le processeur en pause, ou le relance. La commande
      "Pause processeur" du menu Fichier est alors cochée ou décochée.
Arrêt Défil : efface l'écran, puis redémarre l'ordinateur à froid.
F12 : copie rapide de l'écran. Le fichier zelmorand01.bmp, puis
      zelmorand02.bmp et ainsi de suite jusqu'à zelmorand99.bmp,
      est écrit dans le dossier de démarrage (le premier numéro libre).
F9 : ouvre la fenêtre de mise au point.
Page précédente : passe en plein écran, sans menu ni barre d'état.
Page suivante : revient à la fenêtre.
Toutes les autres touches vont au clavier de l'ordinateur émulé,
Echap compris. "Clavier de ZELMORAND...", dans le menu Aide, donne
le caractère de chaque touche.

Le menu Fichier
\
Cassette... : ouvre le lecteur de cassette. Il charge ou retire un
      fichier .k7, rembobine ou avance la bande et protège la cassette
      en écriture.
Copier l'écran... : enregistre l'écran dans un fichier .bmp dont vous
      choisissez le nom.
Simuler le clavier... : tape dans l'ordinateur émulé le contenu du
      presse-papier ou d'un fichier texte, comme au clavier.
Pause processeur : met le processeur en pause, ou le relance.
Initialisation prog. : réinitialise le processeur ; le programme en
      mémoire est gardé.
Démarrage à froid : redémarre l'ordinateur comme à la mise sous
      tension. La mémoire est effacée, la cassette est rechargée.
Quitter : ferme ZELMORAND. Les paramètres sont enregistrés dans le
      fichier zelmorand.ini du dossier de démarrage.

Le menu Options
\
Paramètres : ouvre la fenêtre des paramètres. Elle règle la langue,
      la vitesse du processeur en kHz (de 100 à 9999 ; 1000 est la
      vitesse d'origine), l'arrêt sur instruction invalide, la taille
      de la mémoire, le BASIC 8K ou 14K et le facteur de zoom.
      "Appliquer" prend les valeurs et garde la fenêtre ouverte, "OK"
      les prend et la ferme. Un changement de mémoire ou de BASIC
      redémarre l'ordinateur à froid, après confirmation. Une nouvelle
      langue vaut pour les fenêtres ouvertes ensuite ; le titre et les
      menus la prennent au prochain démarrage.

Le menu Outils
\
Mise au point : ouvre la fenêtre de mise au point (aussi par F9) :
      registres du processeur, pas à pas, points d'arrêt et de
      surveillance (adresses ou plages, condition, passage où
      s'arrêter), désassemblage avec les symboles, contenu et
      modification de la mémoire (recherche, remplissage, octets,
      enregistrement), pile, historique des 100 000 dernières
      instructions, trace dans un fichier, chargement d'un fichier
      binaire. Le processeur reste arrêté tant que la fenêtre est
      ouverte, sauf pendant une exécution, qui va à la vitesse réglée
      (l'écran et le clavier marchent alors). Les tables de symboles
      chargées (fichiers .map d'asm6803) sont gardées dans le fichier
      zelmorand.cfg. Touches de la fenêtre :
      F5 : lancer.
      Maj+F5 : arrêter.
      F11 : pas à pas.
      F10 : sauter le sous-programme.
      Maj+F11 : sortir du sous-programme.
      Ctrl+F10 : exécuter jusqu'à la ligne choisie.
      F9 : point d'arrêt sur la ligne choisie, ou l'enlever.
      Ctrl+C : copier les lignes choisies d'une liste.
      Echap : fermer la fenêtre.
Cassette... : le lecteur de cassette, décrit avec le menu Fichier.

Le menu Aide
\
A propos de ZELMORAND... : version, description et licence.
Aide de ZELMORAND... : cette aide.
Clavier de ZELMORAND... : le tableau des touches du clavier.
)";

constexpr std::string_view kGeneralHelpEnglish = R"(
Warning
\
This help describes the ZELMORAND emulator only: its shortcut keys,
its menus and its windows. To program the emulated computer, see the
manual of its BASIC.

Keyboard shortcuts
\
Pause: pauses the processor, or lets it run again. The "Processor
      pause" command of the File menu is checked or unchecked.
Scroll Lock: clears the screen, then hard-resets the computer.
F12: quick screenshot. The file zelmorand01.bmp, then zelmorand02.bmp
      and so on up to zelmorand99.bmp, is written in the folder the
      program was started from (the first free number).
F9: opens the debugger window.
Page Up: full screen, without menu and status bar.
Page Down: back to the window.
Every other key goes to the keyboard of the emulated computer,
Escape included. "ZELMORAND keyboard..." in the Help menu shows what
each key types.

File menu
\
Tape...: opens the tape unit. It loads or unloads a .k7 file, rewinds
      or winds the tape and write-protects it.
Save screenshot...: saves the screen as a .bmp file whose name you
      choose.
Simulate keyboard...: types the clipboard's text or a text file into
      the emulated computer, as if you were typing it.
Processor pause: pauses the processor, or lets it run again.
Reset program: resets the processor; the program in memory is kept.
Hard reset: restarts the computer as at power-on. Memory is cleared
      and the tape is loaded again.
Exit: closes ZELMORAND. The settings are saved in the file
      zelmorand.ini of the folder the program was started from.

Option menu
\
Settings: opens the settings window. It sets the language, the
      processor speed in kHz (100 to 9999; 1000 is the original
      speed), the stop on invalid operation codes, the memory size,
      the 8K or 14K BASIC and the zoom factor. "Apply" takes the
      values and keeps the window open, "OK" takes them and closes
      it. A change of memory or BASIC hard-resets the computer, after
      you confirm it. A new language is used by the windows opened
      afterwards; the title and the menus take it at the next start.

Tools menu
\
Debugger: opens the debugger window (F9 as well): processor
      registers, single steps, breakpoints and watchpoints (addresses
      or ranges, a condition, the hit to stop at), disassembly with
      symbols, memory dump and patch (search, fill, several bytes,
      save), stack, history of the last 100,000 instructions, trace to
      a file, loading a binary file. The processor stays stopped while
      the window is open, except during a run, which goes at the set
      speed (the screen and the keyboard work meanwhile). The symbol
      maps loaded (asm6803's .map files) are kept in the file
      zelmorand.cfg. The window's keys:
      F5: go.
      Shift+F5: stop.
      F11: step.
      F10: step over the routine.
      Shift+F11: step out of the routine.
      Ctrl+F10: run to the selected line.
      F9: breakpoint on the selected line, or off again.
      Ctrl+C: copy the selected lines of a list.
      Escape: close the window.
Tape...: the tape unit, described with the File menu.

Help menu
\
About ZELMORAND...: version, description and licence.
ZELMORAND help...: this help.
ZELMORAND keyboard...: the table of the keyboard's keys.
)";

// One line per key: the key as printed on a French keyboard, then what the emulated
// computer gets with each combination. "--" means nothing, "esp" a space, "~" a
// graphic or special character, "^X" the control code of letter X.
constexpr std::string_view kKeyboardTable = R"(===========================================
  Action des touches du clavier PC AZERTY
===========================================

  °     Maj (l'une ou l'autre)
  °°    Ctrl droit (la touche HERE IS)
  °°°   Maj et Ctrl droit
  CTRL  Ctrl gauche
  ~     caractère graphique ou spécial
  --    rien
\
Touche     seule  °      °°     °°°    CTRL
\
[&1]       1      !      ~      ~      --
[é2]       2      "      ~      ~      --
["3]       3      #      ~      ~      --
['4]       4      $      ~      ~      --
[(5]       5      %      ~      ~      --
[-6]       6      &      ~      ~      --
[è7]       7      '      ~      ~      --
[_8]       8      (      ~      ~      --
[ç9]       9      )      ~      ~      --
[à0]       0      esp    ~      ~      --
[A]        A      --     a      --     ^A
[B]        B      --     b      --     ^B
[C]        C      --     c      --     ^C
[D]        D      --     d      --     ^D
[E]        E      --     e      --     ^E
[F]        F      --     f      --     ^F
[G]        G      --     g      --     ^G
[H]        H      --     h      --     ^H
[I]        I      --     i      --     ^I
[J]        J      --     j      --     ^J
[K]        K      [      k      ~      ^K
[L]        L      \      l      ~      ^L
[M]        M      ]      m      ~      ^M
[N]        N      ^      n      ~      ^N
[O]        O      _      o      ~      ^O
[P]        P      @      p      --     ^P
[Q]        Q      --     q      --     ^Q
[R]        R      --     r      --     ^R
[S]        S      --     s      --     ^S
[T]        T      --     t      --     ^T
[U]        U      --     u      --     ^U
[V]        V      --     v      --     ^V
[W]        W      --     w      --     ^W
[X]        X      --     x      --     ^X
[Y]        Y      --     y      --     ^Y
[Z]        Z      --     z      --     ^Z
[Espace]   esp    --     ~      ~      --
[=+]       =      +      ~      ~      --
[,?]       ,      ?      ~      ~      --
[;.]       ;      .      ~      ~      --
[:/]       :      /      ~      --     --
[*µ]       *      -      ~      --     --
[<>]       <      >      ~      ~      --
\
Touches spéciales, en hexadécimal (les flèches, Echap, Retour arrière et Entrée
donnent le même code avec Maj et Ctrl) :
  Espace           20
  Flèche gauche    08
  Flèche haut      0B
  Flèche droite    09
  Flèche bas       0A
  Echap            1B
  Retour arrière   08
  Entrée           0D
)";

}  // namespace

std::string_view general_help_text(int language) {
    return language == 1 ? kGeneralHelpEnglish : kGeneralHelpFrench;
}

std::string_view keyboard_help_text() {
    return kKeyboardTable;
}

std::vector<std::string> help_list_entries(std::string_view text) {
    std::vector<std::string> entries;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        std::string entry(kIndent);
        if (!line.empty() && line.front() == '\\') {
            entry.append(kRuleLength, '-');
        } else {
            entry.append(line.substr(0, kLongestLine));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}
