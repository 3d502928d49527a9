/*
 * Holds the help texts as constants built into the program and turns a chosen text into the lines
 * of a list. A caller picks a text by language, and for the keyboard also by keyboard mode, and
 * gets a view of the constant, not a copy. That view can then go to help_list_entries, which cuts
 * it at the newlines and builds one indented string per line. The layout marks sit in the texts
 * themselves: a backslash at the start of a line asks for a rule, and the line breaks are those
 * typed here. No state is shared, so the calls need no order.
 */
#include "app/help_texts.h"

#include "app/extra_settings.h"

namespace {

// Goes in front of each entry, blank lines and rules included, so an entry is never an empty
// string. It adds to the spaces a text line already has: a line of the debugger's keys such as
// "F5: go.", typed with six spaces before it, ends up with ten.
constexpr std::string_view kIndent = "    ";
// Counts the dashes alone. With the indent in front, a rule entry is 4 + 120 = 124 characters
// long, however long the line was that asked for it.
constexpr std::size_t kRuleLength = 120;
// Counts the bytes of the text line before the indent is added, so no entry is longer than 4 +
// 1019 = 1023 bytes. The texts are UTF-8, where an accented letter such as "é" counts as two. The
// lines of the built-in texts are far shorter; the limit matters for any other text given to
// help_list_entries.
constexpr std::size_t kLongestLine = 1019;

// The raw literal keeps each backslash and line break as typed; in an ordinary literal a backslash
// at the end of a line would join it to the next. The text must not contain a closing parenthesis
// directly followed by a double quote, which would end the literal. The newline right after the
// opening parenthesis belongs to the text and gives a blank first entry. Each section is a blank
// line, a title, a backslash line and the body. Nothing wraps the lines later, so long paragraphs
// are broken by hand and their continuation lines indented by six spaces.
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
F2 : sauvegarde rapide de l'état de la machine. Le fichier
      zelmorand01.zst, puis zelmorand02.zst et ainsi de suite jusqu'à
      zelmorand99.zst, est écrit dans le dossier de démarrage.
F3 : chargement rapide : recharge la dernière sauvegarde rapide.
F4 : retour en arrière de 5 secondes du temps de la machine (écran et
      cassette compris) ; la machine garde en mémoire sa dernière minute.
F9 : ouvre la fenêtre de mise au point.
F11 : vitesse maximale. L'ordinateur émulé va aussi vite que le PC le
      permet, jusqu'au prochain appui sur F11 ; l'écran reste rafraîchi
      et la barre d'état l'indique.
Maj+Inser : tape le texte du presse-papier dans l'ordinateur émulé,
      comme la simulation du clavier.
Ctrl+Inser : copie les 16 lignes de l'écran, en texte, dans le
      presse-papier.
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
Copier l'écran... : enregistre l'écran dans un fichier .bmp ou .png
      dont vous choisissez le nom ; l'extension choisie donne le format.
Transcription... : écrit tout ce que l'ordinateur affiche, ligne par
      ligne, dans un fichier texte que vous choisissez, jusqu'à ce que
      vous choisissiez de nouveau la commande (cochée pendant ce
      temps) ; le fichier est écrit à ce moment, ou en quittant. Un
      LIST plus long que l'écran y est entier.
Simuler le clavier... : tape dans l'ordinateur émulé le contenu du
      presse-papier ou d'un fichier texte, comme au clavier. La fenêtre
      montre les caractères tapés sur leur total ; "Arrêter" interrompt.
Coller le presse-papier : comme Maj+Inser.
Copier le texte de l'écran : comme Ctrl+Inser.
Enregistrer l'état... : enregistre tout l'état de la machine
      (processeur, mémoire, écran, clavier, place de la cassette,
      vitesse) dans un fichier .zst dont vous choisissez le nom. Les
      mémoires mortes n'y sont pas : seulement lesquelles et leur somme
      de contrôle.
Charger un état... : reprend la machine exactement là où un fichier
      .zst l'a laissée. Un état enregistré avec d'autres mémoires mortes
      n'est chargé qu'après confirmation ; la cassette n'est jamais
      écrite au chargement.
Sauvegarde rapide, Chargement rapide, Retour de 5 secondes : comme
      F2, F3 et F4.
Pause processeur : met le processeur en pause, ou le relance.
Initialisation prog. : réinitialise le processeur ; le programme en
      mémoire est gardé.
Démarrage à froid : redémarre l'ordinateur comme à la mise sous
      tension. La mémoire est effacée, la cassette est rechargée.
Vitesse maximale : comme F11.
Quitter : ferme ZELMORAND. Les paramètres sont enregistrés dans les
      fichiers zelmorand.ini et zelmorand.cfg du dossier de démarrage.

Le menu Options
\
Paramètres : ouvre la fenêtre des paramètres. Elle règle la langue,
      la vitesse du processeur en kHz (de 100 à 9999 ; 1000 est la
      vitesse d'origine), l'arrêt sur instruction invalide, la taille
      de la mémoire, le BASIC 8K ou 14K, le facteur de zoom et le
      clavier : par caractère (chaque touche tape le caractère qu'elle
      donne sur votre clavier) ou par position (disposition AZERTY).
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
      "Pas arrière" (Ctrl+F11) ramène la machine avant sa dernière
      instruction ; "Arrêt précédent" (Ctrl+Maj+F5) la ramène au dernier
      point d'arrêt atteint, dans la dernière minute. Ni l'un ni l'autre
      ne remonte avant une modification faite à la main (mémoire, fichier
      binaire, réinitialisation).
Cassette... : le lecteur de cassette, décrit avec le menu Fichier.

Le menu Aide
\
A propos de ZELMORAND... : version, description et licence.
Aide de ZELMORAND... : cette aide.
Clavier de ZELMORAND... : le tableau des touches du clavier.

Fichiers déposés et ligne de commande
\
Un fichier .k7 déposé sur la fenêtre est monté dans le lecteur de
      cassette, un fichier .bas ou .txt est tapé dans l'ordinateur émulé,
      un fichier .zst est chargé comme un état de la machine ; il en va de
      même d'un fichier nommé sur la ligne de commande.
"zelmorand --help" donne les options de la ligne de commande : BASIC,
      mémoire, vitesse, clavier, langue, cassette et fichier à taper. Elles
      valent pour cette exécution seulement.
)";

// Has the same seven sections in the same order as the French text. Nothing checks one against the
// other, so a changed shortcut, menu item or limit has to be edited in both. Some figures repeat
// constants of the program: the 5 seconds of F4, named again in the File menu section, are the
// 5000 milliseconds of kRewindStepMilliseconds. F9 and F11 appear twice on purpose, because inside
// the debugger window they set a breakpoint and step instead of opening the debugger and switching
// warp speed.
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
F2: quick save of the machine's state. The file zelmorand01.zst, then
      zelmorand02.zst and so on up to zelmorand99.zst, is written in the
      folder the program was started from.
F3: quick load: loads the last quick save again.
F4: goes back 5 seconds of the machine's time (screen and tape
      included); the machine keeps its last minute in memory.
F9: opens the debugger window.
F11: warp speed. The emulated computer runs as fast as the PC allows,
      until F11 is pressed again; the screen is still refreshed and the
      status bar says so.
Shift+Insert: types the clipboard's text into the emulated computer,
      as the keyboard simulation does.
Ctrl+Insert: copies the 16 rows of the screen, as text, to the
      clipboard.
Page Up: full screen, without menu and status bar.
Page Down: back to the window.
Every other key goes to the keyboard of the emulated computer,
Escape included. "ZELMORAND keyboard..." in the Help menu shows what
each key types.

File menu
\
Tape...: opens the tape unit. It loads or unloads a .k7 file, rewinds
      or winds the tape and write-protects it.
Save screenshot...: saves the screen as a .bmp or .png file whose
      name you choose; the extension chosen gives the format.
Transcript...: writes everything the computer prints, line by line,
      to a text file you choose, until you choose the command again
      (it is checked meanwhile); the file is written then, or when
      you exit. A LIST longer than the screen comes out whole.
Simulate keyboard...: types the clipboard's text or a text file into
      the emulated computer, as if you were typing it. The window shows
      the characters typed of the total; "Stop" ends the typing.
Paste clipboard: as Shift+Insert.
Copy screen text: as Ctrl+Insert.
Save state...: saves the whole state of the machine (processor,
      memory, screen, keyboard, the tape's place, speed) in a .zst file
      whose name you choose. The read-only memories are not in it: only
      which ones and their checksum.
Load state...: the machine goes on exactly where a .zst file left it.
      A state saved with other read-only memories is loaded only after
      you confirm it; the tape is never written by loading.
Quick save, Quick load, Rewind 5 seconds: as F2, F3 and F4.
Processor pause: pauses the processor, or lets it run again.
Reset program: resets the processor; the program in memory is kept.
Hard reset: restarts the computer as at power-on. Memory is cleared
      and the tape is loaded again.
Warp speed: as F11.
Exit: closes ZELMORAND. The settings are saved in the files
      zelmorand.ini and zelmorand.cfg of the folder the program was
      started from.

Option menu
\
Settings: opens the settings window. It sets the language, the
      processor speed in kHz (100 to 9999; 1000 is the original
      speed), the stop on invalid operation codes, the memory size,
      the 8K or 14K BASIC, the zoom factor and the keyboard: by
      character (each key types the character it gives on your keyboard)
      or by position (the French AZERTY layout). "Apply" takes the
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
      "Step back" (Ctrl+F11) takes the machine back to before its last
      instruction; "Run back" (Ctrl+Shift+F5) back to the last
      breakpoint it reached, within the last minute. Neither goes back
      past a change made by hand (memory, binary file, reset).
Tape...: the tape unit, described with the File menu.

Help menu
\
About ZELMORAND...: version, description and licence.
ZELMORAND help...: this help.
ZELMORAND keyboard...: the table of the keyboard's keys.

Dropped files and command line
\
A .k7 file dropped on the window is mounted on the tape unit, a .bas
      or .txt file is typed into the emulated computer, a .zst file is
      loaded as a machine state; so is a file named on the command line.
"zelmorand --help" lists the command line's options: BASIC, memory,
      speed, keyboard, language, tape and file to type. They hold for
      that run only.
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

// What the keyboard does by character, with the line of every sign it can type.
constexpr std::string_view kCharacterKeyboardFrench = R"(===========================================
  Clavier par caractère
===========================================

Chaque touche tape le caractère qu'elle donne sur votre clavier, quelle
que soit sa disposition, si l'ordinateur émulé a ce caractère : les
chiffres, l'espace et ces signes :

    ! " # $ % & ' ( ) * + , - . / : ; < = > ? @ [ \ ] ^ _

Les autres caractères (comme { } | ` ~ £ ou les lettres accentuées) ne
tapent rien. Une touche morte suivie d'une espace donne son signe : ^,
" pour le tréma, ' pour l'accent aigu.

Les lettres tapent les majuscules de l'ordinateur émulé, comme ses
propres touches ; avec Maj, K L M N O P donnent [ \ ] ^ _ @ et les
autres lettres rien.
Ces touches vont par leur place, comme dans le clavier par position :
  Ctrl droit (HERE IS) et une lettre     la minuscule
  Ctrl droit et une autre touche         un caractère graphique
  Ctrl gauche et une lettre              le code de contrôle ^A à ^Z
  Echap                                  BREAK (1B)
  Entrée 0D, Retour arrière 08, flèches gauche 08, haut 0B, droite 09,
  bas 0A
Le clavier par position (disposition AZERTY) se choisit dans les
paramètres, ou par "zelmorand --keyboard position".
)";

// States the same rules as the French text above, and the line of signs must stay identical in
// both. The shifted letters are read in pairs by position: K gives [, L gives \, M gives ], N
// gives ^, O gives _ and P gives @. The backslashes here are signs to be shown, which works
// because none of them is the first character of its line. When rewrapping these paragraphs, keep
// it so: a line beginning with one would be replaced by a row of dashes.
constexpr std::string_view kCharacterKeyboardEnglish =
    R"(===========================================
  Keyboard by character
===========================================

Each key types the character it gives on your keyboard, whatever its
layout, when the emulated computer has that character: the digits, the
space and these signs:

    ! " # $ % & ' ( ) * + , - . / : ; < = > ? @ [ \ ] ^ _

Other characters (such as { } | ` ~ £ or accented letters) type
nothing. A dead key followed by a space gives its sign: ^, " for the
diaeresis, ' for the acute accent.

Letters type the emulated computer's capitals, as its own keys do; with
Shift, K L M N O P give [ \ ] ^ _ @ and the other letters nothing.
These keys go by their place, as with the keyboard by position:
  right Ctrl (HERE IS) and a letter      the lower-case letter
  right Ctrl and another key             a graphic character
  left Ctrl and a letter                 the control code ^A to ^Z
  Escape                                 BREAK (1B)
  Return 0D, Back space 08, arrows left 08, up 0B, right 09, down 0A
The keyboard by position (the French AZERTY layout) is chosen in the
settings, or with "zelmorand --keyboard position".
)";

}  // namespace

// Only 1 selects English; 0 and every other number fall back to French, so an unexpected language
// setting still gives a readable text. The view refers to a constant that lasts as long as the
// program, so the caller may keep it and has nothing to free.
std::string_view character_keyboard_help_text(int language) {
    return language == 1 ? kCharacterKeyboardEnglish : kCharacterKeyboardFrench;
}

// The language counts only when the keyboard goes by character; by position, the same French table
// comes back for 0 and for 1. The test names by_position alone, so any further mode would get the
// character text until it has a branch of its own. The header only declares KeyboardMode, and its
// enumerators come in through app/extra_settings.h, which is why that include is needed here.
std::string_view keyboard_help_text(KeyboardMode mode, int language) {
    return mode == KeyboardMode::by_position ? keyboard_help_text()
                                             : character_keyboard_help_text(language);
}

// Follows the same rule as character_keyboard_help_text: 1 is English, while 0, 2 or -1 all give
// French. A third language would need a branch in both functions, or the general help and the
// keyboard help would open in different languages.
std::string_view general_help_text(int language) {
    return language == 1 ? kGeneralHelpEnglish : kGeneralHelpFrench;
}

// This overload without arguments is also what the two-argument one calls for the keyboard by
// position. Unlike the general texts, the table begins right after the opening parenthesis, so its
// first entry is the row of equals signs and not a blank line.
std::string_view keyboard_help_text() {
    return kKeyboardTable;
}

// Walks through the text once, taking one line off its front on each pass. For example, "Title", a
// line holding a backslash, an empty line and "Body" give four entries: the indented title, the
// indented dashes, four spaces alone, and the indented body. An empty text gives an empty list. A
// newline at the very end closes the last line and does not add a blank entry after it, which is
// how the built-in texts end.
std::vector<std::string> help_list_entries(std::string_view text) {
    std::vector<std::string> entries;
    while (!text.empty()) {
        // Without a further newline this is npos, and the substr on the next line then takes all
        // that is left, so a last line with no newline is still listed.
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The npos case needs its own branch: npos + 1 wraps round to 0, so substr would give back
        // the whole remaining text and the loop would never end. When the newline is the last
        // character, end + 1 equals the size, which substr accepts and answers with an empty view.
        // Moving text forward leaves line valid, since both only point into the caller's
        // characters.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        std::string entry(kIndent);
        // The emptiness test must come first, because front() on an empty view is undefined and
        // blank lines are common in these texts. Only the first character is looked at: whatever
        // follows the backslash is dropped, while a backslash further along, as in the row of the
        // L key, is kept as text.
        if (!line.empty() && line.front() == '\\') {
            entry.append(kRuleLength, '-');
        } else {
            // A shorter line passes through whole, since substr stops at its end. Of a line of
            // 1500 bytes the first 1019 are kept and the other 481 are dropped; they do not
            // continue in a further entry.
            entry.append(line.substr(0, kLongestLine));
        }
        entries.push_back(std::move(entry));
    }
    // The entries own their characters, so the list stays usable after the text it was made from
    // is gone.
    return entries;
}
